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

}  // namespace vpc
