// The control sequences a terminal sends: finding where a CSI or SS3
// sequence ends, and what a complete one reports (keys, mouse reports,
// the answers to queries).  Finding the end depends on the bytes alone,
// never on how reads cut them, so the decoder can hold a cut-off
// sequence back and look again when more bytes come.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "frontend/terminal/term_events.h"

namespace terminal {

// How the bytes at the front look as a sequence.
enum class SequenceScan : uint8_t {
    Complete,   // `length` bytes are one sequence
    NeedMore,   // a sequence has begun and is cut off
    TooLong,    // the first `length` bytes belong to a sequence longer than any report
    Broken,     // a byte breaks the sequence: `length` bytes before it are dropped, it is read afresh
    NotSequence,
};

struct ScannedSequence {
    SequenceScan scan = SequenceScan::NotSequence;
    size_t length = 0;
};

// Longest CSI or SS3 sequence taken; a longer one is skipped whole.
inline constexpr size_t kMaxSequence = 64;

// "ESC [ ..." at the front of `in`: the generic form (an optional
// private-parameter prefix, parameters, intermediates, a final byte),
// rxvt's "$" after parameters as a final, the Linux console's "ESC [ [ X"
// and the X10 mouse report "ESC [ M b x y".
ScannedSequence scanCsi(std::string_view in);
// "ESC O X", also with parameters before the final (old xterm and
// Konsole: "ESC O 5 A").
ScannedSequence scanSs3(std::string_view in);

// The reports of a complete sequence (`seq`, as scanCsi or scanSs3 found
// it) appended to `out`; nothing for one that reports nothing the PC has.
// Bracketed paste's start marker is a PasteStart.
void decodeCsi(std::string_view seq, std::vector<TermEvent>& out);
void decodeSs3(std::string_view seq, std::vector<TermEvent>& out);

}  // namespace terminal
