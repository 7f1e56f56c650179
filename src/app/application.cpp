// The application: command line, frontend, virtual PC, and the program
// run on it, with the exit status each way out gives (docs/settings.md).
#include "app/application.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "app/command_line.h"
#include "app/edit_target.h"
#include "app/keytest.h"
#include "app/window_loader.h"
#include "framework/example/example_list.h"
#include "frontend/headless/headless_frontend.h"
#include "frontend/headless/script_file.h"
#include "frontend/terminal/terminal_frontend.h"
#include "platform/core/fault.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"
#include "shell/program.h"

namespace app {

namespace {

// Turns the command line into one run of a program on a virtual PC and returns the exit status.
// run() parses the arguments, adds the current directory and text encoding to the settings, and
// hands them to one of three frontend routines. Each builds a Pc on its frontend and calls
// runProgram(), which picks what runs. StartRefused and ProgramStopped are thrown there. The
// terminal and window routines turn both into a message and a status; the headless one catches
// only StartRefused and leaves the rest to its frontend.
constexpr int kUsageStatus = 2;
constexpr int kStartFailed = 1;
constexpr int kRunTimeError = 3;

// The user ended the program at a run-time error: reported as the
// program stopping on an error (exit status 3).
struct ProgramStopped : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The program would not start on what it was given (the file to edit is
// too large): the sentence is printed once the terminal is back (exit
// status 1).
struct StartRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What runs on the PC: the key test or the example list when asked for,
// else the program from its main procedure, on the file to edit if one
// was named.
int runProgram(vpc::Pc& pc, const Options& o) {
    if (o.keytest) return runKeytest(pc.machine());
    if (o.exampleList) {
        framework::example::ExampleProgram example(pc, "");
        rt::RunResult r = example.run();
        if (r.runTimeError) throw ProgramStopped(r.message);
        return r.exitCode;
    }
    shell::ProgramOptions po;
    po.keepBackup = o.backup;
    if (o.editFile) {
        // A relative name is resolved against startDir, which run() must have filled in before. A
        // string in the result is the reason for refusing.
        auto target = editTargetFor(*o.editFile, o.settings.startDir);
        if (const auto* why = std::get_if<std::string>(&target)) throw StartRefused(*why);
        const EditTarget& t = std::get<EditTarget>(target);
        // Program is built from po, so the folder has to be mounted and the name stored before
        // that.
        po.editFile = pc.dos().names().mountFile(t.folder, t.name);
    }
    shell::Program program(pc, po);
    // The name lives in the program object's globals: it can be set only once the object exists,
    // and before run() uses it.
    if (o.clipFile) program.globals().EDITOR.CLIPNAME = *o.clipFile;
    rt::RunResult r = program.run();
    if (r.runTimeError) throw ProgramStopped(r.message);
    if (!program.refusal().empty()) throw StartRefused(*o.editFile + " is " + program.refusal());
    return r.exitCode;
}

std::string currentDirectory() {
    std::vector<char> buf(4096);
    // The buffer holds a path of up to 4095 bytes and its terminator. When getcwd fails, "."
    // stands for the directory.
    if (getcwd(buf.data(), buf.size())) return buf.data();
    return ".";
}

int runHeadless(const Options& o, const std::string& path) {
    headless::ScriptFile file = headless::readScriptFile(path);
    if (!file.error.empty()) {
        std::fprintf(stderr, "editdem: cannot read the script %s: %s\n", path.c_str(), file.error.c_str());
        return headless::kScriptError;
    }
    headless::ParseResult parsed = headless::parseScript(file.text);
    if (!parsed.errors.empty()) {
        // All the errors are listed, not just the first, and no PC is built for a script that does
        // not parse.
        for (const headless::ScriptError& e : parsed.errors)
            std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), e.line, e.message.c_str());
        return headless::kScriptError;
    }

    headless::HeadlessOptions ho;
    ho.start = o.clock.value_or(headless::kDefaultStart);
    ho.scriptName = path;
    headless::HeadlessFrontend fe(std::move(parsed.script), ho, std::cout, std::cerr);
    // Declared outside the first callback so that the second can reach it, and after fe so that it
    // is destroyed before the frontend it uses.
    std::unique_ptr<vpc::Pc> pc;
    std::string refused;
    int status = fe.run(
        [&] {
            pc = std::make_unique<vpc::Pc>(fe, o.settings);
            // Caught inside the callback, so a refusal never passes through fe.run(). The sentence
            // waits in refused until the run is over.
            try {
                return runProgram(*pc, o);
            } catch (const StartRefused& e) {
                refused = e.what();
                return kStartFailed;
            }
        },
        [&] {
            // The pointer is null until the first callback has built the PC.
            if (pc) pc->machine().present();
        });
    // Puts the screens out before the message on standard error, which keeps their order when both
    // streams go to one place.
    std::cout.flush();
    if (!refused.empty()) {
        std::fprintf(stderr, "editdem: %s\n", refused.c_str());
        return kStartFailed;
    }
    return status;
}

int runTerminal(const Options& o) {
    terminal::TerminalOptions to = terminal::TerminalOptions::fromEnvironment();
    to.mouse = o.settings.mouse;
    auto opened = terminal::TerminalFrontend::open(to);
    if (const auto* why = std::get_if<std::string>(&opened)) {
        std::fprintf(stderr, "%s\n", why->c_str());   // a whole sentence that names editdem
        return kStartFailed;
    }
    auto fe = std::move(std::get<std::unique_ptr<terminal::TerminalFrontend>>(opened));
    int code = 0;
    std::string fault, refused;
    // The handlers only record what happened. Pc is local to this block, so it is gone before
    // restore(). StartRefused must come before std::exception, its base, or a refusal would count
    // as a run-time error.
    try {
        vpc::Pc pc(*fe, o.settings);
        code = runProgram(pc, o);
    } catch (const vpc::MachineExit& e) {
        code = e.code;
    } catch (const StartRefused& e) {
        refused = e.what();
    } catch (const std::exception& e) {
        fault = e.what();
    }
    fe->restore();   // gives the terminal back before anything is printed
    if (!refused.empty()) {
        std::fprintf(stderr, "editdem: %s\n", refused.c_str());
        return kStartFailed;
    }
    if (!fault.empty()) {
        std::fprintf(stderr, "editdem: the program stopped on an error: %s\n", fault.c_str());
        return kRunTimeError;
    }
    return code;
}

int runWindow(const Options& o) {
    window::WindowOptions wo;
    wo.mouse = o.settings.mouse;
    auto opened = openWindow(wo);
    if (const auto* why = std::get_if<std::string>(&opened)) {
        std::fprintf(stderr, "%s\n", why->c_str());   // a whole sentence that names editdem
        return kStartFailed;
    }
    auto fe = std::move(std::get<std::unique_ptr<vpc::Frontend>>(opened));
    // The same ways out as in runTerminal(), but there is no terminal to give back, so the
    // handlers print at once.
    try {
        vpc::Pc pc(*fe, o.settings);
        return runProgram(pc, o);
    } catch (const vpc::MachineExit& e) {
        return e.code;
    } catch (const StartRefused& e) {
        std::fprintf(stderr, "editdem: %s\n", e.what());
        return kStartFailed;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "editdem: the program stopped on an error: %s\n", e.what());
        return kRunTimeError;
    }
}

}  // namespace

int run(int argc, char** argv) {
    // Skips the program name: argc 3 gives two strings, and argc 0 gives an empty list instead of
    // a range that starts past its end.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    auto parsed = parseCommandLine(args);
    if (const auto* err = std::get_if<UsageError>(&parsed)) {
        std::fprintf(stderr, "editdem: %s\n\n%s", err->message.c_str(), usageText().c_str());
        return kUsageStatus;
    }
    Options o = std::get<Options>(parsed);
    if (o.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("editdem %s\n", kVersion);
        return 0;
    }
    o.settings.startDir = currentDirectory();
    // --encoding wins over the locale. getenv() returns null for an unset variable, which
    // encodingFromLocale() skips.
    o.settings.textEncoding =
        o.encoding.value_or(encodingFromLocale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG")));
    if (o.headlessScript) return runHeadless(o, *o.headlessScript);
    if (o.window) return runWindow(o);
    return runTerminal(o);
}

}  // namespace app
