// The program: its procedure table, the code every part of it registers,
// and its globals, built into one image on a virtual PC and run from its
// main procedure EDITDEM.
//
// Each part of the program (shell, editor, spell, mouse, winclip,
// framework) registers its own routines in its own folder with a
// function of the form
//
//     void registerCode(bind::Code& code, Program& program);
//
// which the constructor calls in turn; building the image checks every
// registration against the table (procedure_table.cpp).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/pc/pc.h"
#include "runtime/program_host.h"
#include "shell/program_globals.h"

namespace shell {

class Shell;

// What the program is asked for besides its demo.
struct ProgramOptions {
    // The DOS name of a text file to edit full-screen instead of showing
    // the demo menu (edit_file.h); empty: the demo.
    std::string editFile;
    // Files the editor replaces keep their previous version as NAME~.
    bool keepBackup = false;
};

class Program {
public:
    static constexpr const char* kMain = "EDITDEM";

    // Builds the image; throws bind::ImageError for code that does not
    // fit the table.
    explicit Program(vpc::Pc& pc, ProgramOptions options = {});

    const ProgramOptions& options() const { return options_; }
    // Why the program ended before it showed anything (the file to edit
    // does not fit), for the command line to print; empty otherwise.
    const std::string& refusal() const { return refusal_; }
    void refuse(std::string why) { refusal_ = std::move(why); }

    rt::ProgramHost& host() { return host_; }
    // The globals, bound once the image is built (not while the parts
    // register their code).
    ProgramGlobals& globals() { return *globals_; }

    // The demo's own procedures (shell.h).
    Shell& shell() { return *shell_; }
    void keepShell(std::shared_ptr<Shell> shell) { shell_ = std::move(shell); }

    // Runs EDITDEM until the program ends, whichever way.
    rt::RunResult run() { return host_.run(kMain); }

private:
    rt::ProgramHost host_;
    ProgramOptions options_;
    std::string refusal_;
    std::optional<ProgramGlobals> globals_;
    std::shared_ptr<Shell> shell_;
};

}  // namespace shell
