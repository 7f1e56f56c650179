// The library in a running program, driven by headless scripts: a screen
// with two buttons, its idle procedure calling MOUSESHOW and CHECKBUTTON
// as the demo's does, and a status line showing the key code the program
// read with HOTNAME.  Clicks, Ctrl keys, F-keys, Alt letters and an Alt
// tap reach the program through the real hooks and the runtime's keyboard.
#include <sstream>

#include "frontend/headless/headless_frontend.h"
#include "frontend/headless/script.h"
#include "ml2_fixture.h"
#include "runtime/key_codes.h"

namespace mouse::testing {
namespace {

// Row 4 (from 1) holds " OK " at column 5 and " Print " at column 15.
const std::vector<ZoneBytes> kButtons = {{4, 6, 0x60, 0, 2, 6}, {4, 16, 0x60, 0, 2, 8}};

// Both procedure bodies are lambdas that capture this, so the object has to stay in place and
// alive until run() returns. They also use g_, which is filled only after build(). That works
// because neither body is entered before run() starts MAIN.
class ButtonsProgram {
public:
    explicit ButtonsProgram(vpc::Pc& pc) : host_(pc) {
        host_.build(ml2Table(), ml2Code({}, [this](bind::Activation&) { main(); }, [this](bind::Activation&) { idle(); }),
                    bind::layoutOf<Globals>());
        g_ = std::make_unique<Globals>(host_.globals<Globals>());
    }
    rt::RunResult run() { return host_.run("MAIN"); }

private:
    bind::Binder& b() { return host_.binder(); }
    void main() {
        rt::Runtime& rt = host_.runtime();
        rt.setIdleProcedure(b().reference("IDLE"), 0);
        b().call("MOUSERESET", {bind::Arg::var(g_->MOUSEGROUP.ref()), bind::Arg::var(g_->KEYNAMES.ref()),
                                bind::Arg::var(g_->RESULTS.ref()), bind::Arg::var(g_->FORMMSG.ref()),
                                bind::Arg::var(g_->COLOURS.ref())});
        rt.screen().write(4, 5, " OK   ", 0x70);
        rt.screen().write(4, 15, " Print  ", 0x70);
        g_->LIST = hotList(kButtons);
        // The list is passed with the length of its records, not of the 255-byte string: two
        // buttons of six bytes each give 12 bytes. SETCLMGROUP keeps the address, so the records
        // sit in the global LIST and not in a local string.
        b().call("SETCLMGROUP", {bind::Arg::var(Ml2Fixture::listRef(g_->LIST, kButtons.size())),
                                 bind::Arg::value(int64_t(1)), bind::Arg::value(int64_t(1))});
        // Each turn reads one key and reports it. Esc is tested before anything is written, so the
        // last status line stays on the screen while MAIN returns and the program ends.
        for (;;) {
            const int code = rt.keys().waitKey();
            if (code == rt::key::Esc) return;
            std::string line = "KEY " + std::to_string(code) + " HOT " + g_->MOUSEGROUP.HOTNAME.clipped();
            // Padding to 60 columns lets a short report wipe out a longer one before it. It also
            // supplies the blank after the name that the scripts look for.
            line.resize(60, ' ');
            rt.screen().write(25, 1, line, 0x07);
            b().call("MOUSEHIDE", {});
        }
    }
    void idle() {
        b().call("MOUSESHOW", {});
        b().call("CHECKBUTTON", {});
    }

    rt::ProgramHost host_;
    std::unique_ptr<Globals> g_;
};

struct Outcome {
    int status;
    std::string out, err;
};

// Runs one script on a fresh virtual PC with its own temporary directory. A script that does not
// parse starts no program: the result is kScriptError with the first parse message in err.
Outcome runScript(std::string_view script) {
    headless::ParseResult parsed = headless::parseScript(script);
    if (!parsed.errors.empty()) return {headless::kScriptError, "", parsed.errors.front().message};
    std::ostringstream out, err;
    headless::HeadlessFrontend fe(std::move(parsed.script), headless::HeadlessOptions{}, out, err);
    const std::string dir = Ml2Fixture::makeDir();
    vpc::Settings settings;
    settings.startDir = dir;
    settings.dataDir = dir + "/data";
    // Declared outside the callbacks because both use it: the first creates the PC, the second
    // presents its screen and must cope with there being none yet. ButtonsProgram is local to the
    // first callback, so it is gone before the PC it was built on.
    std::unique_ptr<vpc::Pc> pc;
    const int status = fe.run(
        [&] {
            pc = std::make_unique<vpc::Pc>(fe, settings);
            ButtonsProgram program(*pc);
            return program.run().exitCode;
        },
        [&] {
            if (pc) pc->machine().present();
        });
    std::filesystem::remove_all(dir);
    return {status, out.str(), err.str()};
}

TEST(Ml2Headless, InputsReachTheProgramAsTheLibraryMakesThem) {
    struct Case {
        const char* what;
        const char* script;
    };
    // KEY 12 is the word 000Ch, which stands for a key known only by name, and the name is then in
    // HOTNAME. F3 has a word of its own in the table, 0004h, so its line begins KEY 4. The blank
    // closing each expected text keeps a longer number or name from matching.
    const Case cases[] = {
        {"a click on a button with a table word: Ctrl-Enter", "click 4 8\nexpect 25 1 \"KEY 280 HOT OK \"\n"},
        {"a click on one without", "click 4 18\nexpect 25 1 \"KEY 12 HOT Print \"\n"},
        {"a click on nothing", "click 12 40\nexpect 25 1 \"KEY 12 HOT XXXX \"\n"},
        {"Ctrl-S", "key Ctrl-S\nexpect 25 1 \"KEY 12 HOT CTRL_S \"\n"},
        {"F3 by the table", "key F3\nexpect 25 1 \"KEY 4 \"\n"},
        {"F5 by its name", "key F5\nexpect 25 1 \"KEY 12 HOT F5_KEY \"\n"},
        {"Alt-P selects Print by its hot letter", "key Alt-P\nexpect 25 1 \"KEY 12 HOT Print \"\n"},
        {"an Alt tap, Right and Enter", "hold Alt\nrelease Alt\nkey Right Enter\nexpect 25 1 \"KEY 12 HOT Print \"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The added Esc makes MAIN return, so every case also checks that the program ends with
        // exit code 0.
        Outcome o = runScript(std::string(c.script) + "key Esc\nexpect-exit 0\n");
        EXPECT_EQ(o.status, headless::kPassed) << o.out << o.err;
    }
}

}  // namespace
}  // namespace mouse::testing
