// The terminal frontend: the virtual PC shown in the terminal the program
// was started from, the default way a person uses it.
//
// It runs the terminal in raw mode on the alternate screen, draws the
// text screen with the renderer, reads keys and the mouse with the
// decoder and translator, and keeps the terminal restorable at every
// moment (terminal_guard.h).  At start it asks the terminal whether it
// speaks the kitty keyboard protocol (real key releases, the modifier
// keys themselves) and otherwise turns on xterm's modifyOtherKeys; on the
// Linux console it reads the real shift state after each key.
// docs/terminals.md says what each terminal needs.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "frontend/terminal/feature_probe.h"
#include "frontend/terminal/input_decoder.h"
#include "frontend/terminal/input_translator.h"
#include "frontend/terminal/screen_renderer.h"
#include "frontend/terminal/terminal_guard.h"
#include "frontend/terminal/terminal_modes.h"
#include "frontend/terminal/tty.h"
#include "platform/core/clocks.h"
#include "platform/frontend_interface.h"

namespace terminal {

struct TerminalOptions {
    bool mouse = true;          // report a mouse to the PC and ask the terminal for mouse reports
    std::string term;           // $TERM
    std::string colorTerm;      // $COLORTERM
    std::string ttyPath = "/dev/tty";
    // How long to wait for the terminal's answer to the feature query.
    unsigned probeTimeoutMs = 200;

    // The options with TERM and COLORTERM taken from the environment.
    static TerminalOptions fromEnvironment();
};

class TerminalFrontend : public vpc::Frontend {
public:
    // A lone ESC is the Esc key when no byte follows it this soon.
    static constexpr uint64_t kEscTimeoutUs = 50000;
    // The bell rings at most this often.
    static constexpr uint64_t kBellIntervalUs = 333000;

    // Opens the terminal and sets it up, or says why there is none.
    static std::variant<std::unique_ptr<TerminalFrontend>, std::string> open(const TerminalOptions& options);
    ~TerminalFrontend() override;

    vpc::FrontendCaps caps() const override { return {vpc::Adapter::Cga, options_.mouse}; }
    const vpc::Clock& clock() const override { return clock_; }
    void waitForInput(uint64_t deadlineUs, vpc::InputSink& sink) override;
    void present(const vpc::ScreenView& screen) override;
    void setTone(unsigned hz) override;
    bool copyToClipboard(std::string_view utf8) override;
    void suspend() override;
    void resume() override;

    // Gives the terminal back for good (also done by the destructor).
    void restore();

    KeyboardProtocol keyboardProtocol() const { return modes_.keyboard; }

private:
    TerminalFrontend(const TerminalOptions& options, std::unique_ptr<Tty> tty, std::unique_ptr<TerminalGuard> guard);
    void probe();
    void redrawAll();
    void handleWakes();
    // Decoded events to the PC; the terminal's late answers are dropped.
    void deliver(std::vector<TermEvent>& events, vpc::InputSink& sink);
    void write(std::string_view bytes);
    void ringBell();

    TerminalOptions options_;
    std::unique_ptr<Tty> tty_;
    std::unique_ptr<TerminalGuard> guard_;
    TerminalModes modes_;
    ScreenRenderer renderer_;
    InputDecoder decoder_;
    InputTranslator translator_;
    vpc::RealClock clock_;
    std::deque<TermEvent> early_;   // input read while waiting for the query's answer
    uint64_t lastByteUs_ = 0;
    std::optional<uint64_t> lastBellUs_;
    unsigned tone_ = 0;
    bool suspended_ = false;
    bool restored_ = false;
};

}  // namespace terminal
