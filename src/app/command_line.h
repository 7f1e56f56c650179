// The application's command line: options to settings of the virtual PC
// and to what to run.  docs/settings.md lists every option and default.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/frontend_interface.h"
#include "platform/settings.h"

namespace app {

inline constexpr const char* kVersion = "0.1";

struct Options {
    bool help = false;
    bool version = false;
    bool keytest = false;
    bool exampleList = false;                    // the framework's example list screen
    bool window = false;                         // show the PC in a desktop window
    std::optional<std::string> headlessScript;   // run headless on this script
    // The DOS-box services of INT 2Fh as the command line asks; unset: the
    // frontend's default (there in a terminal, not in the window).
    std::optional<bool> hostServices;
    std::optional<vpc::CivilTime> clock;         // start of virtual time (headless only)
    // The DOS name of the editor's clip file; unset: the program's own,
    // C:\QVECLIP (drive C is the data directory).
    std::optional<std::string> clipFile;
    vpc::Settings settings;
};

struct UsageError {
    std::string message;
};

// Parses the arguments after the program name.  Options take their value
// as the next argument or after '=' (--ems 16, --ems=16).
std::variant<Options, UsageError> parseCommandLine(const std::vector<std::string>& args);

// The usage text printed by --help and after a usage error.
std::string usageText();

}  // namespace app
