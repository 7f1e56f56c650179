// The runtime's service entry for extension modules.
//
// Every module header holds its far address.  AH = FFh, AL = n returns in
// ES:DI the address of runtime variable n; AH = 0, AL = n calls runtime
// function n.  Modules here are native code and pass their arguments in
// registers (no stack): inputs in BX, CX, SI, DI, DS, ES (and DX where a
// far pointer needs it), results in DX:AX.  The register use of each
// function is documented in docs/binding.md.  An unknown or empty number
// stops the program with a run-time error naming it.
#include "platform/dos/dos_functions.h"
#include "platform/core/bios_data_area.h"
#include "platform/core/memory_map.h"
#include <algorithm>
#include <cstdio>

#include "binding/binder.h"

namespace bind {

namespace {

void setDxAx(vpc::Regs& r, uint32_t v) {
    r.dx = uint16_t(v >> 16);
    r.ax = uint16_t(v);
}

std::string hexNumber(unsigned n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02Xh", n);
    return buf;
}

uint32_t cxbx(const vpc::Regs& r) { return (uint32_t(r.cx) << 16) | r.bx; }
uint32_t sidi(const vpc::Regs& r) { return (uint32_t(r.si) << 16) | r.di; }

size_t strLen(const vpc::Memory& m, uint32_t at) {
    size_t n = 0;
    while (n < 0xFFFF && m.read8(uint32_t(at + n)) != 0) ++n;
    return n;
}

}  // namespace

void Binder::installServiceEntry() {
    uint32_t block = allocateOrThrow(16 + 4 + kMessageTextSize, "the runtime's variables");
    runtimeVars_ = block + 16;
    serviceEntry_ = m_.defineNative(farAddress(block), [this](vpc::Regs& r) { serviceEntryCall(r); });
    vpc::Memory& mem = m_.memory();
    mem.write16(runtimeVars_ + kErrorCodeOffset, 0);
    // The text screen the runtime writes to: mono memory in mode 7.
    mem.write16(runtimeVars_ + kTextSegOffset,
                vpc::memory_map::textSegment(mem.read8(vpc::memory_map::bda(vpc::bda::kVideoMode))));
    mem.fill(runtimeVars_ + kMessageOffset, ' ', kMessageTextSize);
}

void Binder::setError(int code, std::string_view text) {
    vpc::Memory& mem = m_.memory();
    store(mem, errorCode(), Value(int64_t(code)));
    store(mem, messageText(), Value(text.empty() && code != 0 ? errorText(code) : std::string(text)));
}

void Binder::serviceEntryCall(vpc::Regs& r) {
    vpc::Memory& mem = m_.memory();
    if (r.ah() == 0xFF) {
        uint8_t n = r.al();
        uint32_t at = 0;
        switch (n) {
            case kVarErrorCode: at = runtimeVars_ + kErrorCodeOffset; break;
            case kVarTextSegment: at = runtimeVars_ + kTextSegOffset; break;
            case kVarMessageText: at = runtimeVars_ + kMessageOffset; break;
            default: throw RunTimeError(err::BadServiceNumber, "runtime variable " + hexNumber(n));
        }
        vpc::FarPtr p = farAddress(at);
        r.es = p.seg;
        r.di = p.off;
        return;
    }
    if (r.ah() != 0) throw RunTimeError(err::BadServiceNumber, "service " + hexNumber(r.ah()) + " of the entry");

    uint8_t n = r.al();
    auto ds_si = [&] { return (uint32_t(r.ds) << 4) + r.si; };
    auto es_di = [&] { return (uint32_t(r.es) << 4) + r.di; };
    auto dx_bx = [&] { return (uint32_t(r.dx) << 4) + r.bx; };
    switch (n) {
        case 0x02: {  // far pointer DX:BX plus CX bytes, normalised
            vpc::FarPtr p = farAddress(dx_bx() + r.cx);
            r.dx = p.seg;
            r.ax = p.off;
            return;
        }
        case 0x2C: {  // normalise DX:BX
            vpc::FarPtr p = farAddress(dx_bx());
            r.dx = p.seg;
            r.ax = p.off;
            return;
        }
        case 0x54:  // linear distance DX:BX - ES:DI
            setDxAx(r, uint32_t(int32_t(dx_bx()) - int32_t(es_di())));
            return;
        case 0x1E:    // allocate CX:BX bytes: DX:AX far pointer, 0 when none
        case 0x73: {  // the same, cleared (every block is cleared)
            auto seg = heap_.allocate(cxbx(r));
            r.dx = seg ? *seg : 0;
            r.ax = 0;
            return;
        }
        case 0x37:  // free the block at DX:BX
            heap_.free(r.dx);
            r.ax = 0;
            r.dx = 0;
            return;
        case 0x3B:    // largest free block in bytes
        case 0x3E:    // free memory in bytes (the largest block: DOS memory is one arena)
            setDxAx(r, heap_.largestFree());
            return;
        case 0x57: {  // resize the block at segment DX to CX:SI bytes; AX 1 when done
            vpc::Regs q;
            q.setAh(vpc::dos::fn::kResize);
            q.es = r.dx;
            uint32_t bytes = (uint32_t(r.cx) << 16) | r.si;
            q.bx = uint16_t(std::min<uint32_t>((bytes + 15) / 16, 0xFFFF));
            m_.interrupt(0x21, q);
            r.ax = q.carry() ? 0 : 1;
            r.dx = 0;
            return;
        }
        case 0x9F:    // copy CX bytes DS:SI -> ES:DI, forwards
        case 0xA4: {  // move CX bytes, overlapping ranges allowed
            std::string tmp(r.cx, '\0');
            uint32_t from = ds_si(), to = es_di();
            if (n == 0x9F) {
                for (uint32_t i = 0; i < r.cx; ++i) mem.write8(to + i, mem.read8(from + i));
            } else {
                mem.read(from, tmp.data(), tmp.size());
                mem.write(to, tmp.data(), tmp.size());
            }
            return;
        }
        case 0xA2:  // fill CX bytes at ES:DI with BL
            mem.fill(es_di(), r.bl(), r.cx);
            return;
        case 0xAE: {  // append the string at DS:SI to the one at ES:DI (NUL-terminated)
            uint32_t to = es_di();
            to += uint32_t(strLen(mem, to));
            std::string s = mem.readString(ds_si(), 0xFFFF);
            mem.write(to, s.c_str(), s.size() + 1);
            return;
        }
        case 0xB0: {  // compare the strings DS:SI and ES:DI: AX -1, 0, 1
            std::string a = mem.readString(ds_si(), 0xFFFF), b = mem.readString(es_di(), 0xFFFF);
            int c = a.compare(b);
            setDxAx(r, uint32_t(c < 0 ? -1 : c > 0 ? 1 : 0));
            return;
        }
        case 0xB1: {  // copy the string DS:SI to ES:DI
            std::string s = mem.readString(ds_si(), 0xFFFF);
            mem.write(es_di(), s.c_str(), s.size() + 1);
            return;
        }
        case 0xB3:  // length of the string at ES:DI
            setDxAx(r, uint32_t(strLen(mem, es_di())));
            return;
        case 0xB9: {  // upper case of the character BL (a-z only)
            uint8_t c = r.bl();
            setDxAx(r, (c >= 'a' && c <= 'z') ? uint32_t(c - 32) : c);
            return;
        }
        case 0xBA: {  // the unsigned number CX:BX as text at ES:DI; AX its length
            std::string s = std::to_string(cxbx(r));
            mem.write(es_di(), s.c_str(), s.size() + 1);
            setDxAx(r, uint32_t(s.size()));
            return;
        }
        case 0xBB: {  // delete the file named at DS:SI; AX 0 or the DOS error
            vpc::Regs q;
            q.setAh(vpc::dos::fn::kDelete);
            q.ds = r.ds;
            q.dx = r.si;
            m_.interrupt(0x21, q);
            setDxAx(r, q.carry() ? q.ax : 0);
            return;
        }
        case 0xBF:  // CX:BX * SI:DI
            setDxAx(r, cxbx(r) * sidi(r));
            return;
        case 0xC0:    // CX:BX / SI:DI, signed
        case 0xC1: {  // CX:BX mod SI:DI, signed
            int32_t a = int32_t(cxbx(r)), b = int32_t(sidi(r));
            if (b == 0 || (a == INT32_MIN && b == -1)) {
                r.setCarry(true);
                setDxAx(r, 0);
                return;
            }
            r.setCarry(false);
            setDxAx(r, uint32_t(n == 0xC0 ? a / b : a % b));
            return;
        }
        case 0xC2:  // CX:BX shifted left by SI
            setDxAx(r, r.si >= 32 ? 0 : cxbx(r) << r.si);
            return;
        case 0xC3: {  // CX:BX shifted right by SI, sign kept
            int32_t a = int32_t(cxbx(r));
            setDxAx(r, uint32_t(r.si >= 32 ? (a < 0 ? -1 : 0) : a >> r.si));
            return;
        }
        default:
            throw RunTimeError(err::BadServiceNumber, "runtime function " + hexNumber(n));
    }
}

}  // namespace bind
