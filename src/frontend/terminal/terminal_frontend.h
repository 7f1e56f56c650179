// The terminal frontend: the virtual PC shown in the terminal the program
// was started from, the default way a person uses it.
//
// It runs the terminal in raw mode on the alternate screen, draws the
// text screen with the renderer, reads keys and the mouse with the
// decoder and translator, and keeps the terminal restorable at every
// moment (terminal_guard.h).  At start it asks the terminal whether it
// speaks the kitty keyboard protocol (real key releases, the modifier
// keys themselves) and whether it takes direct colours, and draws at once
// without waiting: the answers are applied when they come (the kitty
// protocol, else xterm's modifyOtherKeys; true colour, with a redraw),
// and a terminal that has not answered within probeTimeoutMs is given
// modifyOtherKeys.  On the Linux console it asks nothing and reads the
// real shift state after each key.
// docs/terminals.md says what each terminal needs.
#pragma once

#include <cstdint>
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
    // How long after start a terminal that has not answered the start-up
    // queries is taken to answer none (and to have modifyOtherKeys).
    // Nothing waits for the answers: the first frame is drawn at once.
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
    void startProbe();
    // The probe's answers so far applied: true colour at once, the
    // keyboard protocol once the last answer has come.
    void applyAnswers();
    // Nothing answered by the time-out: modifyOtherKeys, until answers come.
    void settleProbe(uint64_t nowUs);
    void switchKeyboard(KeyboardProtocol keyboard);
    void redrawAll();
    void handleWakes();
    // Decoded events to the PC; the terminal's answers to the probe.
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
    FeatureProbe probe_;
    bool probing_ = false;           // answers are still taken from the input
    bool probeSettled_ = false;      // the time-out or the last answer decided the keyboard
    uint64_t probeDeadlineUs_ = 0;
    uint64_t lastByteUs_ = 0;
    std::optional<uint64_t> lastBellUs_;
    unsigned tone_ = 0;
    bool suspended_ = false;
    bool restored_ = false;
};

}  // namespace terminal
