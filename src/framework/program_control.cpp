// Program control: BAILOUT, the emergency exit's target, and QVRUN with
// QVCALL and QVCHAIN, which run a menu item's command.  A command is a
// pseudo-command that types keys ("_WORKTAG.COM", "_7178.COM",
// "_CANCEL.COM"), a "$word." that names the item in HOTNAME, or one of
// the host programs the program lists, run directly from its fixed
// argument list with the mouse library and the floating pointer shut
// down around it.  No command text ever reaches a shell.
#include <cctype>

#include "framework/framework_core.h"
#include "runtime/program_runner.h"
#include "runtime/strings.h"

namespace framework {

namespace {

using bind::Activation;
using bind::Kind;

enum class RunMode { Run = 0, KeepInterApp = 1, Chain = 2 };

constexpr uint16_t kEnterWord = 0x1C0D;

class ProgramControl {
public:
    explicit ProgramControl(std::shared_ptr<Framework> fw) : fw_(std::move(fw)) {}

    void run(const std::string& command, bool noWindow, RunMode mode);

private:
    void pseudoCommand(const std::string& command);
    void realProgram(const std::string& command, bool noWindow, RunMode mode);
    void stopLibraries();
    void startLibraries();

    std::shared_ptr<Framework> fw_;
    std::optional<rt::ScreenId> loading_;
};

// The word of "_word.ext" or "$word.ext": what lies between the first
// character and the first ".".
std::string wordOf(const std::string& command) {
    const size_t dot = command.find('.', 1);
    return command.substr(1, dot == std::string::npos ? std::string::npos : dot - 1);
}

bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The command after its "_" names a key of the program's key-name table,
// looked up as the library looks it up.
bool namesKey(const vpc::Memory& m, const GlobalViews& g, const std::string& command) {
    if (!g.keyNames) return false;
    const bind::VarRef table = g.keyNames->ref();
    return mouse::lookupKeyName(m, mouse::KeyNameTable{table.addr, table.size}, command.substr(1)).has_value();
}

void ProgramControl::pseudoCommand(const std::string& command) {
    GlobalViews g = fw_->g();
    Library& lib = fw_->lib();
    const std::string word = rt::upper(wordOf(command));
    if (rt::upper(command.substr(1)) == "WORKTAG.COM") {
        g.own.WORKTAGWORD = g.mouse.HOTWORD.str();
        lib.keyStuff(kEnterWord);
    } else if (allDigits(word)) {
        // A keystroke word; anything past 16 bits names no key.
        if (word.size() <= 5 && std::stol(word) <= 0xFFFF) lib.keyStuff(int16_t(uint16_t(std::stol(word))));
        else lib.chirp();
    } else if (namesKey(fw_->rt().memory(), g, command)) {
        lib.keyStuff2(command);
    } else {
        lib.exec(word);
    }
}

void ProgramControl::stopLibraries() {
    GlobalViews g = fw_->g();
    fw_->lib().mouseExit2();
    if (g.zulWanted && *g.zulWanted != 0) fw_->lib().zulMouseOff();
    if (fw_->context().mouseReset) fw_->context().mouseReset();
}

void ProgramControl::startLibraries() {
    GlobalViews g = fw_->g();
    if (fw_->context().mouseReset) fw_->context().mouseReset();
    if (g.zulWanted && *g.zulWanted != 0 && g.zulGlyphs)
        g.mouse.TALLROWS = uint8_t(fw_->lib().zulMouseOn(*g.zulGlyphs));
    if (g.own.SHAREFILES != 0) fw_->lib().gOpenFiles();
}

void ProgramControl::realProgram(const std::string& command, bool noWindow, RunMode mode) {
    rt::Runtime& rt = fw_->rt();
    const std::string name = rt::upper(command.substr(0, command.find(' ')));
    const auto listed = fw_->context().programs.find(name);
    if (listed == fw_->context().programs.end()) {
        rt.stop("Can't Run " + command);
        return;
    }
    if (!noWindow) {
        rt::ScreenDecl d;
        d.row = 12, d.col = 35, d.height = 3, d.width = 11, d.attr = 0x70;
        d.boxes = {{1, 1, 3, 11, rt::FrameStyle::Single, {}}};
        d.texts = {{2, 2, " Loading ", {}}};
        fw_->stack().open(fw_->declareOnce(loading_, d));   // gone once QVRUN returns
    }
    stopLibraries();
    const std::vector<std::string>& argv = listed->second;
    rt::ProgramOutcome outcome;
    if (mode == RunMode::Chain) {
        outcome = rt::chainProgram(rt.machine(), fw_->binder(), argv);
        if (outcome.endProgram) rt.endProgram(0);
    } else {
        outcome = rt::runProgram(rt.machine(), fw_->binder(), argv,
                                 rt::RunOptions{mode == RunMode::KeepInterApp});
    }
    startLibraries();
}

void ProgramControl::run(const std::string& text, bool noWindow, RunMode mode) {
    const std::string command = rt::clip(rt::leftJustify(text));
    if (command.empty()) return;
    if (command[0] == '_') {
        pseudoCommand(command);
    } else if (command[0] == '$') {
        GlobalViews g = fw_->g();
        g.mouse.HOTNAME = rt::upper(wordOf(command));
        g.mouse.HOTWORD = g.mouse.HOTNAME.str();
    } else {
        realProgram(command, noWindow, mode);
    }
}

}  // namespace

void registerProgramControl(bind::Code& code, const std::shared_ptr<Framework>& fw) {
    auto control = std::make_shared<ProgramControl>(fw);
    code.procedure("BAILOUT", {}, [](Activation&) {});
    auto flag = [](const Activation& a, int i) { return a.passed(i) && a.shortInt(i) != 0; };
    code.procedure("QVRUN", {bind::byValue(Kind::String, 128), bind::byValue(Kind::Short), bind::byValue(Kind::Short)},
                   [control, flag](Activation& a) {
                       const int mode = a.passed(3) ? int(a.shortInt(3)) : 0;
                       control->run(a.str(1).str(), flag(a, 2), mode == 1 ? RunMode::KeepInterApp
                                                                : mode == 2 ? RunMode::Chain
                                                                            : RunMode::Run);
                   });
    code.procedure("QVCALL", {bind::byValue(Kind::String, 128), bind::byValue(Kind::Short)},
                   [control, flag](Activation& a) { control->run(a.str(1).str(), flag(a, 2), RunMode::KeepInterApp); });
    code.procedure("QVCHAIN", {bind::byValue(Kind::String, 128), bind::byValue(Kind::Short)},
                   [control, flag](Activation& a) { control->run(a.str(1).str(), flag(a, 2), RunMode::Chain); });
}

}  // namespace framework
