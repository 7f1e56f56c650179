// Help files: compiled at build time from readable sources in data/ by
// tools/helpc, read by the help viewer at run time.
//
// Source form (text, UTF-8; one or more windows):
//     # a comment line
//     == NAME  Title of the window
//     Text of the window, line by line.  A cross-reference is written
//     {shown text|TARGET}, or {TARGET} when the target's name is shown.
//
// Compiled form (all integers little-endian, text in code page 437):
//     "EDHELP" 1Ah, version byte 2, window count (16-bit),
//     per window: name (13 bytes, upper case, zero padded), offset and
//     length (32-bit each) of its body from the file's start;
//     each body: title line, then text lines, each ended by LF; inside a
//     line a reference is 01h TARGET 02h shown text 03h.  A text byte
//     the form gives a meaning (00h, 01h, 02h, 03h, LF: in code page 437
//     the glyphs of a blank, two faces, a heart and an inverse circle)
//     is escaped by a 00h before it, so every glyph of a source survives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct HelpReference {
    std::string target;   // window name, upper case
    int line = 0;         // 0-based line of the window's text
    int column = 0;       // 0-based column where the shown text starts
    int length = 0;
};

struct HelpWindow {
    std::string name;
    std::string title;                   // code page 437
    std::vector<std::string> lines;      // as shown, code page 437
    std::vector<HelpReference> refs;     // in reading order
};

// A parse or load failure, with the line or byte where it happened.
struct HelpError {
    std::string message;
};

// The most windows one help file holds (its count is 16 bits).
inline constexpr size_t kMaxHelpWindows = 0xFFFF;

// Source text to windows; an error names the source line.  A source with
// more windows than a help file holds is refused.
std::optional<std::vector<HelpWindow>> parseHelpSource(std::string_view utf8, HelpError& error);
// Windows to the compiled bytes.  Windows as parseHelpSource gives them
// always fit; more than kMaxHelpWindows, or bodies past 4 GiB, throw
// std::length_error.
std::string compileHelp(const std::vector<HelpWindow>& windows);

class HelpFile {
public:
    // Checks the whole image; a damaged file gives an error, never a crash.
    static std::optional<HelpFile> load(std::string bytes, HelpError& error);
    // The window of that name (case-insensitive), if the file has it.
    std::optional<HelpWindow> window(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    struct Entry {
        std::string name;
        uint32_t offset, length;
    };
    std::string bytes_;
    std::vector<Entry> entries_;
};

}  // namespace rt
