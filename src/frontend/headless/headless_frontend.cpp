// The headless frontend; see headless_frontend.h and docs/headless.md.
#include "frontend/headless/headless_frontend.h"

#include <algorithm>

#include "platform/core/fault.h"
#include "platform/cp437.h"

namespace headless {

namespace {

// Dispatches a variant to the lambda overload for its type.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
// Lets Overload{...} be written with lambdas alone; the compiler deduces their types.
template <class... F>
Overload(F...) -> Overload<F...>;

std::string glyphs(const std::string& cp437) {
    std::string out;
    for (char c : cp437) out += vpc::cp437::glyphUtf8(uint8_t(c));
    return out;
}

// Only the low eight bits are shown, always as two digits.
std::string hex2(unsigned v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[(v >> 4) & 0xF], kDigits[v & 0xF]};
}

}  // namespace

HeadlessFrontend::HeadlessFrontend(Script script, HeadlessOptions options, std::ostream& out, std::ostream& err)
    : script_(std::move(script)), options_(std::move(options)), out_(out), err_(err), clock_(options_.start) {
    // Looking ahead for picture commands spares other scripts the copying of a picture at each
    // present().
    for (const Line& line : script_.lines)
        if (std::holds_alternative<PngCmd>(line.command)) keepPicture_ = true;
}

uint64_t HeadlessFrontend::nextTickUs() const {
    // The first microsecond at which one more tick than now has elapsed.
    return vpc::tickTimeUs(vpc::ticksAt(clock_.nowUs()) + 1);
}

// A call ends in one of three ways: virtual time has moved on, one input has been delivered, or
// the run is stopped by an exception. Lines that only look at the screen use up no time, so
// several can run within one call.
void HeadlessFrontend::waitForInput(uint64_t deadlineUs, vpc::InputSink& sink) {
    // A program that caught the exit and waits again is thrown out again with the same status.
    if (stopped_) throw vpc::MachineExit{status_};
    // A deadline that is not in the future marks a poll. It returns at once without input, until
    // kPollsAsWait of them in a row are treated as a wait up to the next tick.
    if (deadlineUs <= clock_.nowUs()) {
        ++stats_.polls;
        if (++pollsInARow_ < kPollsAsWait) return;
        // A program that only ever polls: let one tick pass as if it waited.
        deadlineUs = nextTickUs();
    }
    pollsInARow_ = 0;
    ++stats_.waits;

    for (;;) {
        if (waitUntil_) {
            uint64_t target = *waitUntil_;
            if (clock_.nowUs() < target) {
                // The clock stops at whichever comes first. If the program's deadline is earlier,
                // waitUntil_ stays set and the next call resumes it: a 2 s wait against deadlines
                // half a second apart takes four calls.
                clock_.advanceTo(std::min(deadlineUs, target));
                if (clock_.nowUs() < target) return;
            }
            waitUntil_.reset();
            if (watchingExit_) {
                // next_ was not moved past the expect-exit line, so it still names the line to
                // report.
                fail(script_.lines[next_], "the program is still running " +
                                               std::to_string(kExitGraceUs / 1000000) + " s later");
                stop(kExpectationFailed);
            }
            // Returning instead of going on to the next line lets the program act on the new time
            // before the script looks at the screen again.
            return;
        }
        if (!steps_.empty()) {
            // The step is copied because pop_front() destroys the element.
            Step step = steps_.front();
            steps_.pop_front();
            // Time moves to the next tick whatever the deadline was, so no two inputs share a
            // tick.
            clock_.advanceTo(nextTickUs());
            deliver(step, sink);
            return;
        }
        // stop() throws, so below this point next_ is a valid index.
        if (next_ >= script_.lines.size()) stop(kPassed);

        const Line& line = script_.lines[next_];
        if (isInput(line.command)) {
            // The loop comes round again and delivers the first of these steps in this same wait.
            // Later lines are not looked at until steps_ is empty.
            queueSteps(line);
            ++next_;
        } else if (const auto* w = std::get_if<WaitCmd>(&line.command)) {
            // The time counts from now, when the line is reached, not from the end of an earlier
            // wait.
            waitUntil_ = clock_.nowUs() + w->us;
            ++next_;
        } else if (std::holds_alternative<ExpectExitCmd>(line.command)) {
            // The program waits although it should end: give it a little
            // time to get there; finish() checks the line once it has.
            waitUntil_ = clock_.nowUs() + kExitGraceUs;
            watchingExit_ = true;
        } else {
            if (!check(line)) stop(kExpectationFailed);
            ++next_;
        }
    }
}

void HeadlessFrontend::sleepUntil(uint64_t deadlineUs, vpc::InputSink&) {
    clock_.advanceTo(deadlineUs);
}

vpc::InputEvent HeadlessFrontend::mouseEvent(uint8_t buttons) const {
    vpc::MouseEvent m;
    m.space = mouseInDriverUnits_ ? vpc::MouseEvent::Space::DriverUnits : vpc::MouseEvent::Space::Cell;
    m.x = int16_t(mouseX_);
    m.y = int16_t(mouseY_);
    m.buttons = buttons;
    return m;
}

void HeadlessFrontend::queueSteps(const Line& line) {
    // The index comes from the element's address, so `line` must be a reference into script_.lines
    // and not a copy.
    int at = int(&line - script_.lines.data());
    auto moveTo = [this](const MousePos& p) {
        mouseInDriverUnits_ = p.driverUnits;
        // Cells count from 1 and become the centre of an 8 by 16 cell: column 41 gives 40 * 8 + 4
        // = 324, and row 13 gives 12 * 16 + 8 = 200. Driver units are kept as written.
        mouseX_ = p.driverUnits ? p.x : (p.x - 1) * 8 + 4;
        mouseY_ = p.driverUnits ? p.y : (p.y - 1) * 16 + 8;
    };
    auto mouseStep = [&](uint8_t buttons) {
        Step s{Step::Kind::Mouse, at};
        // The event is built now, with the position and buttons of this moment, so later changes
        // to them do not alter steps already queued.
        s.event = mouseEvent(buttons);
        steps_.push_back(s);
    };
    std::visit(Overload{
                   [&](const KeyCmd& k) {
                       for (const Chord& c : k.chords)
                           for (unsigned i = 0; i < c.repeat; ++i) {
                               // Alt with a key is pressed, then the key, then Alt let
                               // go, each on a wait of its own, as fingers do it: the
                               // mouse library tells an Alt letter from a lone tap of
                               // Alt by what it sees between the press and the release.
                               const bool alt = (c.mods & frontend::modkey::AnyAlt) != 0 &&
                                                frontend::modifierBitOf(c.key) == 0;
                               Step s{Step::Kind::Chord, at};
                               s.key = c.key;
                               s.mods = c.mods;
                               if (alt) {
                                   Step down{Step::Kind::ChordDown, at};
                                   down.mods = c.mods;
                                   steps_.push_back(down);
                               }
                               steps_.push_back(s);
                               if (alt) steps_.push_back(Step{Step::Kind::ChordUp, at});
                           }
                   },
                   [&](const TypeCmd& t) {
                       // held_ changes only on delivery, but it is current here: a line is queued
                       // only after all steps of the lines before it were delivered.
                       bool shiftHeld = (held_ & frontend::modkey::AnyShift) != 0;
                       for (char ch : t.cp437) {
                           auto stroke = vpc::keyForChar(uint8_t(ch));
                           // A character that no key produces is sent as a character event instead
                           // of a key press.
                           Step s{stroke ? Step::Kind::Chord : Step::Kind::Char, at};
                           if (stroke) {
                               s.key = stroke->key;
                               // If Shift is already held by the script, that key serves and no
                               // second Shift is added.
                               s.mods = stroke->shift && !shiftHeld ? frontend::modkey::LShift : 0;
                           }
                           s.cp437 = uint8_t(ch);
                           steps_.push_back(s);
                       }
                   },
                   [&](const HoldCmd& h) {
                       Step s{h.down ? Step::Kind::Hold : Step::Kind::Release, at};
                       s.mods = h.modifier;
                       steps_.push_back(s);
                   },
                   [&](const LockCmd& l) {
                       (l.which == LockCmd::Which::NumLock ? numLock_ : capsLock_) = l.on;
                       Step s{Step::Kind::Lock, at};
                       // The event carries both lock states, so the one this line did not name is
                       // repeated with its last value.
                       s.event = vpc::LockEvent{numLock_, capsLock_};
                       steps_.push_back(s);
                   },
                   [&](const MouseMoveCmd& m) {
                       moveTo(m.to);
                       mouseStep(buttons_);
                   },
                   [&](const ButtonCmd& b) {
                       if (b.at) moveTo(*b.at);
                       // The state persists beyond this line, so moves between a press and its
                       // release carry the button and act as a drag.
                       buttons_ = b.down ? uint8_t(buttons_ | b.button) : uint8_t(buttons_ & ~b.button);
                       mouseStep(buttons_);
                   },
                   [&](const ClickCmd& c) {
                       moveTo(c.at);
                       // A double click is four steps, press and release twice, each a tick after
                       // the last. Other buttons already down stay down throughout.
                       for (int i = 0; i < (c.twice ? 2 : 1); ++i) {
                           mouseStep(uint8_t(buttons_ | c.button));
                           mouseStep(buttons_);
                       }
                   },
                   [](const auto&) {},
               },
               line.command);
}

// Each kind of step sets the latch before anything else is pushed, so modifiers left over from the
// previous chord are up before the new input arrives.
void HeadlessFrontend::deliver(const Step& step, vpc::InputSink& sink) {
    switch (step.kind) {
    case Step::Kind::Chord: latch_.tap(step.key, uint8_t(step.mods | held_), sink); break;
    case Step::Kind::ChordDown: latch_.hold(uint8_t(step.mods | held_), sink); break;
    // Falls back to the modifiers under `hold`: with Ctrl held, the end of an Alt chord releases
    // Alt and leaves Ctrl down.
    case Step::Kind::ChordUp: latch_.hold(held_, sink); break;
    case Step::Kind::Char:
        latch_.hold(held_, sink);
        sink.push(vpc::CharEvent{step.cp437});
        break;
    case Step::Kind::Hold:
        // A latched modifier that is now held simply stays down.
        held_ |= step.mods;
        latch_.hold(held_, sink);
        break;
    case Step::Kind::Release:
        held_ &= uint8_t(~step.mods);
        latch_.hold(held_, sink);
        break;
    case Step::Kind::Lock:
    case Step::Kind::Mouse:
        latch_.hold(held_, sink);
        sink.push(step.event);
        break;
    }
}

void HeadlessFrontend::present(const vpc::ScreenView& screen) {
    ++stats_.presents;
    // Only the latest screen is kept, and it is what the script's checks read.
    screen_.take(screen);
    if (keepPicture_) picture_.take(screen);
}

void HeadlessFrontend::setTone(unsigned hz) {
    // A tone ending does not clear the flag, so a beep that is over before the script looks still
    // counts.
    if (hz > 0) toneStarted_ = true;
}

// Commands that check nothing end in the last overload and pass.
bool HeadlessFrontend::check(const Line& line) {
    return std::visit(
        Overload{
            [&](const ScreenCmd& s) {
                out_ << (s.attributes ? screen_.attributes() : screen_.text());
                out_.flush();
                return true;
            },
            [&](const ExpectTextCmd& e) {
                std::string found;
                bool same = true;
                // The loop goes on after a mismatch so that the message can show the whole text
                // found. Script rows and columns count from 1, the snapshot's from 0.
                for (size_t i = 0; i < e.cp437.size(); ++i) {
                    uint8_t c = screen_.charAt(e.row - 1, e.col - 1 + int(i));
                    found += char(c);
                    // Glyphs are compared rather than codes, so two codes that map to the same
                    // glyph match.
                    same = same && vpc::cp437::glyph(c) == vpc::cp437::glyph(uint8_t(e.cp437[i]));
                }
                if (!same) fail(line, "found \"" + glyphs(found) + "\"");
                return same;
            },
            [&](const ExpectAttrCmd& e) {
                for (int i = 0; i < e.len; ++i) {
                    uint8_t a = screen_.attrAt(e.row - 1, e.col - 1 + i);
                    if (a != e.attr) {
                        // The first differing cell is reported, with its column counted from 1 as
                        // in the script.
                        fail(line, "found " + hex2(a) + " at column " + std::to_string(e.col + i));
                        return false;
                    }
                }
                return true;
            },
            [&](const ExpectCursorCmd& e) {
                bool same = screen_.cursorRow == e.row - 1 && screen_.cursorCol == e.col - 1;
                if (!same)
                    fail(line, "the cursor is at " + std::to_string(screen_.cursorRow + 1) + " " +
                                   std::to_string(screen_.cursorCol + 1) +
                                   (screen_.cursorVisible ? "" : " (hidden)"));
                return same;
            },
            [&](const ExpectBeepCmd&) {
                bool beeped = toneStarted_;
                // Checking uses up the tone, so each expect-beep needs one started since the one
                // before it.
                toneStarted_ = false;
                if (!beeped) fail(line, "no tone was started since the start or the last expect-beep");
                return beeped;
            },
            [&](const PngCmd& p) {
                auto error = picture_.writePng(p.path, p.blinkOff ? render::BlinkPhase{false, false}
                                                                  : render::BlinkPhase{true, true});
                if (error) fail(line, *error);
                return !error;
            },
            [&](const ExpectExitCmd& e) {
                // Reached only once the program has ended (see waitForInput).
                bool same = !e.code || *e.code == exitCode_;
                if (!same) fail(line, "the program ended with exit code " + std::to_string(exitCode_));
                return same;
            },
            [](const auto&) { return true; },
        },
        line.command);
}

// Only reports: the screen goes to out_, the reason to err_. Ending the run or setting the status
// is left to the caller.
void HeadlessFrontend::fail(const Line& line, const std::string& why) {
    out_ << screen_.text();
    out_.flush();
    err_ << options_.scriptName << ':' << line.number << ": expectation failed: " << line.text << '\n'
         << "  " << why << '\n';
    err_.flush();
}

void HeadlessFrontend::stop(int status) {
    // Both fields are set before the throw, because run() and finish() read them once the
    // exception has been caught.
    stopped_ = true;
    status_ = status;
    throw vpc::MachineExit{status};
}

int HeadlessFrontend::finish(int exitCode) {
    // Also reached after this frontend's own exit, where the exit code passed in is ignored in
    // favour of the stored status.
    if (stopped_) return status_;
    stopped_ = true;
    exitCode_ = exitCode;
    // If an expect-exit was being watched, next_ still points at it, so the loop below now checks
    // it against the exit code.
    waitUntil_.reset();
    watchingExit_ = false;
    std::string ended = "the program ended (exit code " + std::to_string(exitCode) + ") ";
    // Letting go of Alt after the key that ended the program is no input
    // the program had to take.
    if (steps_.size() == 1 && steps_.front().kind == Step::Kind::ChordUp) steps_.clear();
    if (!steps_.empty()) {
        // next_ is already past the line whose input is left over, so the step's own index is
        // used.
        fail(script_.lines[size_t(steps_.front().line)], ended + "before all of this line's input was taken");
        return status_ = kExpectationFailed;
    }
    for (; next_ < script_.lines.size(); ++next_) {
        const Line& line = script_.lines[next_];
        // With the program gone, input has no taker and fails the run, waits are skipped, and the
        // other lines are checked against the last screen.
        if (isInput(line.command)) {
            fail(line, ended + "before this line");
            return status_ = kExpectationFailed;
        }
        if (std::holds_alternative<WaitCmd>(line.command)) continue;
        if (!check(line)) return status_ = kExpectationFailed;
    }
    return status_ = kPassed;
}

int HeadlessFrontend::run(const std::function<int()>& program, const std::function<void()>& showLast) {
    int code = 0;
    try {
        // The inner try turns a MachineExit into an exit code; the outer one sends errors from the
        // program or from showLast to fault().
        try {
            code = program();
        } catch (const vpc::MachineExit& e) {
            code = e.code;
        }
        // When the script ended the run, its status is settled and no further screen is needed.
        if (!stopped_) showLast();
    } catch (const std::exception& e) {
        return fault(e.what());
    } catch (...) {
        return fault("an unknown error");
    }
    return finish(code);
}

int HeadlessFrontend::fault(const std::string& message) {
    out_ << screen_.text();
    out_.flush();
    err_ << options_.scriptName << ": the program stopped on an error";
    // Names the last line the script moved past; if there is none yet, the message leaves it out.
    if (next_ > 0 && next_ <= script_.lines.size()) err_ << " after line " << script_.lines[next_ - 1].number;
    err_ << ": " << message << '\n';
    err_.flush();
    // With this set, a later finish() returns the error status and runs no more lines.
    stopped_ = true;
    return status_ = kRunTimeError;
}

}  // namespace headless
