// The runtime's own services: the keyboard with remapping and the idle
// procedure, text output, the stop box, program control with transfer
// and the exit procedure, and the help window.
#include <gtest/gtest.h>

#include "runtime/help_viewer.h"
#include "runtime/key_codes.h"
#include "screens_fixture.h"

namespace rt::screens_test {
namespace {

// Wraps the fixture's INT 16h vector so that tests can tell whether the runtime reads keys through
// it. The tests share one pattern: queue keys, call a runtime service that blocks, watch the
// screen from an idle procedure or from `fe.onWait` while it waits, then check text memory, logs
// and results. Because the services block, the keys that end a wait must be queued beforehand or
// typed from one of those callbacks. Program tests build a second binder and runtime on the same
// machine, and the help tests add a viewer on top.
struct CoreFixture : ScreensFixture {
    int int16Calls = 0;
    CoreFixture() {
        // Count every keyboard call, as a resident keyboard hook would see them.
        uint16_t seg = pc.machine().allocateSystemSegment(1);
        // The old vector has to be read before it is replaced: the handler forwards each call to
        // it with the caller's registers, so a later read would make the handler call itself.
        vpc::FarPtr saved = pc.machine().vector(0x16);
        pc.machine().setVector(0x16, pc.machine().defineNative(vpc::FarPtr(seg, 0), [this, saved](vpc::Regs& r) {
            ++int16Calls;
            pc.machine().callFar(saved, r);
        }));
    }
    std::string row(int r) { return textAt(r, 1, 80); }
    // Searches each row by itself, so text that runs over from one row to the next is not found.
    bool screenHas(std::string_view text) {
        for (int r = 1; r <= 25; ++r)
            if (row(r).find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(CoreFixture, KeysAreRemappedAndReadOnlyThroughInt16) {
    KeyInput& k = rt.keys();
    k.remap(key::Tab, key::Down);
    tap(Key::Tab);
    tap(Key::Tab, Key::LShift);   // not remapped: Shift-Tab
    tap(Key::X);
    EXPECT_EQ(k.waitKey(), key::Down);
    EXPECT_EQ(k.waitKey(), key::ShiftTab);
    while (!k.keyWaiting()) pc.machine().waitForInput(vpc::WaitKind::TimeSlice);
    EXPECT_EQ(k.peekKey(), 'x');   // peeking leaves it
    EXPECT_EQ(k.waitKey(), 'x');
    // A runtime that took keys straight from the BIOS buffer would pass the checks above but leave
    // this count at zero.
    EXPECT_GT(int16Calls, 0);
    tap(Key::A);
    tap(Key::B);
    // `tap` only queues events at the frontend. Flushing before they have become keys would find
    // nothing to discard, and the check below would prove nothing.
    pc.machine().waitForInput(vpc::WaitKind::TimeSlice);   // let both arrive
    pc.machine().waitForInput(vpc::WaitKind::TimeSlice);
    pc.machine().waitForInput(vpc::WaitKind::TimeSlice);
    pc.machine().waitForInput(vpc::WaitKind::TimeSlice);
    k.flush();
    EXPECT_FALSE(k.keyWaiting());
}

TEST_F(CoreFixture, TheIdleProcedureRunsWhileAKeyIsAwaited) {
    int passes = 0;
    rt.keys().setIdle([&] {
        // No key is queued before the wait, so `waitKey` can return only if the idle procedure
        // keeps running up to its third pass.
        if (++passes == 3) tap(Key::Enter);   // as a mouse click would type a key
    }, 0);
    EXPECT_EQ(rt.keys().waitKey(), key::Enter);
    EXPECT_GE(passes, 3);
    // With an interval, it runs once per interval of time waited.
    passes = 0;
    rt.keys().setIdle([&] { ++passes; }, 2);
    fe.virtualClock().advanceBy(0);
    uint64_t start = pc.machine().nowUs();
    rt.keys().setIdle([&] {
        ++passes;
        // The clock counts microseconds, so Esc is typed on the first pass after more than five
        // seconds. With passes two seconds apart that is the third, at about six seconds; the
        // bounds of 2 and 4 below allow one pass either way.
        if (pc.machine().nowUs() - start > 5'000'000) tap(Key::Esc);
    }, 2);
    EXPECT_EQ(rt.keys().waitKey(), key::Esc);
    EXPECT_GE(passes, 2);
    EXPECT_LE(passes, 4);
}

TEST_F(CoreFixture, AnIdleProcedureThatWaitsForAKeyDoesNotRunItself) {
    int depth = 0, deepest = 0, passes = 0;
    rt.keys().setIdle([&] {
        ++depth;
        deepest = std::max(deepest, depth);
        // Only the first pass types and waits. The inner wait takes the 'x', and the Enter typed
        // after it is left for the outer wait. If the inner wait ran the idle procedure again,
        // `depth` would reach 2 and `deepest` would keep that.
        if (++passes == 1) {
            tap(Key::X);
            EXPECT_EQ(rt.keys().waitKey(), 'x');   // waits without a nested idle pass
            tap(Key::Enter);
        }
        --depth;
    }, 0);
    EXPECT_EQ(rt.keys().waitKey(), key::Enter);
    EXPECT_EQ(deepest, 1);
    rt.keys().setIdle({}, 0);
}

TEST_F(CoreFixture, TextOutputKeepsCharactersWhenRecolouring) {
    TextScreen& s = rt.screen();
    s.write(3, 10, "hello", 0x07);
    s.recolour(3, 10, 1, 5, 0x70);
    EXPECT_EQ(textAt(3, 10, 5), "hello");
    EXPECT_EQ(attrAt(3, 12), 0x70);
    s.write(4, 10, "world", 0x07);
    // The rectangle is rows 3 and 4, columns 10 to 14. A positive count moves row 4 onto row 3 and
    // blanks row 4 in the given colour; a negative count moves the other way.
    s.scroll(3, 10, 2, 5, 1, 0x1F);   // up one line
    EXPECT_EQ(textAt(3, 10, 5), "world");
    EXPECT_EQ(textAt(4, 10, 5), "     ");
    EXPECT_EQ(attrAt(4, 10), 0x1F);
    s.scroll(3, 10, 2, 5, -1, 0x07);  // and down again
    EXPECT_EQ(textAt(4, 10, 5), "world");
    rt.setColour(14, 1);
    rt.show(10, 1, bind::Value(42));
    EXPECT_EQ(textAt(10, 1, 2), "42");
    // Foreground 14 and background 1 combine as 1 * 16 + 14 = 0x1E.
    EXPECT_EQ(attrAt(10, 1), 0x1E);
    // Writing past the edge is clipped, never outside text memory.
    s.write(25, 78, "abcdef", 0x07);
    // Columns 78 to 80 take "abc"; column 80 of row 25 is the last cell of the screen, so a "d"
    // would already lie beyond it.
    EXPECT_EQ(textAt(25, 78, 3), "abc");
}

TEST_F(CoreFixture, TheStopBoxCutsTheMessageAndEnterContinues) {
    // A distinct pattern makes the final comparison meaningful: on a blank screen, cells the box
    // failed to restore could go unnoticed.
    pattern();
    std::vector<Cell> before = snapshot();
    std::string longMessage(60, 'M');
    bool shown = false;
    rt.keys().setIdle({}, 0);
    tap(Key::X);   // not an answer: ignored
    tap(Key::Enter);
    // Look at the box while it waits for its answer.
    fe.onWait = [&] {
        // Looks only at the first wait. The flag also proves afterwards that the checks in here
        // ran at all.
        if (shown) return;
        shown = true;
        EXPECT_TRUE(screenHas(std::string(46, 'M')));
        // Together with the line above this pins the cut at exactly 46 of the 60 characters.
        EXPECT_FALSE(screenHas(std::string(47, 'M')));
        EXPECT_TRUE(screenHas(Runtime::kStopPrompt));
    };
    rt.stop(longMessage);
    EXPECT_TRUE(shown);
    EXPECT_EQ(snapshot(), before);   // the screen below is back
}

TEST_F(CoreFixture, EscAtTheStopBoxEndsTheProgramThroughTheExitProcedureOnce) {
    int exits = 0;
    bind::ProcedureModuleDecl m{"PROG", 0, {}};
    m.procedures.push_back({"MAIN", {}, std::nullopt, [this](bind::Activation&) {
                                // The bodies call the fixture's `rt` while `r2` runs the program,
                                // so the request to end has to travel out of the procedure to
                                // `r2.run`. Just one key is queued, for this first box.
                                rt.stop("first");
                                rt.stop("never shown");
                            }});
    m.procedures.push_back({"BYE", {}, std::nullopt, [&](bind::Activation&) {
                                ++exits;
                                rt.endProgram(5);   // ending again from the exit procedure ends nothing more
                            }});
    bind::Binder b2(pc.machine());
    Runtime r2(pc.machine(), b2);
    b2.build({m}, 16);
    r2.setExitProcedure(b2.reference("BYE"));
    tap(Key::Esc);
    RunResult res = r2.run(b2.reference("MAIN"));
    EXPECT_EQ(exits, 1);
    // Still 0, not the 5 that the exit procedure passed: its own request to end does not replace
    // the result of the program.
    EXPECT_EQ(res.exitCode, 0);
    EXPECT_FALSE(res.runTimeError);
}

TEST_F(CoreFixture, TransferAbandonsActiveProceduresAndRunTimeErrorsStopTheBox) {
    std::vector<std::string> log;
    bind::ProcedureModuleDecl m{"PROG", 0, {}};
    m.procedures.push_back({"MAIN", {}, std::nullopt, [&](bind::Activation& a) {
                                log.push_back("main");
                                a.binder().call("DEEP", {});
                                log.push_back("never");
                            }});
    m.procedures.push_back({"DEEP", {}, std::nullopt, [&](bind::Activation& a) {
                                log.push_back("deep");
                                static_cast<void>(a);
                                // The exception unwinds DEEP and MAIN before AFTER starts. That is
                                // why MAIN never logs its second entry and AFTER sees a depth of 1
                                // rather than 3.
                                throw TransferRequest{a.binder().reference("AFTER")};
                            }});
    m.procedures.push_back({"AFTER", {}, std::nullopt, [&](bind::Activation& a) {
                                log.push_back("after " + std::to_string(a.binder().depth()));
                                // Too many arguments: error 22; Enter carries on after the call.
                                a.binder().call("ONEARG", {bind::Arg::value(1), bind::Arg::value(2)});
                                log.push_back("continued");
                                a.binder().call("ONEARG", {bind::Arg::value(1), bind::Arg::value(2)});
                                log.push_back("never");
                            }});
    m.procedures.push_back({"ONEARG", {{bind::Kind::Short, false}}, std::nullopt, [](bind::Activation&) {}});
    m.procedures.push_back({"BYE", {}, std::nullopt, [&](bind::Activation&) { log.push_back("exit"); }});
    bind::Binder b2(pc.machine());
    Runtime r2(pc.machine(), b2);
    b2.build({m}, 16);
    r2.setExitProcedure(b2.reference("BYE"));
    bool sawDetail = false;
    fe.onWait = [&] {
        for (int r = 1; r <= 25; ++r)
            if (row(r).find("1 DEFINED - 2 PASSED") != std::string::npos) sawDetail = true;
    };
    // The keys answer the two error boxes in order: Enter lets AFTER log "continued", Esc at the
    // second box ends the program before its last entry.
    tap(Key::Enter);
    tap(Key::Esc);
    RunResult res = r2.run(b2.reference("MAIN"));
    EXPECT_EQ(log, (std::vector<std::string>{"main", "deep", "after 1", "continued", "exit"}));
    EXPECT_TRUE(sawDetail);
    // Ending from an error box is reported as a run-time error, with its message, and the exit
    // procedure still runs, as the last log entry shows.
    EXPECT_TRUE(res.runTimeError);
    EXPECT_NE(res.message.find("Error 22"), std::string::npos);
    EXPECT_EQ(b2.depth(), 0u);
}

TEST_F(CoreFixture, ARunTimeErrorInTheExitProcedureShowsTheBoxAndEndsNothingMore) {
    struct Case { Key answer; std::vector<std::string> log; };
    const Case cases[] = {
        {Key::Enter, {"main", "exit", "exit continued"}},   // carries on after the failed call
        {Key::Esc, {"main", "exit"}},                       // ends the exit procedure, not a second run
    };
    // Each case gets its own log, module, binder and runtime, so no exit procedure or active call
    // carries over from the case before.
    for (const Case& c : cases) {
        std::vector<std::string> log;
        bind::ProcedureModuleDecl m{"PROG", 0, {}};
        m.procedures.push_back({"MAIN", {}, std::nullopt, [&](bind::Activation&) { log.push_back("main"); }});
        m.procedures.push_back({"ONEARG", {{bind::Kind::Short, false}}, std::nullopt, [](bind::Activation&) {}});
        m.procedures.push_back({"BYE", {}, std::nullopt, [&](bind::Activation& a) {
                                    log.push_back("exit");
                                    a.binder().call("ONEARG", {bind::Arg::value(1), bind::Arg::value(2)});
                                    log.push_back("exit continued");
                                }});
        bind::Binder b2(pc.machine());
        Runtime r2(pc.machine(), b2);
        b2.build({m}, 16);
        r2.setExitProcedure(b2.reference("BYE"));
        tap(c.answer);
        RunResult res = r2.run(b2.reference("MAIN"));
        // "exit" appears once in both expected logs, so an error inside the exit procedure does
        // not start it again.
        EXPECT_EQ(log, c.log) << int(c.answer);
        EXPECT_EQ(res.exitCode, 0);
        EXPECT_FALSE(res.runTimeError);   // the program itself ended normally
        EXPECT_EQ(b2.depth(), 0u);
    }
}

// Serves help from a source text compiled in memory, so no file is needed. The fixture sets the
// name in small letters while the callback compares capitals, so the page is found only if the
// name arrives in capitals. Any other name yields nothing, which the missing-file test relies on.
// The twenty empty lines in THREE push its last line off the first page.
struct HelpFixture : CoreFixture {
    HelpViewer viewer{[this](const std::string& name) -> std::optional<std::string> {
        if (name != "TEST.HLP") return std::nullopt;
        HelpError err;
        auto w = parseHelpSource(
            "== START Start\n"
            "See {one|ONE} or {two|TWO}.\n"
            "And below: {three|THREE}.\n"
            "== ONE One\nPage one. Back to {start|START}.\n"
            "== TWO Two\nPage two.\n"
            "== THREE Three\n" + std::string(20, '\n') + "far down\n",
            err);
        return compileHelp(*w);
    }};
    int selectionBg = 5;
    HelpFixture() {
        viewer.attach(rt);
        // The viewer gets a function rather than a number; the tests compare the same
        // `selectionBg` with the colours on screen.
        viewer.setSelectionBackground([this] { return selectionBg; });
        rt.setHelpFile("test.hlp");
        rt.setHelpWindow("START");
        // Removes the base fixture's idle procedure, which throws after 20000 passes. Tests here
        // lose that stop, so their keys must end with one that closes the window.
        rt.keys().setIdle({}, 0);
    }
    // Column of `text` on the help window's first text row.
    int columnOf(int r, std::string_view text) { return int(row(r).find(text)) + 1; }
    static constexpr int kFirstRow = HelpViewer::kTop + 1;
};

TEST_F(HelpFixture, TheSelectionStepsBetweenReferencesAndEnterFollows) {
    std::vector<std::pair<std::string, uint8_t>> seen;
    auto look = [&] {
        // Which reference carries the selection background now.
        for (std::string_view ref : {"one", "two", "three"}) {
            for (int r = kFirstRow; r < kFirstRow + 2; ++r) {
                size_t at = row(r).find(ref);
                if (at == std::string::npos) continue;
                // The upper four bits of the attribute are the background, so 0x5F, for example,
                // counts as selected when `selectionBg` is 5.
                if ((attrAt(r, int(at) + 1) >> 4) == selectionBg) seen.push_back({std::string(ref), 0});
            }
        }
    };
    fe.onWait = look;
    tap(Key::Right);     // one -> two
    tap(Key::Right);     // two -> three (next line: still on the page)
    tap(Key::Right);     // wraps to one
    tap(Key::Down);      // the first reference on a lower line: three
    tap(Key::Left);      // back to two
    tap(Key::Enter);     // follow it
    tap(Key::Esc);
    pattern();
    std::vector<Cell> before = snapshot();
    rt.screen().hideCursor();
    rt.showHelp();
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(rt.screen().cursorState() & 0x2000);   // a hidden cursor stays hidden
    std::vector<std::string> order;
    // `look` runs on every wait and records the same reference repeatedly; keeping only the
    // changes leaves the path of the selection.
    for (auto& s : seen)
        if (order.empty() || order.back() != s.first) order.push_back(s.first);
    EXPECT_EQ(order, (std::vector<std::string>{"one", "two", "three", "one", "three", "two"}));
}

TEST_F(HelpFixture, FollowingAndGoingBackAndPaging) {
    std::vector<std::string> titles;
    fe.onWait = [&] {
        std::string top = row(HelpViewer::kTop);
        for (std::string_view t : {" Start ", " One ", " Two ", " Three "})
            if (top.find(t) != std::string::npos && (titles.empty() || titles.back() != t)) titles.push_back(std::string(t));
    };
    tap(Key::Enter);        // START -> ONE
    tap(Key::Backspace);    // back to START
    tap(Key::Down);         // three
    tap(Key::Enter);        // THREE
    tap(Key::PageDown);
    tap(Key::Esc);
    bool farDown = false;
    // Keeps a copy of the title watcher, because the next assignment replaces it; the new callback
    // runs both.
    auto before = fe.onWait;
    fe.onWait = [&] {
        before();
        // Accumulates with |= because later waits may show a page without the text.
        farDown |= screenHas("far down");
    };
    rt.showHelp();
    EXPECT_EQ(titles, (std::vector<std::string>{" Start ", " One ", " Start ", " Three "}));
    EXPECT_TRUE(farDown);
}

TEST_F(HelpFixture, AMissingFileOrWindowIsSaidInTheWindow) {
    bool said = false;
    rt.setHelpFile("NONE.HLP");
    fe.onWait = [&] { said |= screenHas("The help file NONE.HLP is not there."); };
    tap(Key::Esc);
    rt.showHelp();
    EXPECT_TRUE(said);
    // Reset so that the second case cannot pass on the first one's result. The file exists this
    // time, which leaves the window name as the only thing not found.
    said = false;
    rt.setHelpFile("TEST.HLP");
    rt.setHelpWindow("NOWHERE");
    fe.onWait = [&] { said |= screenHas("There is no help window NOWHERE."); };
    tap(Key::Esc);
    rt.showHelp();
    EXPECT_TRUE(said);
}

}  // namespace
}  // namespace rt::screens_test
