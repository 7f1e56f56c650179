// The application runtime: what every procedure of the program stands
// on.  It owns the text output, the keyboard with its remapping table and
// idle procedure, the program's control flow (calls through the binder,
// transfer, the exit procedure run exactly once, the stop box), the
// runtime's error code and text, and the structure table of the files
// and screens procedures pass; screens, the field loop, help windows and
// data files build on it.
//
// A run-time error shows the stop box where it happens: in a view of the
// program's data (an array subscript, an omitted parameter) or a service,
// the program then goes on at that point with a neutral result on Enter;
// a failed call (wrong arguments, a routine without code) is abandoned
// and its caller gets the empty value of its kind.  Esc ends the program
// through the exit procedure.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "binding/binder.h"
#include "platform/core/machine.h"
#include "runtime/datafile/data_file.h"
#include "runtime/key_input.h"
#include "runtime/screens/screens.h"
#include "runtime/structures.h"
#include "runtime/text_screen.h"

namespace rt {

// Thrown to end the program (stop box Esc, a chain): unwinds every active
// procedure to Runtime::run, which runs the exit procedure.
struct ProgramEnd {
    int code = 0;
    bool runTimeError = false;
    std::string message;   // the run-time error that ended it
};

// Thrown by transfer(): abandons every active procedure; Runtime::run
// then calls the target.
struct TransferRequest {
    uint16_t ref = 0;
};

struct RunResult {
    int exitCode = 0;
    bool runTimeError = false;   // the user ended the program at a run-time error
    std::string message;         // ... this one ("Error 22: ... (detail)")
};

class Runtime {
public:
    static constexpr uint8_t kDefaultColour = 0x07;
    static constexpr size_t kStopMessageWidth = 46;
    static constexpr const char* kStopPrompt = "Press Esc to quit program, Enter to continue";

    Runtime(vpc::Machine& m, bind::Binder& b);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    vpc::Machine& machine() { return m_; }
    vpc::Memory& memory() { return m_.memory(); }
    bind::Binder& binder() { return b_; }
    TextScreen& screen() { return screen_; }
    KeyInput& keys() { return keys_; }
    // Open screens with their fields, and the field loop.
    Screens& screens() { return *screens_; }
    // The files and screens procedures pass as arguments.
    Structures& structures() { return *structures_; }

    // ---- procedures ----
    // Runs the program from `mainRef` until it ends, whichever way; the
    // exit procedure runs exactly once.
    RunResult run(uint16_t mainRef);
    // Calls a procedure or function through the table.
    bind::Value call(uint16_t ref, const std::vector<bind::Arg>& args = {}, bind::Want want = bind::Want::None) {
        return b_.call(ref, args, want);
    }
    // Abandons all active procedures and continues with `ref`.
    [[noreturn]] void transfer(uint16_t ref) { throw TransferRequest{ref}; }
    [[noreturn]] void endProgram(int code = 0) { throw ProgramEnd{code, false, {}}; }
    void setExitProcedure(std::optional<uint16_t> ref) { exitProcedure_ = ref; }
    // The idle procedure (a routine reference) run while a key is awaited.
    void setIdleProcedure(std::optional<uint16_t> ref, int intervalSeconds = 0);

    // ---- the stop box ----
    // Shows `message` (cut to 46 characters) over the fixed prompt; Enter
    // or Ctrl-Enter returns, Esc or Ctrl-Esc ends the program.
    void stop(std::string_view message);
    // The same for a run-time error: its number, text and detail.
    void runTimeError(const bind::RunTimeError& e);
    // The run-time error last shown, as one line ("Error 22: Incorrect
    // Number Of Parameters (1 DEFINED - 2 PASSED)"); empty before one.
    const std::string& lastError() const { return lastError_; }

    // ---- colours and output ----
    uint8_t colour() const { return colour_; }
    void setColour(uint8_t attr) { colour_ = attr; }
    void setColour(int foreground, int background) { colour_ = uint8_t((background & 0x0F) << 4 | (foreground & 0x0F)); }
    void restoreDefaultColour() { colour_ = kDefaultColour; }
    // Shows a value at a row and column in the current colours.
    void show(int row, int col, const bind::Value& v);

    // ---- help ----
    // The help file and the current help window's name; F1 in the field
    // loop or a procedure's request shows that window through the help
    // viewer registered here.
    void setHelpFile(std::string_view name) { helpFile_ = std::string(name); }
    void setHelpWindow(std::string_view name) { helpWindow_ = std::string(name); }
    const std::string& helpFile() const { return helpFile_; }
    const std::string& helpWindow() const { return helpWindow_; }
    void setHelpViewer(std::function<void(Runtime&)> viewer) { helpViewer_ = std::move(viewer); }
    void showHelp() {
        if (helpViewer_) helpViewer_(*this);
    }

    // ---- data files ----
    // What every data file of the program shares: how DOS names become
    // host paths, the hold time-out, opening on demand.  Each operation's
    // result becomes the runtime's error code and text.
    DataFileContext& files() { return files_; }
    void setHoldTimeout(int seconds) { files_.holdTimeoutSeconds = seconds; }

    // ---- the runtime's error code and text (what operations leave) ----
    // The one error state: the binder's service variables 1Dh and 5Ah.
    void setError(int code, std::string_view text = {});
    void clearError() { setError(0); }
    int errorCode() const;
    std::string errorText() const;

private:
    void runExitProcedure();
    int stopBox(const std::string& line1, const std::string& line2);

    vpc::Machine& m_;
    bind::Binder& b_;
    TextScreen screen_;
    KeyInput keys_;
    uint8_t colour_ = kDefaultColour;
    std::unique_ptr<Screens> screens_;
    DataFileContext files_;
    std::optional<uint16_t> exitProcedure_;
    std::string helpFile_, helpWindow_;
    std::function<void(Runtime&)> helpViewer_;
    bool exitRan_ = false;
    std::string lastError_;
    std::unique_ptr<Structures> structures_;
};

}  // namespace rt
