// The DOS box's clipboard services; see dos_clipboard.h.
#include "platform/multiplex/dos_clipboard.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/machine.h"
#include "platform/core/memory.h"
#include "platform/host/clipboard.h"
#include "platform/multiplex/clipboard_text.h"

namespace vpc {

namespace {

// Runs a program's clipboard session on top of the host's clipboard. handle() picks the service by
// AL, and the data calls share open_, emptied_ and fetched_, which opening and closing set back.
// Text the program sets goes to the host at once in host form, while its DOS form stays in
// fetched_ for later reads. When nothing was set or emptied, sessionText() gets the host's text at
// the first size or get call.
constexpr uint32_t kSegmentBytes = 0x10000;

uint32_t pair(uint16_t high, uint16_t low) { return (uint32_t(high) << 16) | low; }

// The high word goes to DX: kFreeSpace, 000FFFF0h, is returned as DX = 000Fh and AX = FFF0h.
void setPair(Regs& r, uint32_t value) {
    r.dx = uint16_t(value >> 16);
    r.ax = uint16_t(value);
}

}  // namespace

DosClipboard::DosClipboard(Machine& machine, host::HostClipboard& host) : machine_(machine), host_(host) {}

bool DosClipboard::handle(Regs& r) {
    switch (r.al()) {
    case clip_fn::kVersion:
        r.ax = clip_fn::kVersionAnswer;
        break;
    case clip_fn::kOpen:
        // A second open is refused and leaves the running session, with its text, as it was.
        if (open_) {
            r.ax = 0;
        } else {
            open_ = true;
            emptied_ = false;
            fetched_.reset();
            r.ax = 1;
        }
        break;
    case clip_fn::kEmpty:
        if (open_) {
            emptied_ = true;
            // An empty string rather than no value: sessionText() takes it as already read, so the
            // size and get calls find nothing although the host still has its old text.
            fetched_ = std::string();
        }
        r.ax = open_ ? 1 : 0;
        break;
    case clip_fn::kSetData:
        r.ax = setData(r);
        break;
    case clip_fn::kDataSize:
        setPair(r, dataSize(r));
        break;
    case clip_fn::kGetData:
        r.ax = getData(r);
        break;
    case clip_fn::kClose:
        // The answer is taken before close() clears open_; the other way round it would be 0 every
        // time.
        r.ax = open_ ? 1 : 0;
        close();
        break;
    case clip_fn::kCompact:
        setPair(r, clip_fn::kFreeSpace);
        break;
    default:
        return false;
    }
    r.setCarry(false);
    return true;
}

uint16_t DosClipboard::setData(const Regs& r) {
    if (!open_ || r.dx != clip_fn::kFormatText) return 0;
    // SI:CX bytes from ES:BX, read on through the following segments as
    // the services do, but never past the end of the address space.
    uint32_t at = FarPtr(r.es, r.bx).linear();
    uint32_t size = std::min(pair(r.si, r.cx), Memory::kSize - at);
    std::string data(size, '\0');
    machine_.memory().read(at, data.data(), data.size());
    // Without a NUL, find() gives npos, the largest size, and the minimum keeps the whole buffer.
    data.resize(std::min(data.size(), data.find('\0')));

    bool took = host_.setText(clipboard_text::fromDos(data));
    emptied_ = false;
    // The NUL is kept with the text and counts in the size call: "AB" is reported as 3 bytes, an
    // empty text as 0.
    fetched_ = data.empty() ? std::string() : data + '\0';
    machine_.trace("clipboard: " + std::to_string(data.size()) + " bytes of text set" +
                   (took ? "" : ", but the host's clipboard did not take them"));
    return took ? 1 : 0;
}

const std::string& DosClipboard::sessionText() {
    if (!fetched_) {
        std::optional<std::string> text = host_.text();
        // A host without text is remembered as an empty string too, so it is not asked again in
        // this session.
        fetched_ = text ? clipboard_text::toDos(*text) : std::string();
        if (!fetched_->empty()) fetched_->push_back('\0');
    }
    return *fetched_;
}

uint32_t DosClipboard::dataSize(const Regs& r) {
    if (!open_ || r.dx != clip_fn::kFormatText) return 0;
    return uint32_t(std::min<size_t>(sessionText().size(), UINT32_MAX));
}

uint16_t DosClipboard::getData(Regs& r) {
    if (!open_ || r.dx != clip_fn::kFormatText) return 0;
    const std::string& text = sessionText();
    // This return also protects the arithmetic below, where size() - 1 would wrap round for an
    // empty text.
    if (text.empty()) {
        if (!host_.readable()) r.bx = clip_fn::kUnreadable;
        return 0;
    }
    // The buffer cannot reach past the end of the segment ES:BX lies in:
    // a longer text is cut there (not between a CR and its LF) and still
    // ends in a NUL.
    size_t room = kSegmentBytes - r.bx;
    // Both sides leave out the NUL. With BX = FFF0h the room is 16 bytes, so at most 15 characters
    // are kept and the NUL lands at FFFFh; with BX = FFFFh only the NUL fits.
    size_t keep = std::min(text.size() - 1, room - 1);
    // If those 15 characters ended in a CR whose LF is the 16th, keep drops to 14 and the pair is
    // left out whole.
    if (keep < text.size() - 1 && keep > 0 && text[keep - 1] == '\r' && text[keep] == '\n') --keep;
    uint32_t at = FarPtr(r.es, r.bx).linear();
    machine_.memory().write(at, text.data(), keep);
    machine_.memory().write8(at + uint32_t(keep), 0);
    if (keep < text.size() - 1) {
        char line[96];
        std::snprintf(line, sizeof line, "clipboard: text of %zu bytes cut to %zu at the end of segment %04X",
                      text.size() - 1, keep, r.es);
        machine_.trace(line);
    }
    return 1;
}

void DosClipboard::close() {
    if (open_ && emptied_) host_.setText("");
    open_ = false;
    emptied_ = false;
    fetched_.reset();
}

}  // namespace vpc
