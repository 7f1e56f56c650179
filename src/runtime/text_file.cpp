// DOS text files; see text_file.h.
#include "runtime/text_file.h"

#include <algorithm>

#include "binding/binder.h"
#include "binding/error_codes.h"
#include "binding/far_heap.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_functions.h"

namespace rt {

namespace {

namespace fn = vpc::dos::fn;

inline constexpr uint8_t kOpenForReading = 0x00;   // 3Dh AL: read access, sharing compatible
inline constexpr uint8_t kSeekFromStart = 0x00;
inline constexpr uint8_t kSeekFromCurrent = 0x01;
inline constexpr uint8_t kCtrlZ = 0x1A;
inline constexpr uint8_t kCr = 0x0D;
inline constexpr uint8_t kLf = 0x0A;

// The scratch block: the transfer buffer, then the NUL-terminated name.
inline constexpr uint16_t kNameOffset = TextFile::kBlock;
inline constexpr uint32_t kScratchBytes = TextFile::kBlock + TextFile::kMaxName + 1;

}  // namespace

int errorFromDos(uint16_t dosError) {
    using vpc::DosError;
    switch (DosError(dosError)) {
        case DosError::None: return bind::err::Ok;
        case DosError::FileNotFound:
        case DosError::NoMoreFiles: return bind::err::NoSuchFile;
        case DosError::PathNotFound:
        case DosError::InvalidDrive: return bind::err::PathNotFound;
        case DosError::TooManyOpenFiles: return bind::err::TooManyFiles;
        case DosError::InvalidHandle: return bind::err::FileNotOpen;
        case DosError::ArenaDamaged:
        case DosError::InsufficientMemory:
        case DosError::InvalidBlock: return bind::err::InsufficientMemory;
        case DosError::WriteFault: return bind::err::WriteFault;
        case DosError::ReadFault: return bind::err::ReadFault;
        case DosError::AccessDenied:
        case DosError::InvalidFunction:
        case DosError::InvalidAccessCode:
        case DosError::FileExists:
        case DosError::NotSameDevice: return bind::err::AccessDenied;
    }
    return bind::err::AccessDenied;   // a number DOS 5 does not give for files
}

TextFile::~TextFile() {
    if (!isOpen()) return;
    try {
        // Closed as the object goes, not by the program: the error state
        // keeps what the program's last operation left.
        closeHandle();
    } catch (...) {
        // The machine is going away with the file; nothing is left to tell.
    }
}

int TextFile::fail(int code) {
    errors_.setError(code);
    return code;
}

int TextFile::open(std::string_view name) { return begin(name, fn::kOpen); }
int TextFile::create(std::string_view name) { return begin(name, fn::kCreate); }
int TextFile::createNew(std::string_view name) { return begin(name, fn::kCreateNew); }

int TextFile::begin(std::string_view name, uint8_t function) {
    if (isOpen()) return fail(bind::err::FileAlreadyOpen);
    // Names come from blank-padded fields; DOS ignores trailing blanks too.
    name = name.substr(0, name.find_last_not_of(' ') + 1);
    // A NUL would end the name early and open some other file.
    if (name.size() > kMaxName || name.find('\0') != std::string_view::npos) return fail(bind::err::PathNotFound);

    std::optional<uint16_t> seg = bind::FarHeap(m_).allocate(kScratchBytes);
    if (!seg) return fail(bind::err::InsufficientMemory);
    scratchSeg_ = *seg;
    m_.memory().write(scratch() + kNameOffset, name.data(), name.size());
    m_.memory().write8(scratch() + kNameOffset + uint32_t(name.size()), 0);

    vpc::Regs r;
    r.setAh(function);
    if (function == fn::kOpen) r.setAl(kOpenForReading);
    r.cx = 0;   // create: no attributes
    r.ds = scratchSeg_;
    r.dx = kNameOffset;
    m_.interrupt(0x21, r);
    if (r.carry()) {
        bind::FarHeap(m_).free(scratchSeg_);
        scratchSeg_ = 0;
        return fail(errorFromDos(r.ax));
    }
    handle_ = r.ax;
    buf_.clear();
    pos_ = 0;
    dataEnd_ = false;
    readError_ = 0;
    readErrorReported_ = false;
    stats_ = ReadStats{};
    atStart_ = true;
    return fail(bind::err::Ok);
}

int TextFile::close() {
    if (!isOpen()) return fail(bind::err::FileNotOpen);
    return fail(closeHandle());
}

int TextFile::closeHandle() {
    vpc::Regs r;
    r.setAh(fn::kClose);
    r.bx = uint16_t(handle_);
    handle_ = -1;
    buf_.clear();
    pos_ = 0;
    m_.interrupt(0x21, r);
    bind::FarHeap(m_).free(scratchSeg_);
    scratchSeg_ = 0;
    // A close can fail after the data went (the printer job could not be sent).
    return r.carry() ? errorFromDos(r.ax) : bind::err::Ok;
}

int TextFile::rewind() {
    if (!isOpen()) return fail(bind::err::FileNotOpen);
    if (int e = seekTo(kSeekFromStart, 0)) return fail(e);
    buf_.clear();
    pos_ = 0;
    dataEnd_ = false;
    readError_ = 0;
    readErrorReported_ = false;
    atStart_ = true;
    return fail(bind::err::Ok);
}

vpc::Regs TextFile::transfer(uint8_t function, uint16_t bytes) {
    vpc::Regs r;
    r.setAh(function);
    r.bx = uint16_t(handle_);
    r.cx = bytes;
    r.ds = scratchSeg_;
    r.dx = 0;
    m_.interrupt(0x21, r);
    return r;
}

int TextFile::peek(size_t ahead) {
    while (pos_ + ahead >= buf_.size() && !dataEnd_) {
        // Keep the unread tail, then add one block behind it.
        buf_.erase(buf_.begin(), buf_.begin() + ptrdiff_t(pos_));
        pos_ = 0;
        const vpc::Regs r = transfer(fn::kRead, kBlock);
        if (r.carry()) {
            readError_ = errorFromDos(r.ax);
            dataEnd_ = true;
            break;
        }
        const uint16_t got = std::min<uint16_t>(r.ax, kBlock);
        if (got == 0) {
            dataEnd_ = true;
            break;
        }
        const size_t old = buf_.size();
        buf_.resize(old + got);
        m_.memory().read(scratch(), buf_.data() + old, got);
    }
    return pos_ + ahead < buf_.size() ? buf_[pos_ + ahead] : -1;
}

bool TextFile::eof() {
    if (!isOpen()) return true;
    const int c = peek(0);
    // A read that failed is no end of the file until next() has reported it.
    if (c < 0 && readError_ && !readErrorReported_) return false;
    return c < 0 || endMark(c);
}

bool TextFile::endMark(int c) const { return c == kCtrlZ && encoding_ == TextEncoding::Cp437; }

void TextFile::skipAfterEnd() {
    while (peek(0) >= 0) {
        ++stats_.afterEnd;
        consume(1);
    }
}

int TextFile::next(const bind::VarRef& record) {
    if (!isOpen()) return fail(bind::err::FileNotOpen);
    if (record.size == 0) return fail(bind::err::InvalidRecord);
    if (atStart_) {
        atStart_ = false;
        if (encoding_ == TextEncoding::Utf8 && peek(0) == 0xEF && peek(1) == 0xBB && peek(2) == 0xBF) {
            consume(3);
            stats_.byteOrderMark = true;
        }
    }
    const int first = peek(0);
    if (first < 0 && readError_) {
        readErrorReported_ = true;
        return fail(readError_);
    }
    if (endMark(first)) skipAfterEnd();
    if (first < 0 || endMark(first)) return fail(bind::err::EndOfFile);

    // A line end, CR LF or LF, at the read position: passed and counted.
    auto lineEnd = [&] {
        if (peek(0) == kLf) {
            consume(1);
            ++stats_.lfEnds;
            return true;
        }
        if (peek(0) == kCr && peek(1) == kLf) {
            consume(2);
            ++stats_.crLfEnds;
            return true;
        }
        return false;
    };
    std::string line;
    line.reserve(record.size);
    bool ended = false;
    while (line.size() < record.size) {
        const int c = peek(0);
        if (c < 0 || endMark(c)) break;   // a last line without its line end
        if ((ended = lineEnd())) break;
        // The character: up to four bytes, as far as the data goes.
        char front[4];
        size_t have = 0;
        for (int b; have < sizeof front && (b = peek(have)) >= 0; ++have) front[have] = char(b);
        const HostChar hc = decodeHostChar(std::string_view(front, have), encoding_);
        if (!hc.exact) ++stats_.unknownChars;
        line += char(hc.byte);
        consume(hc.length);
    }
    // A line exactly as long as the record ends here, not in an empty
    // continuation record.
    if (!ended && line.size() == record.size) ended = lineEnd();
    stats_.lastLineEnded = ended;
    stats_.trailingBlanks += uint32_t(line.size() - (line.find_last_not_of(' ') + 1));
    vpc::Memory& mem = m_.memory();
    mem.write(record.addr, line.data(), line.size());
    mem.fill(record.addr + uint32_t(line.size()), ' ', record.size - line.size());
    return fail(bind::err::Ok);
}

int TextFile::appendByteOrderMark() {
    if (!isOpen()) return fail(bind::err::FileNotOpen);
    if (encoding_ != TextEncoding::Utf8) return fail(bind::err::Ok);
    if (int e = unread()) return fail(e);
    size_t written = 0;
    return fail(writeBytes("\xEF\xBB\xBF", written));
}

int TextFile::commit() {
    if (!isOpen()) return fail(bind::err::FileNotOpen);
    vpc::Regs r;
    r.setAh(fn::kCommit);
    r.bx = uint16_t(handle_);
    m_.interrupt(0x21, r);
    return fail(r.carry() ? errorFromDos(r.ax) : bind::err::Ok);
}

int TextFile::unread() {
    const size_t ahead = buf_.size() - pos_;
    buf_.clear();
    pos_ = 0;
    dataEnd_ = false;
    readError_ = 0;
    readErrorReported_ = false;
    if (ahead == 0) return bind::err::Ok;
    return seekTo(kSeekFromCurrent, uint32_t(-int32_t(ahead)));
}

int TextFile::seekTo(uint8_t from, uint32_t offset, uint32_t* position) {
    vpc::Regs r;
    r.setAh(fn::kSeek);
    r.setAl(from);
    r.bx = uint16_t(handle_);
    r.cx = uint16_t(offset >> 16);
    r.dx = uint16_t(offset);
    m_.interrupt(0x21, r);
    if (r.carry()) return errorFromDos(r.ax);
    if (position) *position = (uint32_t(r.dx) << 16) | r.ax;
    return bind::err::Ok;
}

int TextFile::writeBytes(std::string_view bytes, size_t& written) {
    written = 0;
    while (!bytes.empty()) {
        const uint16_t n = uint16_t(std::min<size_t>(bytes.size(), kBlock));
        m_.memory().write(scratch(), bytes.data(), n);
        const vpc::Regs r = transfer(fn::kWrite, n);
        if (r.carry()) return errorFromDos(r.ax);
        written += std::min<uint16_t>(r.ax, n);
        if (r.ax < n) return bind::err::DiskFull;   // DOS reports a full disk as a short count
        bytes.remove_prefix(n);
    }
    return bind::err::Ok;
}

int TextFile::append(const bind::VarRef& record) {
    std::string text(record.size, ' ');
    m_.memory().read(record.addr, text.data(), text.size());
    return append(text);
}

int TextFile::append(std::string_view line) { return append(line, LineEnd::CrLf); }

int TextFile::append(std::string_view line, LineEnd end) {
    if (!isOpen()) return fail(bind::err::FileNotOpen);
    if (int e = unread()) return fail(e);
    std::string out = encodeHostText(line.substr(0, line.find_last_not_of(' ') + 1), encoding_);
    if (end == LineEnd::CrLf) out += "\r\n";
    if (end == LineEnd::Lf) out += "\n";
    uint32_t lineStart = 0;
    if (int e = seekTo(kSeekFromCurrent, 0, &lineStart)) return fail(e);
    size_t written = 0;
    const int e = writeBytes(out, written);
    if (e != bind::err::Ok && written > 0) {
        // The file holds whole lines only: a line that did not fit is cut
        // off again (a write of 0 bytes ends the file at the position), so
        // the next append does not continue it.  Should that fail too, the
        // failed write is still what is reported.
        if (seekTo(kSeekFromStart, lineStart) == bind::err::Ok) transfer(fn::kWrite, 0);
    }
    return fail(e);
}

}  // namespace rt
