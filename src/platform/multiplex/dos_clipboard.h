// The clipboard services of the DOS box (INT 2Fh, AH = 17h), backed by
// the host's clipboard.
//
// A program opens the clipboard, empties it, sets or reads data in one
// format and closes it again.  Only the text format (1) is served; every
// other format is refused with AX = 0, as the services do for a format
// the clipboard does not hold (the size call answers 0 for it).  The
// data, the size and the empty calls need the clipboard open (AX = 0
// otherwise).
//
// While the clipboard is open its text is read from the host at most
// once: the size call and the get call then agree on the same bytes.  An
// empty call only marks the clipboard empty for this session; it reaches
// the host when the clipboard is closed with no text set after it, so
// the usual empty-then-set sequence runs the host's helper once.
//
// A get writes into the 64 KiB segment ES points to and never past its
// end: a longer text is cut there (the size call still tells the whole
// length) and ends in a NUL all the same.  A get that finds no text
// answers AX = 0 and, when the host's clipboard cannot be read at all
// (only this run's own copies can be pasted), BX = kUnreadable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/regs.h"

namespace vpc {

class Machine;
namespace host {
class HostClipboard;
}

namespace clip_fn {
inline constexpr uint8_t kFunctionGroup = 0x17;   // AH
inline constexpr uint8_t kVersion = 0x00;         // AL: presence and version
inline constexpr uint8_t kOpen = 0x01;
inline constexpr uint8_t kEmpty = 0x02;
inline constexpr uint8_t kSetData = 0x03;
inline constexpr uint8_t kDataSize = 0x04;
inline constexpr uint8_t kGetData = 0x05;
inline constexpr uint8_t kClose = 0x08;
inline constexpr uint8_t kCompact = 0x09;

inline constexpr uint16_t kFormatText = 1;        // DX: code page 437 text, CR LF lines, NUL-terminated
inline constexpr uint16_t kUnreadable = 1;        // BX after a get without text: the host cannot be read
// AX after the presence call: version 2.00 (AL major, AH minor).
inline constexpr uint16_t kVersionAnswer = 0x0002;
// DX:AX after compact: more than any text a DOS program can hand over.
inline constexpr uint32_t kFreeSpace = 0x000FFFF0;
}  // namespace clip_fn

class DosClipboard {
public:
    DosClipboard(Machine& machine, host::HostClipboard& host);

    // Answers INT 2Fh with AH = 17h; false when AL is not a function of
    // these services (the caller chains the call on).
    bool handle(Regs& regs);

private:
    uint16_t setData(const Regs& regs);
    uint32_t dataSize(const Regs& regs);
    uint16_t getData(Regs& regs);
    void close();
    // The session's text in DOS form with its NUL; empty when none.
    const std::string& sessionText();

    Machine& machine_;
    host::HostClipboard& host_;
    bool open_ = false;
    bool emptied_ = false;                 // emptied in this session, nothing set since
    std::optional<std::string> fetched_;   // the session's text, read once
};

}  // namespace vpc
