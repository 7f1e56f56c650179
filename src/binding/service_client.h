// A module's typed client of the runtime's service entry: the calls a
// module makes through the far address its header holds, as functions.
// It speaks the entry's register protocol (service_entry.h), exactly as
// a module built against the runtime would.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "binding/views.h"
#include "platform/core/machine.h"

namespace bind {

class ServiceClient {
public:
    ServiceClient(vpc::Machine& m, vpc::FarPtr entry) : m_(m), entry_(entry) {}

    // ---- runtime variables ----
    // The address of runtime variable n.
    vpc::FarPtr variable(uint8_t n) const;
    Short errorCode() const;
    StrRef messageText() const;
    // The segment of the text screen memory the runtime writes to.
    uint16_t textSegment() const;
    // Reports a failed start: the code, and the text NUL-terminated in
    // the runtime's message buffer (cut to fit).
    void setError(int code, std::string_view text) const;

    // ---- runtime functions ----
    // Copies `n` bytes forwards (9Fh); moves them, overlapping ranges
    // allowed (A4h); fills `n` bytes (A2h).
    void copy(vpc::FarPtr to, vpc::FarPtr from, uint16_t n) const;
    void move(vpc::FarPtr to, vpc::FarPtr from, uint16_t n) const;
    void fill(vpc::FarPtr to, uint8_t value, uint16_t n) const;
    // A block of at least `bytes` (its segment), none when DOS has no room;
    // freeing it; the largest block DOS could give.
    std::optional<uint16_t> allocate(uint32_t bytes) const;
    void free(uint16_t segment) const;
    uint32_t largestFree() const;

private:
    // Calls function `n` with `r`; DX:AX of the answer.
    uint32_t function(uint8_t n, vpc::Regs& r) const;
    // A copy-like function: DS:SI to ES:DI, CX bytes.
    void transfer(uint8_t number, vpc::FarPtr to, vpc::FarPtr from, uint16_t n) const;

    vpc::Machine& m_;
    vpc::FarPtr entry_;
};

}  // namespace bind
