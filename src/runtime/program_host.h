// The one place that owns what a program run needs around the program:
// the binder with the program image, the runtime, the help viewer, and
// the wiring between them and the virtual PC.  The application's program
// path and the test fixture both run their program through it.
//
//     rt::ProgramHost host(pc);
//     host.build(table, code, bind::layoutOf<Globals>());
//     auto g = host.globals<Globals>();
//     rt::RunResult r = host.run("EDITDEM");
//
// Names go through DOS as the program's own calls would: data files are
// found where DOS resolves their names, and help files are read through
// INT 21h (open, read, close), so the program's DOS hooks see them.  The
// run-time error last shown stays for the caller to report.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "binding/binder.h"
#include "binding/code.h"
#include "platform/pc/pc.h"
#include "runtime/help_viewer.h"
#include "runtime/runtime.h"

namespace rt {

class ProgramHost {
public:
    explicit ProgramHost(vpc::Pc& pc);
    ProgramHost(const ProgramHost&) = delete;
    ProgramHost& operator=(const ProgramHost&) = delete;

    vpc::Pc& pc() { return pc_; }
    bind::Binder& binder() { return binder_; }
    Runtime& runtime() { return rt_; }
    HelpViewer& help() { return help_; }

    // Builds the program image from the table and the program's code,
    // with `globals` laid out after the table.  Throws bind::ImageError
    // for code that does not fit the table.
    void build(const bind::Table& table, const bind::Code& code, bind::LayoutRef globals);
    template <class G>
    G globals() const {
        return binder_.globalsAs<G>();
    }

    // Runs the program from its main routine until it ends, whichever way.
    RunResult run(std::string_view mainRoutine);
    // The run-time error last shown, as one line; empty when none was.
    const std::string& lastError() const { return rt_.lastError(); }

    // A file's bytes, read through INT 21h; none when DOS cannot open it
    // or it is larger than kMaxFile.
    std::optional<std::string> readFile(std::string_view dosName);
    static constexpr size_t kMaxFile = 1 << 20;

private:
    vpc::Pc& pc_;
    bind::Binder binder_;
    Runtime rt_;
    HelpViewer help_;
};

}  // namespace rt
