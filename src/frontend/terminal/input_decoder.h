// Turns the bytes a terminal sends into key, mouse and paste reports.
//
// Each attempt at the front of the buffered bytes is complete (reports
// made, bytes used; an ESC that starts no sequence is the Esc key, or Alt
// with the next character) or needs more (a sequence has begun but is cut
// off: the bytes stay buffered, pushed back for the next read).  A lone
// ESC is ambiguous until time tells: pending() says bytes wait, and
// flush(), called when no byte followed for a short while, takes them as
// typed keys.
//
// What is decoded never depends on how reads cut the bytes: feeding them
// in any pieces gives the same reports as feeding them at once (with
// motion runs merged, see coalesceMotion), because every decision waits
// until the bytes that settle it are there.  A sequence longer than any
// report (kMaxSequence) is not held back whole: the decoder remembers it
// is inside one and skips the rest as it comes, up to its final byte.
//
// Malformed sequences (a control byte or a second ESC inside a CSI
// sequence) are dropped up to the byte that breaks them, which is then
// read afresh, so no following input is lost.  Well-formed sequences the
// decoder does not know are dropped whole.  Control strings, which
// terminals send as answers (OSC "ESC ] n ... BEL or ST", DCS
// "ESC P ... ST"), are recognised and dropped; a status string report
// (the answer to DECRQSS) is reported.  A control string ends at its
// terminator, and is given up at a control byte or an ESC that does not
// begin ST (which is then read afresh), so a misread one swallows little.
// Bracketed paste is read as plain text up to its end marker, at most
// kMaxPasteChars characters; escape sequences inside it are dropped whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/terminal/csi_reports.h"
#include "frontend/terminal/term_events.h"

namespace terminal {

class InputDecoder {
public:
    // Longest paste taken; the rest is dropped and PasteEnd says so.
    static constexpr size_t kMaxPasteChars = 1u << 16;
    // Longest escape sequence taken; a longer one is skipped whole.
    static constexpr size_t kMaxSequence = terminal::kMaxSequence;
    // Longest status string reported; a longer one is dropped.
    static constexpr size_t kMaxStatusString = 64;

    // Appends `bytes` (one read's worth) and decodes everything complete
    // into `out`, motion runs taken as their last report.
    void feed(std::string_view bytes, std::vector<TermEvent>& out);
    // Bytes wait that may begin a sequence, or a sequence or control
    // string is under way, and only time can settle it.  Inside a paste
    // more bytes always follow (its end marker at least), so a cut-off
    // character or end marker there waits for them: taking it after a
    // timeout would lose the end and leave every later key read as
    // pasted text.
    bool pending() const { return (!buf_.empty() || skip_ != Skip::None) && !paste_.active; }
    // No byte has followed for the timeout: what waits is typed keys (a
    // lone ESC is the Esc key, ESC and one character Alt with it); a
    // cut-off longer sequence or control string is dropped.
    void flush(std::vector<TermEvent>& out);

    bool inPaste() const { return paste_.active; }

    enum class Parse { Complete, NeedMore };

private:
    // Inside a sequence too long to hold, or a control string: the bytes
    // are skipped as they come.
    enum class Skip : uint8_t { None, Sequence, String };

    void decode(bool timedOut, std::vector<TermEvent>& out);
    Parse parseText(std::string_view in, bool timedOut, size_t& used, std::vector<TermEvent>& out);
    Parse parseEscape(std::string_view in, bool timedOut, size_t& used, std::vector<TermEvent>& out);
    Parse parseAltSequence(std::string_view in, bool timedOut, size_t& used, std::vector<TermEvent>& out);
    Parse parsePaste(std::string_view in, bool timedOut, size_t& used, std::vector<TermEvent>& out);
    Parse parsePasteEscape(std::string_view in, bool timedOut, size_t& used, std::vector<TermEvent>& out);
    // "ESC ] digit" or "ESC P" and a parameter byte: a control string
    // starts (used 2).  False when `in` starts none.
    bool startString(std::string_view in, size_t& used);
    void skipSequence(std::string_view in, size_t& used);
    Parse skipString(std::string_view in, bool timedOut, size_t& used, std::vector<TermEvent>& out);
    void endString(bool terminated, std::vector<TermEvent>& out);

    std::string buf_;
    Skip skip_ = Skip::None;
    struct StringState {
        bool dcs = false;
        std::string kept;      // its first kMaxStatusString bytes
        bool overlong = false;
    } string_;
    struct PasteState {
        bool active = false;
        bool afterCr = false;     // a CR was just typed: an LF after it is the same line end
        size_t chars = 0;
        bool truncated = false;
    } paste_;
};

// Drops each motion report of `events` from `from` on that the next event
// repeats: a motion with the same buttons and modifiers.  feed() does this
// for each read; doing it to reports of several reads gives the reports
// of the same bytes fed at once.
void coalesceMotion(std::vector<TermEvent>& events, size_t from = 0);

}  // namespace terminal
