// The framework's example of a data-entry screen on a data file: a small
// program of its own (its procedure table, globals and code) whose one
// screen lists the names of NAMES.DAT on the framework's browse and
// tagging procedures.  It opens at the first name from a given one,
// offers to add sample records to an empty file, jumps by type-ahead,
// tags with Space or the Tag button, shows the highlighted record's
// related record on Enter, and leaves with Esc or the Exit button.  The
// real mouse library runs under it, so the buttons answer clicks.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/pc/pc.h"
#include "runtime/program_host.h"

namespace framework::example {

struct ExampleGlobals;

class ExampleProgram {
public:
    static constexpr const char* kDataFile = "NAMES.DAT";

    // `startAt`: the name the list opens at (the first one from it).
    ExampleProgram(vpc::Pc& pc, std::string startAt);
    ~ExampleProgram();

    rt::RunResult run() { return host_.run("EXMAIN"); }

private:
    class Screen;

    rt::ProgramHost host_;
    std::string startAt_;
    std::unique_ptr<ExampleGlobals> globals_;
    std::unique_ptr<Screen> screen_;
};

}  // namespace framework::example
