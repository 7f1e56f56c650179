// The runtime's service entry; see service_entry.h.
#include "binding/service_entry.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "platform/core/bios_data_area.h"
#include "platform/core/memory_map.h"
#include "platform/dos/dos_functions.h"

namespace bind {

namespace {

// Serves far calls from modules against one block that holds the entry's code and, a paragraph
// later, the runtime variables. install() must come first, as it sets both addresses; after that
// call() splits on AH, and variable() or function() searches its table for AL. A table member
// reads its inputs from the caller's registers and writes its answer into the same set, working on
// memory through linear addresses. Unknown numbers go to space_.fail(), and the lines after it
// supply a substitute answer for when it returns.
std::string hexNumber(unsigned n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02Xh", n);
    return buf;
}

void setDxAx(vpc::Regs& r, uint32_t v) {
    r.dx = uint16_t(v >> 16);
    r.ax = uint16_t(v);
}

uint32_t cxbx(const vpc::Regs& r) { return (uint32_t(r.cx) << 16) | r.bx; }
uint32_t sidi(const vpc::Regs& r) { return (uint32_t(r.si) << 16) | r.di; }
// Segment times 16 plus offset: 1234h:0010h is linear 12350h.
uint32_t dsSi(const vpc::Regs& r) { return (uint32_t(r.ds) << 4) + r.si; }
uint32_t esDi(const vpc::Regs& r) { return (uint32_t(r.es) << 4) + r.di; }
uint32_t dxBx(const vpc::Regs& r) { return (uint32_t(r.dx) << 4) + r.bx; }

// The length of the NUL-terminated string at `at` (at most FFFFh).
size_t stringLength(const vpc::Memory& m, uint32_t at) {
    size_t n = 0;
    while (n < 0xFFFF && m.read8(uint32_t(at + n)) != 0) ++n;
    return n;
}

// The caller's own segment and offset are not kept: farAddress() picks a new pair for the linear
// address.
void answerFar(vpc::Regs& r, uint32_t linear) {
    vpc::FarPtr p = farAddress(linear);
    r.dx = p.seg;
    r.ax = p.off;
}

}  // namespace

const ServiceEntry::Variable ServiceEntry::kVariables[] = {
    {kErrorCode, kErrorCodeAt, false},
    {kTextSegment, kTextSegmentAt, true},
    {kMessageText, kMessageAt, false},
};

const ServiceEntry::Function ServiceEntry::kFunctions[] = {
    {0x02, &ServiceEntry::pointerPlusBytes},
    {0x1E, &ServiceEntry::allocate},
    {0x2C, &ServiceEntry::normalise},
    {0x37, &ServiceEntry::release},
    {0x3B, &ServiceEntry::largestFree},
    {0x3E, &ServiceEntry::largestFree},   // free memory: DOS memory is one arena
    {0x54, &ServiceEntry::distance},
    {0x57, &ServiceEntry::resize},
    {0x73, &ServiceEntry::allocate},      // cleared: every block is
    {0x9F, &ServiceEntry::copy},
    {0xA2, &ServiceEntry::fill},
    {0xA4, &ServiceEntry::move},
    {0xAE, &ServiceEntry::append},
    {0xB0, &ServiceEntry::compare},
    {0xB1, &ServiceEntry::copyString},
    {0xB3, &ServiceEntry::length},
    {0xB9, &ServiceEntry::upperCase},
    {0xBA, &ServiceEntry::unsignedText},
    {0xBB, &ServiceEntry::deleteFile},
    {0xBF, &ServiceEntry::multiply},
    {0xC0, &ServiceEntry::divide},
    {0xC1, &ServiceEntry::remainder},
    {0xC2, &ServiceEntry::shiftLeft},
    {0xC3, &ServiceEntry::shiftRight},
};

void ServiceEntry::install() {
    // A second block would leave modules holding addresses into the first, so a repeated call does
    // nothing.
    if (vars_ != 0) return;
    // 16 bytes for the code paragraph, then 4 + 256 of variables: 276 in all.
    auto seg = heap_.allocate(16 + kMessageAt + kMessageTextSize);
    if (!seg) throw RunTimeError(err::InsufficientMemory, "loading the runtime's variables");
    const uint32_t block = uint32_t(*seg) << 4;
    vars_ = block + 16;
    // The handler captures this object, which must therefore outlive every call to the entry.
    entry_ = m_.defineNative(farAddress(block), [this](vpc::Regs& r) { call(r); });
    // Needs vars_ set, since errorCode() and messageText() compute their places from it.
    setError(0);
}

void ServiceEntry::setError(int code, std::string_view text) {
    vpc::Memory& mem = m_.memory();
    store(mem, errorCode(), Value(int64_t(code)));
    // Code 0 without a text empties the message, so no old text stays behind.
    store(mem, messageText(), Value(text.empty() && code != 0 ? errorText(code) : std::string(text)));
}

void ServiceEntry::call(vpc::Regs& r) {
    if (r.ah() == 0xFF) return variable(r);
    if (r.ah() == 0) return function(r);
    space_.fail(RunTimeError(err::BadServiceNumber, "service " + hexNumber(r.ah()) + " of the entry"));
    r.setCarry(true);
}

void ServiceEntry::variable(vpc::Regs& r) {
    // 0 can stand for "not found" because after install() every variable lies at least 16 bytes
    // up.
    uint32_t at = 0;
    for (const Variable& v : kVariables) {
        if (v.number != r.al()) continue;
        at = vars_ + v.at;
        if (v.followsVideoMode) {
            vpc::Memory& mem = m_.memory();
            // The word is refreshed only on request, so a module that keeps the address sees a
            // mode change after asking again.
            mem.write16(at, vpc::memory_map::textSegment(mem.read8(vpc::memory_map::bda(vpc::bda::kVideoMode))));
        }
    }
    if (at == 0) {
        space_.fail(RunTimeError(err::BadServiceNumber, "runtime variable " + hexNumber(r.al())));
        // Asks for 256 bytes, the size of the largest variable in the table.
        at = space_.neutral(Kind::Group, kMessageTextSize).addr;
    }
    vpc::FarPtr p = farAddress(at);
    r.es = p.seg;
    r.di = p.off;
}

void ServiceEntry::function(vpc::Regs& r) {
    for (const Function& f : kFunctions) {
        if (f.number == r.al()) return (this->*f.run)(r);
    }
    space_.fail(RunTimeError(err::BadServiceNumber, "runtime function " + hexNumber(r.al())));
    setDxAx(r, 0);
    r.setCarry(true);
}

// ---- far pointers ----

void ServiceEntry::pointerPlusBytes(vpc::Regs& r) { answerFar(r, dxBx(r) + r.cx); }

void ServiceEntry::normalise(vpc::Regs& r) { answerFar(r, dxBx(r)); }

// Signed result, DX:BX minus ES:DI: 1000h:0 less 1001h:0 is -16, returned as FFFFh:FFF0h.
void ServiceEntry::distance(vpc::Regs& r) { setDxAx(r, uint32_t(int32_t(dxBx(r)) - int32_t(esDi(r)))); }

// ---- memory ----

void ServiceEntry::allocate(vpc::Regs& r) {
    auto seg = heap_.allocate(cxbx(r));
    // With AX = 0 the answer reads as a far pointer to the block's start, or as 0:0 on failure.
    r.dx = seg ? *seg : 0;
    r.ax = 0;
}

void ServiceEntry::release(vpc::Regs& r) {
    heap_.free(r.dx);
    setDxAx(r, 0);
}

void ServiceEntry::largestFree(vpc::Regs& r) { setDxAx(r, heap_.largestFree()); }

void ServiceEntry::resize(vpc::Regs& r) {
    // A separate register set keeps the DOS call from disturbing the caller's registers; only
    // DX:AX and the flag tested below matter afterwards.
    vpc::Regs q;
    q.setAh(vpc::dos::fn::kResize);
    q.es = r.dx;
    uint32_t bytes = (uint32_t(r.cx) << 16) | r.si;
    // Rounds up to whole paragraphs, so 100 bytes ask for 7; the cap keeps large requests from
    // wrapping in 16-bit BX.
    q.bx = uint16_t(std::min<uint32_t>((bytes + 15) / 16, 0xFFFF));
    m_.interrupt(0x21, q);
    setDxAx(r, q.carry() ? 0 : 1);
}

// Copy, fill and move leave DX:AX as it came, so they have no result to test.
void ServiceEntry::copy(vpc::Regs& r) { m_.memory().copy(esDi(r), dsSi(r), r.cx); }

void ServiceEntry::fill(vpc::Regs& r) { m_.memory().fill(esDi(r), r.bl(), r.cx); }

void ServiceEntry::move(vpc::Regs& r) { m_.memory().move(esDi(r), dsSi(r), r.cx); }

// ---- NUL-terminated strings ----

void ServiceEntry::append(vpc::Regs& r) {
    vpc::Memory& mem = m_.memory();
    const uint32_t to = esDi(r);
    // Starts on the destination's NUL and brings the source's along: "ab" with "cd" moves 3 bytes
    // to offset 2. The caller must provide the room.
    mem.move(uint32_t(to + stringLength(mem, to)), dsSi(r), stringLength(mem, dsSi(r)) + 1);
}

void ServiceEntry::compare(vpc::Regs& r) {
    const vpc::Memory& mem = m_.memory();
    int c = mem.readString(dsSi(r), 0xFFFF).compare(mem.readString(esDi(r), 0xFFFF));
    // Reduced to -1, 0 or 1, the sign telling how DS:SI orders against ES:DI.
    setDxAx(r, uint32_t(c < 0 ? -1 : c > 0 ? 1 : 0));
}

void ServiceEntry::copyString(vpc::Regs& r) {
    vpc::Memory& mem = m_.memory();
    mem.move(esDi(r), dsSi(r), stringLength(mem, dsSi(r)) + 1);
}

void ServiceEntry::length(vpc::Regs& r) { setDxAx(r, uint32_t(stringLength(m_.memory(), esDi(r)))); }

void ServiceEntry::upperCase(vpc::Regs& r) {
    uint8_t c = r.bl();
    // Only ASCII letters change: 61h becomes 41h, while bytes from 80h up come back as they are.
    setDxAx(r, (c >= 'a' && c <= 'z') ? uint32_t(c - 32) : c);
}

void ServiceEntry::unsignedText(vpc::Regs& r) {
    std::string s = std::to_string(cxbx(r));
    // At most 10 digits plus the NUL, so the buffer needs 11 bytes; the returned length leaves the
    // NUL out.
    m_.memory().write(esDi(r), s.c_str(), s.size() + 1);
    setDxAx(r, uint32_t(s.size()));
}

void ServiceEntry::deleteFile(vpc::Regs& r) {
    vpc::Regs q;
    q.setAh(vpc::dos::fn::kDelete);
    q.ds = r.ds;
    // DOS expects the name at DS:DX, while this service receives it at DS:SI.
    q.dx = r.si;
    m_.interrupt(0x21, q);
    // 0 means deleted; otherwise the answer is the DOS error code.
    setDxAx(r, q.carry() ? q.ax : 0);
}

// ---- 32-bit arithmetic: CX:BX with SI:DI ----

void ServiceEntry::multiply(vpc::Regs& r) { setDxAx(r, cxbx(r) * sidi(r)); }

void ServiceEntry::divide(vpc::Regs& r) {
    const int32_t a = int32_t(cxbx(r)), b = int32_t(sidi(r));
    // Besides zero divisors this excludes INT32_MIN / -1, whose quotient 2^31 does not fit and is
    // undefined in C++. Both cases answer 0 with carry set.
    const bool defined = b != 0 && !(a == INT32_MIN && b == -1);
    r.setCarry(!defined);
    setDxAx(r, defined ? uint32_t(a / b) : 0);
}

void ServiceEntry::remainder(vpc::Regs& r) {
    const int32_t a = int32_t(cxbx(r)), b = int32_t(sidi(r));
    const bool defined = b != 0 && !(a == INT32_MIN && b == -1);
    r.setCarry(!defined);
    // The remainder takes the dividend's sign: -7 by 2 leaves -1, matching the quotient -3 from
    // divide().
    setDxAx(r, defined ? uint32_t(a % b) : 0);
}

// C++ leaves shifts by 32 or more undefined for 32-bit values, so they are answered separately,
// here with 0.
void ServiceEntry::shiftLeft(vpc::Regs& r) { setDxAx(r, r.si >= 32 ? 0 : cxbx(r) << r.si); }

void ServiceEntry::shiftRight(vpc::Regs& r) {
    const int32_t a = int32_t(cxbx(r));
    // The signed operand keeps its sign: -8 shifted by 1 is -4, and counts from 32 up end at -1 or
    // 0.
    setDxAx(r, uint32_t(r.si >= 32 ? (a < 0 ? -1 : 0) : a >> r.si));
}

}  // namespace bind
