// The runtime's service entry for extension modules: a far entry point
// whose address every module header holds.
//
// AH = FFh, AL = n returns in ES:DI the address of runtime variable n;
// AH = 0, AL = n calls runtime function n.  Both are tables: a variable
// is a place in the runtime's variable block, a function one member that
// takes its arguments in registers (inputs in BX, CX, SI, DI, DS, ES and
// DX where a far pointer needs it) and answers in DX:AX.  A number
// outside the tables stops with run-time error 63 naming it; when the
// user goes on, a variable is the neutral area and a function answers 0
// with carry set.  docs/binding.md lists every entry.
#pragma once

#include <cstdint>
#include <string_view>

#include "binding/far_heap.h"
#include "binding/space.h"
#include "binding/variable.h"
#include "platform/core/machine.h"

namespace bind {

class ServiceEntry {
public:
    static constexpr unsigned kVariableCount = 0x5D;
    static constexpr unsigned kFunctionCount = 0xC8;
    static constexpr uint8_t kErrorCode = 0x1D;     // 16-bit; 0 clears it
    static constexpr uint8_t kTextSegment = 0x3D;   // the text screen's segment, as the video mode has it
    static constexpr uint8_t kMessageText = 0x5A;   // 256 bytes
    static constexpr uint16_t kMessageTextSize = 256;

    ServiceEntry(vpc::Machine& m, FarHeap& heap, const Space& space) : m_(m), heap_(heap), space_(space) {}

    // Takes the runtime's variable block from DOS and defines the entry
    // (once; throws RunTimeError 8 when DOS has no room).
    void install();
    vpc::FarPtr address() const { return entry_; }

    VarRef errorCode() const { return VarRef::shortInt(vars_ + kErrorCodeAt); }
    VarRef messageText() const { return VarRef::string(vars_ + kMessageAt, kMessageTextSize); }
    // Leaves an error code and its text; without a text, a code other
    // than 0 gets the one errorText() gives it.
    void setError(int code, std::string_view text = {});

private:
    static constexpr uint16_t kErrorCodeAt = 0;
    static constexpr uint16_t kTextSegmentAt = 2;
    static constexpr uint16_t kMessageAt = 4;

    struct Variable {
        uint8_t number;
        uint16_t at;              // in the variable block
        bool followsVideoMode;    // rewritten from the BIOS video mode when asked for
    };
    struct Function {
        uint8_t number;
        void (ServiceEntry::*run)(vpc::Regs&);
    };
    static const Variable kVariables[];
    static const Function kFunctions[];

    void call(vpc::Regs& r);
    void variable(vpc::Regs& r);
    void function(vpc::Regs& r);

    // The functions, by what they do.
    void pointerPlusBytes(vpc::Regs& r);      // 02h
    void normalise(vpc::Regs& r);             // 2Ch
    void distance(vpc::Regs& r);              // 54h
    void allocate(vpc::Regs& r);              // 1Eh, 73h
    void release(vpc::Regs& r);               // 37h
    void largestFree(vpc::Regs& r);           // 3Bh, 3Eh
    void resize(vpc::Regs& r);                // 57h
    void copy(vpc::Regs& r);                  // 9Fh
    void fill(vpc::Regs& r);                  // A2h
    void move(vpc::Regs& r);                  // A4h
    void append(vpc::Regs& r);                // AEh
    void compare(vpc::Regs& r);               // B0h
    void copyString(vpc::Regs& r);            // B1h
    void length(vpc::Regs& r);                // B3h
    void upperCase(vpc::Regs& r);             // B9h
    void unsignedText(vpc::Regs& r);          // BAh
    void deleteFile(vpc::Regs& r);            // BBh
    void multiply(vpc::Regs& r);              // BFh
    void divide(vpc::Regs& r);                // C0h
    void remainder(vpc::Regs& r);             // C1h
    void shiftLeft(vpc::Regs& r);             // C2h
    void shiftRight(vpc::Regs& r);            // C3h

    vpc::Machine& m_;
    FarHeap& heap_;
    const Space& space_;
    uint32_t vars_ = 0;
    vpc::FarPtr entry_;
};

}  // namespace bind
