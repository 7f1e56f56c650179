// WINCLIP; see winclip.h.
#include "winclip/winclip.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "platform/multiplex/dos_clipboard.h"
#include "winclip/expanded_buffer.h"

namespace winclip {

namespace {

constexpr uint8_t kMultiplexInt = 0x2F;
// The clipboard services' functions, as AX.
constexpr uint16_t service(uint8_t function) { return uint16_t(vpc::clip_fn::kFunctionGroup << 8 | function); }
constexpr uint16_t kClipOpen = service(vpc::clip_fn::kOpen), kClipSet = service(vpc::clip_fn::kSetData),
                   kClipGet = service(vpc::clip_fn::kGetData), kClipClose = service(vpc::clip_fn::kClose);
static_assert(kClipOpen == 0x1701 && kClipSet == 0x1703 && kClipGet == 0x1705 && kClipClose == 0x1708);
constexpr double kSegmentScale = 65536.0;

class ClipLink {
public:
    ClipLink(rt::ProgramHost& host, ClipGlobalsSource source) : host_(host), source_(std::move(source)) {}

    std::string command(bind::Activation& a);

private:
    enum class Mode { Set, Get };

    std::string open(bool testOnly);
    void release();
    std::string write(const std::string& text);
    std::string read(bind::StrRef into);
    void send();
    std::string get();
    bool transfer(Mode mode);

    // Where WCADDRESS points within the buffer (0 to kBufferBytes); none
    // when it points anywhere else.
    std::optional<uint32_t> offset();
    bool holdsBuffer() { return g().link.WCHANDLE != 0 && g().link.WCADDRESS != 0; }
    uint16_t frame() { return uint16_t(g().emsFrame.get()); }
    uint32_t frameLinear() { return uint32_t(frame()) << 4; }
    vpc::Machine& machine() { return host_.pc().machine(); }
    vpc::Regs multiplex(vpc::Regs r) {
        machine().interrupt(kMultiplexInt, r);
        return r;
    }
    ClipGlobals& g() {
        if (!globals_) globals_.emplace(source_());
        return *globals_;
    }

    rt::ProgramHost& host_;
    ClipGlobalsSource source_;
    std::optional<ClipGlobals> globals_;
};

std::string ClipLink::command(bind::Activation& a) {
    if (g().inWindows == 0) return "";
    const std::string letter = a.passed(1) ? a.str(1).str() : std::string();
    const bool hasSecond = a.passed(2);
    switch (letter.empty() ? ' ' : letter[0]) {
    case 'T': return open(true);
    case 'O': return open(false);
    case 'C': release(); return "";
    case 'W': return write(hasSecond ? a.str(2).str() : std::string());
    case 'R': return hasSecond ? read(a.str(2)) : std::string();
    case 'S': send(); return "";
    case 'G': return get();
    default: return "";
    }
}

std::string ClipLink::open(bool testOnly) {
    LinkGlobals& l = g().link;
    l.WCHANDLE = 0;
    l.WCADDRESS = 0;
    l.WCCOUNT = 0;
    const OpenResult r = ExpandedBuffer(machine()).open();
    if (const MappingFailed* failed = std::get_if<MappingFailed>(&r)) {
        host_.runtime().stop(kMappingError + std::to_string(failed->status));
        return "";
    }
    if (!std::holds_alternative<Opened>(r)) return "";
    l.WCHANDLE = std::get<Opened>(r).handle;
    l.WCADDRESS = double(frame()) * kSegmentScale;
    if (testOnly) release();
    return "X";
}

// The address goes with the buffer, so a piece written or read after the
// release can never reach pages that another user has mapped meanwhile.
void ClipLink::release() {
    LinkGlobals& l = g().link;
    if (l.WCHANDLE != 0) ExpandedBuffer(machine()).release(uint16_t(l.WCHANDLE.get()));
    l.WCHANDLE = 0;
    l.WCADDRESS = 0;
}

// The address counts on past the frame's last offset as a number would,
// so it is measured from the frame's start as a number too: a piece at
// offset 65,500 moved on by 160 lies past the buffer, not in the next
// segment's first bytes.
std::optional<uint32_t> ClipLink::offset() {
    const double from = double(g().link.WCADDRESS) - double(frame()) * kSegmentScale;
    if (!(from >= 0 && from <= double(kBufferBytes)) || from != std::floor(from)) return std::nullopt;
    return uint32_t(from);
}

std::string ClipLink::write(const std::string& text) {
    LinkGlobals& l = g().link;
    if (!holdsBuffer()) {
        host_.runtime().stop(kMoveError);
        return "";
    }
    const auto length = int32_t(text.size());
    if (l.WCCOUNT < 0 || length + l.WCCOUNT > kMostText) return "";
    const std::optional<uint32_t> at = offset();
    if (!at || *at + text.size() > kBufferBytes) return "";
    machine().memory().write(frameLinear() + *at, text.data(), text.size());
    l.WCCOUNT = l.WCCOUNT + length;
    l.WCADDRESS = l.WCADDRESS + double(length);
    return "X";
}

// A piece is the variable's declared length from the address, cut before
// its first NUL; a NUL first is the end of the data.  A piece never reads
// past the buffer: one that would run over its end stops there, and the
// address at or past the end is the end.
std::string ClipLink::read(bind::StrRef into) {
    LinkGlobals& l = g().link;
    if (!holdsBuffer()) {
        host_.runtime().stop(kMoveError);
        return "";
    }
    const uint32_t length = into.length();
    if (l.WCCOUNT < 0 || int32_t(length) + l.WCCOUNT > kMostText) return "";
    const std::optional<uint32_t> at = offset();
    if (!at || *at >= kBufferBytes) {
        into = "";
        l.WCCOUNT = -1;
        return "";
    }
    std::string piece(std::min(length, kBufferBytes - *at), '\0');
    machine().memory().read(frameLinear() + *at, piece.data(), piece.size());
    piece.resize(std::min(piece.size(), piece.find('\0')));
    into = piece;
    l.WCADDRESS = l.WCADDRESS + double(length);
    if (piece.empty()) {
        l.WCCOUNT = -1;
        return "";
    }
    return "X";
}

void ClipLink::send() {
    LinkGlobals& l = g().link;
    const std::optional<uint32_t> at = offset();
    if (!holdsBuffer() || !at || *at + 2 > kBufferBytes) return;
    const uint16_t ends = 0;
    machine().memory().write(frameLinear() + *at, &ends, 2);
    l.WCCOUNT = l.WCCOUNT + 2;
    transfer(Mode::Set);
}

// The buffer is read from its start afterwards, whatever was written into
// it before.  The last three bytes are always NULs, so a text longer than
// the buffer is cut to what a written one may hold and every read ends
// inside the buffer.
std::string ClipLink::get() {
    LinkGlobals& l = g().link;
    if (l.WCHANDLE == 0 && open(false).empty()) return "";
    l.WCADDRESS = double(frame()) * kSegmentScale;
    l.WCCOUNT = 0;
    if (!transfer(Mode::Get)) return "Z";
    const char ends[kBufferBytes - kMostText] = {};
    machine().memory().write(frameLinear() + uint32_t(kMostText), ends, sizeof ends);
    return "X";
}

// One exchange with the clipboard services; false when a get found no
// text (also when the clipboard could not be opened).  The buffer is
// released after a set and after a get without text.
bool ClipLink::transfer(Mode mode) {
    bool noText = false;
    g().link.WCUNREADABLE = 0;
    vpc::Regs r;
    r.ax = kClipOpen;
    if (multiplex(r).ax == 0) {
        host_.runtime().stop(kOpenError);
        noText = true;
    } else {
        r = vpc::Regs();
        r.ax = mode == Mode::Set ? kClipSet : kClipGet;
        r.dx = vpc::clip_fn::kFormatText;
        r.es = frame();
        r.bx = 0;
        r.si = 0;
        r.cx = uint16_t(g().link.WCCOUNT.get());
        r = multiplex(r);
        if (r.ax == 0) {
            if (mode == Mode::Set)
                host_.runtime().stop(kTransferError);
            else
                noText = true;
            if (mode == Mode::Get && r.bx == vpc::clip_fn::kUnreadable) g().link.WCUNREADABLE = 1;
        }
    }
    r = vpc::Regs();
    r.ax = kClipClose;
    multiplex(r);
    if (mode == Mode::Set || noText) release();
    return !noText;
}

}  // namespace

void registerWinclip(bind::Code& code, rt::ProgramHost& host, ClipGlobalsSource globals) {
    auto link = std::make_shared<ClipLink>(host, std::move(globals));
    code.function("WINCLIP", bind::Kind::String,
                  {bind::byAddress(bind::Kind::String), bind::byAddress(bind::Kind::String)},
                  [link](bind::Activation& a) { a.result(bind::Value(link->command(a))); });
}

}  // namespace winclip
