// Errors of the virtual PC itself (not of the program running on it).
#pragma once

#include <stdexcept>
#include <string>

namespace vpc {

// A condition no real PC would survive either, such as a call to an
// address where no code is: the machine stops with this message.
class PlatformFault : public std::runtime_error {
public:
    explicit PlatformFault(const std::string& what) : std::runtime_error(what) {}
};

// The program ended (INT 21h 4Ch, or the frontend ran out of input):
// unwinds to the application's top level, which reports `code`.
struct MachineExit {
    int code = 0;
};

}  // namespace vpc
