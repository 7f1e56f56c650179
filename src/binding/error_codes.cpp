// Texts of the runtime's error numbers; see error_codes.h.
#include "binding/error_codes.h"

namespace bind {

namespace {

// Turns error numbers into text and builds the message that RunTimeError carries. The constructor
// calls message(), which calls errorText(), which scans kErrors from the top for the number. The
// scan does not rely on sorted entries, but a code entered twice would only yield its first text.
struct ErrorEntry {
    int code;
    std::string_view text;
};

constexpr ErrorEntry kErrors[] = {
    {err::Ok, "No error"},
    {err::NoSuchFile, "File Not Found"},
    {err::PathNotFound, "Path Not Found"},
    {err::TooManyFiles, "Too Many Open Files"},
    {err::AccessDenied, "Access Denied"},
    {err::InsufficientMemory, "Insufficient Memory"},
    {err::SubscriptOutOfRange, "Subscript Out Of Range"},
    {err::WrongParameterCount, "Incorrect Number Of Parameters"},
    {err::ParameterNotPassed, "Parameter Not Passed"},
    {err::WriteFault, "Write Fault"},
    {err::RecordNotAvailable, "Record Not Available"},
    {err::ReadFault, "Read Fault"},
    {err::FileAlreadyOpen, "File Already Open"},
    {err::EndOfFile, "End Of File"},
    {err::RecordNotFound, "Record Not Found"},
    {err::FileNotOpen, "File Not Open"},
    {err::DuplicateKey, "Creates Duplicate Key"},
    {err::InvalidRecord, "Invalid Record Declaration"},
    {err::KeysMustBeRebuilt, "Keys Must Be Rebuilt"},
    {err::InvalidFileFormat, "Invalid Data File"},
    {err::DiskFull, "Disk Full"},
    {err::ParameterTypeMismatch, "Parameter Type Mismatch"},
    {err::ParameterExpected, "Parameter Expected"},
    {err::NoRoutine, "Routine Not In This Program"},
    {err::BadServiceNumber, "Bad Runtime Service Number"},
    {err::ModuleStartFailed, "Module Start Failed"},
};

// Code 62 with detail KEEP gives "Error 62: Routine Not In This Program (KEEP)"; an empty detail
// drops the parentheses.
std::string message(int code, const std::string& detail) {
    std::string m = "Error " + std::to_string(code) + ": " + errorText(code);
    if (!detail.empty()) m += " (" + detail + ")";
    return m;
}

}  // namespace

std::string errorText(int code) {
    for (const ErrorEntry& e : kErrors)
        if (e.code == code) return std::string(e.text);
    return "Error " + std::to_string(code);
}

// The base class is initialised before the members, so message() reads detail while it is still
// whole; only afterwards is it moved into detail_.
RunTimeError::RunTimeError(int code, std::string detail)
    : std::runtime_error(message(code, detail)), code_(code), detail_(std::move(detail)) {}

}  // namespace bind
