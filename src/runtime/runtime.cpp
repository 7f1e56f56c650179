// The application runtime's control flow and stop box; see runtime.h.
#include "runtime/runtime.h"

#include <algorithm>

#include "platform/core/fault.h"
#include "runtime/key_codes.h"

namespace rt {

Runtime::Runtime(vpc::Machine& m, bind::Binder& b)
    : m_(m), b_(b), screen_(m), keys_(m), screens_(std::make_unique<Screens>(*this)),
      structures_(std::make_unique<Structures>(*this)) {
    // The screens a procedure opened close when its activation ends.
    screens_->stack.attach();
    // Every run-time error reaches the user as the stop box; Enter carries
    // on where it happened, Esc ends the program.
    b_.setErrorHandler([this](const bind::RunTimeError& e) {
        // A hardware interrupt's handler cannot wait for a key: the error
        // goes on out of the interrupt and shows where the call it came in
        // ends (that call is abandoned).
        if (m_.inHardwareInterrupt()) throw e;
        runTimeError(e);
    });
    files_.onResult = [this](int code, std::string_view text) { setError(code, text); };
    // While a data file waits for another program, input, ticks and the screen go on.
    files_.whileWaiting = [this] { m_.safePoint(); };
}

RunResult Runtime::run(uint16_t mainRef) {
    RunResult result;
    uint16_t next = mainRef;
    try {
        for (;;) {
            try {
                b_.call(next, {});
                break;
            } catch (const TransferRequest& t) {
                next = t.ref;   // every active procedure is abandoned by now
            }
        }
    } catch (const ProgramEnd& e) {
        result.exitCode = e.code;
        result.runTimeError = e.runTimeError;
        result.message = e.message;
    } catch (const vpc::MachineExit& e) {
        result.exitCode = e.code;
    }
    runExitProcedure();
    return result;
}

void Runtime::runExitProcedure() {
    if (exitRan_ || !exitProcedure_) return;
    exitRan_ = true;
    try {
        b_.call(*exitProcedure_, {});
    } catch (const ProgramEnd&) {
        // Ending again from the exit procedure ends nothing more.
    } catch (const TransferRequest&) {
    } catch (const vpc::MachineExit&) {
    }
}

void Runtime::setIdleProcedure(std::optional<uint16_t> ref, int intervalSeconds) {
    if (!ref) {
        keys_.setIdle({}, 0);
        return;
    }
    uint16_t r = *ref;
    keys_.setIdle([this, r] { b_.call(r, {}); }, intervalSeconds);
}

int Runtime::stopBox(const std::string& line1, const std::string& line2) {
    // A box of the prompt's width plus a margin, centred on the screen.
    const int width = int(std::string_view(kStopPrompt).size()) + 6;
    const int height = line2.empty() ? 5 : 6;
    const int row = (TextScreen::kRows - height) / 2 + 1;
    const int col = (TextScreen::kCols - width) / 2 + 1;
    const uint8_t attr = 0x4F;   // bright white on red
    SavedRect below = screen_.save(row, col, height, width);

    screen_.fill(row, col, height, width, Cell{' ', attr});
    screen_.frame(row, col, height, width, attr);
    auto centred = [&](int r, const std::string& text) {
        int c = col + (width - int(text.size())) / 2;
        screen_.write(r, c, text, attr);
    };
    centred(row + 1, line1);
    if (!line2.empty()) centred(row + 2, line2);
    centred(row + height - 2, kStopPrompt);

    // Only the answer keys count; the idle procedure does not run here.
    int answer = 0;
    while (answer == 0) {
        int k = keys_.waitKeyRaw();
        if (k == key::Esc || k == key::CtrlEsc || k == key::Enter || k == key::CtrlEnter) answer = k;
    }
    screen_.restore(below);
    return answer;
}

void Runtime::stop(std::string_view message) {
    std::string line(message.substr(0, std::min(message.size(), kStopMessageWidth)));
    int k = stopBox(line, {});
    if (k == key::Esc || k == key::CtrlEsc) throw ProgramEnd{0, false, {}};
}

void Runtime::runTimeError(const bind::RunTimeError& e) {
    lastError_ = e.what();
    std::string line = "Error " + std::to_string(e.code()) + ": " + bind::errorText(e.code());
    std::string detail = e.detail();
    line.resize(std::min(line.size(), kStopMessageWidth));
    detail.resize(std::min(detail.size(), kStopMessageWidth));
    int k = stopBox(line, detail);
    if (k == key::Esc || k == key::CtrlEsc) throw ProgramEnd{1, true, e.what()};
}

void Runtime::show(int row, int col, const bind::Value& v) { screen_.write(row, col, v.asString(), colour_); }

void Runtime::setError(int code, std::string_view text) { b_.setError(code, text); }

int Runtime::errorCode() const { return int(bind::load(m_.memory(), b_.errorCode()).asInteger()); }

std::string Runtime::errorText() const {
    // Modules may leave a NUL-terminated text in the buffer.
    std::string t = bind::Var(m_.memory(), b_.messageText()).clipped();
    return t.substr(0, t.find('\0'));
}

}  // namespace rt
