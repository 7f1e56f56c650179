// The table of fuzz targets; see target.h.
#include "target.h"

#include <cstdio>

namespace fuzz {

namespace {

// Entries fill Target's fields by position: name, function, property. The array lives for the
// whole run, so the span and pointers handed out below stay valid.
constexpr Target kTargets[] = {
    {"terminal_input", terminalInput,
     "the terminal input decoder makes the same reports however the bytes are split into reads, "
     "and after any bytes and the ESC timeout a plain key is a plain key"},
    {"headless_script", headlessScript,
     "every line the script parser accepts re-parses, as written and as printed from its command, "
     "to the same command; errors carry their line"},
    {"help_file", helpFile,
     "every window of a help source that compiles reads back from the compiled file as its source; "
     "any file the reader accepts reads and compiles again to the same windows"},
    {"dos_names", dosNames,
     "no name on drive C, and no relative name while the current directory is there, resolves outside "
     "drive C's folder"},
    {"data_file", dataFile,
     "a damaged data file is refused (41, 46, 47) or opens and works: every record reads in every order, "
     "an add and a remove do what they say, and it opens again"},
    {"spell_dictionary", spellDictionary,
     "the dictionary reader and the engine on the virtual PC agree on any three files: both refuse with the "
     "same message or every word read checks as correct; a built word list reads back word for word"},
};

}  // namespace

std::span<const Target> targets() { return kTargets; }

// Compares whole names, case included, and returns a pointer into kTargets; an unknown name gives
// null, which callers must check for.
const Target* targetNamed(std::string_view name) {
    for (const Target& t : kTargets)
        if (t.name == name) return &t;
    return nullptr;
}

// Output is printable ASCII on one line, whatever the bytes: a, line feed, quote becomes
// "a\x0A\"", with the outer quotes included.
std::string escaped(std::string_view bytes) {
    std::string out = "\"";
    // Unsigned matters: as a negative char, byte 0xE9 would widen to FFFFFFE9 in the hex format
    // instead of E9.
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            // An escape takes four characters and the terminator, so eight bytes are enough.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out + "\"";
}

}  // namespace fuzz
