// The runtime's error numbers and their texts: one table for the errors
// that stop the program (run-time errors of calls, subscripts, memory)
// and for the error codes that data-file and other operations leave.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bind {

namespace err {
inline constexpr int Ok = 0;
inline constexpr int NoSuchFile = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int TooManyFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int InsufficientMemory = 8;
inline constexpr int SubscriptOutOfRange = 21;
inline constexpr int WrongParameterCount = 22;
inline constexpr int ParameterNotPassed = 25;
inline constexpr int WriteFault = 29;         // a device or disk refused data (a failed printer job)
inline constexpr int RecordNotAvailable = 30;
inline constexpr int ReadFault = 31;          // a disk or device could not be read
inline constexpr int FileAlreadyOpen = 32;
inline constexpr int RecordNotFound = 35;
inline constexpr int FileNotOpen = 37;
inline constexpr int DuplicateKey = 40;
inline constexpr int InvalidRecord = 41;
inline constexpr int KeysMustBeRebuilt = 46;
inline constexpr int InvalidFileFormat = 47;
inline constexpr int DiskFull = 48;
inline constexpr int ParameterTypeMismatch = 57;
inline constexpr int ParameterExpected = 61;
inline constexpr int NoRoutine = 62;         // a listed routine that has no code in this build
inline constexpr int BadServiceNumber = 63;  // a module asked the service entry for an unknown number
inline constexpr int EndOfFile = 33;
inline constexpr int ModuleStartFailed = 999;
}  // namespace err

// The text of error `code`, or "Error N" for a number the table lacks.
std::string errorText(int code);

// A run-time error: the program stops with the runtime's error report,
// which shows the code, its text and the detail.
class RunTimeError : public std::runtime_error {
public:
    RunTimeError(int code, std::string detail = {});
    int code() const { return code_; }
    const std::string& detail() const { return detail_; }

private:
    int code_;
    std::string detail_;
};

}  // namespace bind
