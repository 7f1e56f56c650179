// Turns the bytes a terminal sends into key, mouse and paste reports.
//
// Each attempt at the front of the buffered bytes has one of three
// results: complete (reports made, bytes used), need more (a sequence
// has begun but is cut off: the bytes stay buffered, pushed back for the
// next read), or not a sequence (an ESC that starts nothing: it is the
// Esc key, or Alt with the next character).  A lone ESC is ambiguous
// until time tells: pending() says bytes wait, and flush(), called when
// no byte followed for a short while, takes them as typed keys.
//
// Malformed sequences (a control byte or a second ESC inside a CSI
// sequence, one longer than any terminal sends) are dropped up to the
// byte that breaks them, which is then read afresh, so no following
// input is lost.  Well-formed sequences the decoder does not know are
// dropped whole.  Bracketed paste is read as plain text up to its end
// marker, at most kMaxPasteChars characters.
//
// Mouse motion comes as fast as the hand moves (with any-motion reports
// on, with no button held too): a run of motion reports in one feed, with
// the same buttons and modifiers and nothing between them, is taken as
// its last report only, so the PC sees where the pointer went, not every
// cell it crossed.  Presses, releases and keys are never merged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/terminal/term_events.h"

namespace terminal {

class InputDecoder {
public:
    // Longest paste taken; the rest is dropped and PasteEnd says so.
    static constexpr size_t kMaxPasteChars = 1u << 16;
    // Longest escape sequence taken; a longer one is malformed.
    static constexpr size_t kMaxSequence = 64;

    // Appends `bytes` (one read's worth) and decodes everything complete
    // into `out`, motion runs taken as their last report.
    void feed(std::string_view bytes, std::vector<TermEvent>& out);
    // Bytes wait that may begin a sequence, and only time can settle them.
    // Inside a paste more bytes always follow (its end marker at least),
    // so a cut-off character or end marker there waits for them: taking
    // it after a timeout would lose the end and leave every later key
    // read as pasted text.
    bool pending() const { return !buf_.empty() && !paste_.active; }
    // No byte has followed for the timeout: what waits is typed keys (a
    // lone ESC is the Esc key, ESC and one character Alt with it); a
    // cut-off longer sequence is dropped.
    void flush(std::vector<TermEvent>& out);

    bool inPaste() const { return paste_.active; }

    enum class Parse { Complete, NeedMore, NotSequence };

private:
    void decode(bool timedOut, std::vector<TermEvent>& out);
    Parse parseText(std::string_view in, bool timedOut, size_t& used, std::vector<TermEvent>& out);
    Parse parseEscape(std::string_view in, bool timedOut, size_t& used, std::vector<TermEvent>& out);
    Parse parseCsi(std::string_view in, size_t& used, std::vector<TermEvent>& out);
    Parse parseSs3(std::string_view in, size_t& used, std::vector<TermEvent>& out);
    Parse parsePaste(std::string_view in, bool timedOut, size_t& used, std::vector<TermEvent>& out);

    std::string buf_;
    struct PasteState {
        bool active = false;
        bool afterCr = false;     // a CR was just typed: an LF after it is the same line end
        size_t chars = 0;
        bool truncated = false;
    } paste_;
};

}  // namespace terminal
