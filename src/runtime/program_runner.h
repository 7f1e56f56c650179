// Running another program and coming back, or chaining to it.
//
// The program is a host program named by its own fixed argument list
// (argv[0] looked up on PATH), started directly and never through a
// shell, so no text can change what runs beyond the arguments the caller
// put there.  It gets the terminal: the frontend is suspended (the
// terminal given back in its normal state), the program inherits
// standard input, output and error, and the machine waits for it for as
// long as it runs (a person is using it), then resumes the frontend.
// While it runs, Ctrl-C and Ctrl-\ reach only that program.
//
// Chaining runs the program the same way and then asks the caller to
// end this program (the runtime's program control does the ending, with
// the exit procedure), as a DOS program replaced by another would.
//
// Both leave the outcome's error code, with its text, in the runtime's
// one error state (the binder's error code and message text).
#pragma once

#include <string>
#include <vector>

#include "platform/core/machine.h"

namespace bind {
class Binder;
}

namespace rt {

struct RunOptions {
    // Save the BIOS inter-application area (0040:00F0, 16 bytes), clear
    // it to zeros for the run and put it back afterwards.
    bool keepInterApp = false;
};

struct ProgramOutcome {
    int error = 0;            // the runtime's error code: 0 when the program ran
    int exitStatus = -1;      // its exit status; 128 + the signal that ended it
    bool endProgram = false;  // chained: the caller ends this program now

    bool ran() const { return error == 0; }
};

ProgramOutcome runProgram(vpc::Machine& machine, bind::Binder& errors, const std::vector<std::string>& argv,
                          RunOptions options = {});
// A program that could not be started does not end this one.
ProgramOutcome chainProgram(vpc::Machine& machine, bind::Binder& errors, const std::vector<std::string>& argv);

}  // namespace rt
