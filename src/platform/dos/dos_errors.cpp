// Messages of the DOS error numbers; see dos_errors.h.  The switch has no
// default, so the compiler reports a number added without its message.
#include "platform/dos/dos_errors.h"

namespace vpc {

const char* dosErrorName(DosError e) {
    switch (e) {
        case DosError::None: return "no error";
        case DosError::InvalidFunction: return "invalid function";
        case DosError::FileNotFound: return "file not found";
        case DosError::PathNotFound: return "path not found";
        case DosError::TooManyOpenFiles: return "too many open files";
        case DosError::AccessDenied: return "access denied";
        case DosError::InvalidHandle: return "invalid handle";
        case DosError::ArenaDamaged: return "memory control blocks destroyed";
        case DosError::InsufficientMemory: return "insufficient memory";
        case DosError::InvalidBlock: return "invalid memory block address";
        case DosError::InvalidAccessCode: return "invalid access code";
        case DosError::InvalidDrive: return "invalid drive";
        case DosError::NotSameDevice: return "not same device";
        case DosError::NoMoreFiles: return "no more files";
        case DosError::WriteFault: return "write fault";
        case DosError::ReadFault: return "read fault";
        case DosError::FileExists: return "file exists";
    }
    return "unknown error";
}

}  // namespace vpc
