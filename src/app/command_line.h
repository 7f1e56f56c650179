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
    // The text file to edit instead of showing the demo menu.
    std::optional<std::string> editFile;
    // Replaced files keep their previous version as FILE~.
    bool backup = false;
    // The text files' encoding as the command line asks; unset: from the
    // locale (encodingFromLocale).
    std::optional<vpc::TextEncoding> encoding;
    // The DOS name of the editor's clip file; unset: the program's own,
    // C:\QVECLIP (drive C is the data directory).
    std::optional<std::string> clipFile;
    vpc::Settings settings;
};

// The text encoding a locale implies: UTF-8 when the first of LC_ALL,
// LC_CTYPE and LANG that is set and not empty names UTF-8 ("en_US.UTF-8",
// "C.utf8"), else code page 437.  Null pointers are unset variables.
vpc::TextEncoding encodingFromLocale(const char* lcAll, const char* lcCtype, const char* lang);

struct UsageError {
    std::string message;
};

// Parses the arguments after the program name.  Options take their value
// as the next argument or after '=' (--ems 16, --ems=16); one argument
// that is no option names the file to edit ("--" ends the options, so a
// file may begin with "-").
std::variant<Options, UsageError> parseCommandLine(const std::vector<std::string>& args);

// The usage text printed by --help and after a usage error.
std::string usageText();

}  // namespace app
