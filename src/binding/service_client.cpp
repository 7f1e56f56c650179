// A module's client of the service entry; see service_client.h.
#include "binding/service_client.h"

#include <algorithm>

#include "binding/service_entry.h"

namespace bind {

// Each call puts a selector in AX, far-calls the entry and reads the answer from the same register
// set: AH = FFh gives a variable's address in ES:DI, AH = 0 a function's result in DX:AX. No
// variable address is kept here, so every access to the error code, message or text segment asks
// the entry again.
vpc::FarPtr ServiceClient::variable(uint8_t n) const {
    vpc::Regs r;
    r.setAh(0xFF);
    r.setAl(n);
    m_.callFar(entry_, r);
    return vpc::FarPtr(r.es, r.di);
}

Short ServiceClient::errorCode() const { return Short(m_.memory(), variable(ServiceEntry::kErrorCode).linear()); }

StrRef ServiceClient::messageText() const {
    return StrRef(m_.memory(), variable(ServiceEntry::kMessageText).linear(), ServiceEntry::kMessageTextSize);
}

uint16_t ServiceClient::textSegment() const { return m_.memory().read16(variable(ServiceEntry::kTextSegment)); }

void ServiceClient::setError(int code, std::string_view text) const {
    errorCode() = int16_t(code);
    // One byte is held back for the NUL: a 300-byte text is cut to 255, filling offsets 0 to 254,
    // and the NUL lands at 255, the buffer's last byte.
    const size_t n = std::min<size_t>(text.size(), ServiceEntry::kMessageTextSize - 1);
    const uint32_t at = variable(ServiceEntry::kMessageText).linear();
    m_.memory().write(at, text.data(), n);
    m_.memory().write8(uint32_t(at + n), 0);
}

// AX is overwritten with the function number, so arguments must already be in the other registers.
uint32_t ServiceClient::function(uint8_t n, vpc::Regs& r) const {
    r.setAh(0);
    r.setAl(n);
    m_.callFar(entry_, r);
    return (uint32_t(r.dx) << 16) | r.ax;
}

void ServiceClient::transfer(uint8_t number, vpc::FarPtr to, vpc::FarPtr from, uint16_t n) const {
    vpc::Regs r;
    r.ds = from.seg;
    r.si = from.off;
    r.es = to.seg;
    r.di = to.off;
    r.cx = n;
    function(number, r);
}

void ServiceClient::copy(vpc::FarPtr to, vpc::FarPtr from, uint16_t n) const { transfer(0x9F, to, from, n); }

void ServiceClient::move(vpc::FarPtr to, vpc::FarPtr from, uint16_t n) const { transfer(0xA4, to, from, n); }

void ServiceClient::fill(vpc::FarPtr to, uint8_t value, uint16_t n) const {
    vpc::Regs r;
    r.es = to.seg;
    r.di = to.off;
    r.cx = n;
    r.bx = value;
    function(0xA2, r);
}

std::optional<uint16_t> ServiceClient::allocate(uint32_t bytes) const {
    vpc::Regs r;
    r.cx = uint16_t(bytes >> 16);
    r.bx = uint16_t(bytes);
    // The segment is DX, the upper half of the answer; 0 there means no block was obtained.
    uint16_t seg = uint16_t(function(0x1E, r) >> 16);
    if (seg == 0) return std::nullopt;
    return seg;
}

void ServiceClient::free(uint16_t segment) const {
    vpc::Regs r;
    r.dx = segment;
    function(0x37, r);
}

uint32_t ServiceClient::largestFree() const {
    vpc::Regs r;
    return function(0x3B, r);
}

}  // namespace bind
