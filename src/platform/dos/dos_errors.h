// DOS error numbers, the one table of them, and the result type the DOS
// pieces return.  INT 21h hands an error back in AX with the carry flag
// set; the C++ callers (the runtime) get the same numbers as values.
#pragma once

#include <cstdint>
#include <utility>

namespace vpc {

// The numbers DOS itself uses, so that a program reading AX after a
// carry return sees what it would see on a PC.
enum class DosError : uint16_t {
    None = 0x00,
    InvalidFunction = 0x01,
    FileNotFound = 0x02,
    PathNotFound = 0x03,
    TooManyOpenFiles = 0x04,
    AccessDenied = 0x05,
    InvalidHandle = 0x06,
    ArenaDamaged = 0x07,          // memory control blocks destroyed
    InsufficientMemory = 0x08,
    InvalidBlock = 0x09,          // invalid memory block address
    InvalidAccessCode = 0x0C,
    InvalidDrive = 0x0F,
    NotSameDevice = 0x11,
    NoMoreFiles = 0x12,
    WriteFault = 0x1D,
    ReadFault = 0x1E,
    FileExists = 0x50,
};

// The message DOS gives for `e` ("file not found"), for traces and for
// the runtime's error texts.
const char* dosErrorName(DosError e);

inline uint16_t code(DosError e) { return uint16_t(e); }

// A value or the DOS error that prevented it.
template <typename T>
class DosResult {
public:
    DosResult(T value) : value_(std::move(value)) {}   // NOLINT: implicit on purpose
    DosResult(DosError error) : error_(error) {}       // NOLINT
    bool ok() const { return error_ == DosError::None; }
    DosError error() const { return error_; }
    // Only meaningful when ok().
    const T& value() const { return value_; }
    T& value() { return value_; }
    const T& operator*() const { return value_; }
    const T* operator->() const { return &value_; }

private:
    T value_{};
    DosError error_ = DosError::None;
};

}  // namespace vpc
