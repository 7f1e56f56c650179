// The window frontend: the virtual PC's VGA text screen in a desktop
// window, drawn pixel for pixel by the text-mode renderer, with keys as
// physical presses and releases, the mouse in pixels and the speaker as
// sound (docs/settings.md, "The window").
//
// The window is 720 x 400 pixels (80 x 25 cells of 9 x 16) times the
// largest whole number that fits the screen, and keeps the picture at a
// whole-number scale, centred, however it is resized; Alt-Enter switches
// full screen on and off.  A frame is drawn only when something on the
// screen changed; while the program waits the window sleeps until input
// arrives, the machine's deadline passes, or something that blinks (the
// cursor, blinking text) is due to change.
//
// Closing the window ends the program through its own way out: the
// exit procedure runs and DOS closes the files.  Waits of the program
// after that end it again; its polls find no input, so the exit
// procedure's own work finishes.  A display that goes away ends the run
// the same way, with the status of a terminal hang-up.
#pragma once

#include <SDL_events.h>
#include <SDL_render.h>
#include <SDL_video.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "frontend/render/text_mode_renderer.h"
#include "frontend/window/display_loss.h"
#include "frontend/window/sdl_clipboard.h"
#include "frontend/window/speaker.h"
#include "frontend/window/window_input.h"
#include "frontend/window/window_options.h"
#include "platform/core/clocks.h"
#include "platform/frontend_interface.h"

namespace window {

// The exit status after the display went away, as a terminal's hang-up.
inline constexpr int kLostDisplayStatus = 129;

class WindowFrontend : public vpc::Frontend {
public:
    // Opens the window, or says why there is none.
    static std::variant<std::unique_ptr<WindowFrontend>, std::string> open(const WindowOptions& options);
    ~WindowFrontend() override;
    WindowFrontend(const WindowFrontend&) = delete;
    WindowFrontend& operator=(const WindowFrontend&) = delete;

    vpc::FrontendCaps caps() const override { return {vpc::Adapter::Vga, options_.mouse}; }
    const vpc::Clock& clock() const override { return clock_; }
    void waitForInput(uint64_t deadlineUs, vpc::InputSink& sink) override;
    void present(const vpc::ScreenView& screen) override;
    void setTone(unsigned hz) override;
    vpc::WindowClipboard* windowClipboard() override { return &clipboard_; }

    // Counters for benchmarks: frames shown, cells' pixels drawn, sleeps ended.
    struct Stats {
        uint64_t frames = 0;
        uint64_t pixelsDrawn = 0;
        uint64_t wakeUps = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    WindowFrontend(const WindowOptions& options, SDL_Window* window, SDL_Renderer* renderer,
                   std::unique_ptr<DisplayLoss> displayLoss);
    // Handles a batch of events in order; ends the run on a close.
    void handle(const std::vector<SDL_Event>& events, vpc::InputSink& sink);
    // Draws what changed of the last screen in the current blink phase.
    void draw();
    void showFrame();
    bool ensureTexture(int width, int height);
    void toggleFullScreen();
    [[noreturn]] void endRun(int status);

    WindowOptions options_;
    SDL_Window* window_;
    SDL_Renderer* sdlRenderer_;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
    render::TextModeRenderer renderer_;
    vpc::ScreenView lastView_;
    bool hasView_ = false;
    std::unique_ptr<DisplayLoss> displayLoss_;
    WindowInput input_;
    Speaker speaker_;
    SdlClipboard clipboard_;
    vpc::RealClock clock_;
    uint64_t lastInputUs_ = 0;   // the cursor blinks for a while after it (blink_phase.h)
    bool fullScreen_ = false;
    bool ended_ = false;    // the run was ended from here
    int endStatus_ = 0;
    Stats stats_;
};

}  // namespace window
