// The window frontend; see window_frontend.h.
#include "frontend/window/window_frontend.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "frontend/render/blink_phase.h"

namespace window {

namespace {

constexpr int kBaseWidth = 720;    // 80 cells of 9 dots
constexpr int kBaseHeight = 400;   // 25 rows of 16 lines

// Counts what is pushed, so a wait knows whether input arrived.
class CountingSink : public vpc::InputSink {
public:
    explicit CountingSink(vpc::InputSink& inner) : inner_(inner) {}
    void push(const vpc::InputEvent& e) override {
        ++count;
        inner_.push(e);
    }
    size_t count = 0;

private:
    vpc::InputSink& inner_;
};

// The largest whole scale at which the picture fits the display's usable area.
int fittingScale(int display) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return 1;
    return std::max(1, std::min(usable.w / kBaseWidth, usable.h / kBaseHeight));
}

bool isSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// The display systems to try: those the environment points at, then the
// Linux console's.  SDL would otherwise fall back to drawing off screen,
// where nobody sees the window; SDL_VIDEODRIVER still chooses freely.
void chooseVideoDrivers() {
    if (isSet("SDL_VIDEODRIVER")) return;
    std::string drivers;
    if (isSet("DISPLAY")) drivers += "x11,";
    if (isSet("WAYLAND_DISPLAY")) drivers += "wayland,";
    drivers += "kmsdrm";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

int timeoutMs(uint64_t wakeAt, uint64_t now) {
    if (wakeAt == UINT64_MAX) return -1;
    if (wakeAt <= now) return 0;
    const uint64_t ms = (wakeAt - now + 999) / 1000;
    return ms > uint64_t(INT_MAX) ? INT_MAX : int(ms);
}

}  // namespace

std::variant<std::unique_ptr<WindowFrontend>, std::string> WindowFrontend::open(const WindowOptions& options) {
    // A text editor's window should let the screen saver run.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // A text screen changes a few cells at a time: drawing it in software
    // costs well under a millisecond, where a software OpenGL (a machine
    // without a graphics card) wakes a thread per core for every frame.
    // SDL_RENDER_DRIVER still chooses another.
    if (!isSet("SDL_RENDER_DRIVER")) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    chooseVideoDrivers();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return std::string("editdem --window needs a graphical display, and none could be opened (") +
               SDL_GetError() +
               "). Run editdem without --window to use this terminal, or use --headless to run a script.";
    const int scale = fittingScale(0);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kBaseWidth * scale, kBaseHeight * scale, SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::string why = std::string("editdem cannot open its window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return why;
    }
    // Watched from the start: the display may go away at any moment.
    auto displayLoss = std::make_unique<DisplayLoss>(window);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::string why = std::string("editdem cannot draw into its window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return why;
    }
    return std::unique_ptr<WindowFrontend>(new WindowFrontend(options, window, renderer, std::move(displayLoss)));
}

WindowFrontend::WindowFrontend(const WindowOptions& options, SDL_Window* window, SDL_Renderer* renderer,
                               std::unique_ptr<DisplayLoss> displayLoss)
    : options_(options), window_(window), sdlRenderer_(renderer), displayLoss_(std::move(displayLoss)) {
    SDL_SetWindowMinimumSize(window_, kBaseWidth, kBaseHeight);
    SDL_RenderSetIntegerScale(sdlRenderer_, SDL_TRUE);
    // The PC draws its own pointer (a cell, or the program's arrow).
    if (options_.mouse) SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    ensureTexture(kBaseWidth, kBaseHeight);
    showFrame();
}

WindowFrontend::~WindowFrontend() {
    speaker_.setTone(0, clock_.nowUs());
    // Without its display the window is gone already; SDL's clean-up
    // would only talk to a dead connection.
    if (displayLoss_->lost()) return;
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(sdlRenderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowFrontend::ensureTexture(int width, int height) {
    if (texture_ && width == textureWidth_ && height == textureHeight_) return true;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    textureWidth_ = width;
    textureHeight_ = height;
    SDL_RenderSetLogicalSize(sdlRenderer_, width, height);
    return texture_ != nullptr;
}

void WindowFrontend::showFrame() {
    SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer_);
    if (texture_) SDL_RenderCopy(sdlRenderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(sdlRenderer_);
    ++stats_.frames;
}

void WindowFrontend::draw() {
    if (!hasView_ || ended_ || displayLoss_->lost()) return;
    const render::Rect changed = renderer_.render(lastView_, render::blinkPhaseAt(clock_.nowUs(), lastInputUs_));
    if (changed.empty()) return;
    const render::Image& image = renderer_.image();
    if (!ensureTexture(image.width, image.height)) return;
    const SDL_Rect area{changed.x, changed.y, changed.width, changed.height};
    const uint32_t* first = image.pixels.data() + size_t(changed.y) * size_t(image.width) + size_t(changed.x);
    SDL_UpdateTexture(texture_, &area, first, image.width * int(sizeof(uint32_t)));
    stats_.pixelsDrawn += uint64_t(changed.width) * uint64_t(changed.height);
    showFrame();
}

void WindowFrontend::present(const vpc::ScreenView& screen) {
    if (ended_) return;
    lastView_ = screen;
    hasView_ = true;
    input_.setGeometry(screen.cols, screen.rows, screen.cellWidth, screen.cellHeight);
    draw();
}

void WindowFrontend::setTone(unsigned hz) {
    if (!ended_) speaker_.setTone(hz, clock_.nowUs());
}

void WindowFrontend::toggleFullScreen() {
    fullScreen_ = !fullScreen_;
    SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    showFrame();
}

void WindowFrontend::endRun(int status) {
    ended_ = true;
    endStatus_ = status;
    speaker_.setTone(0, clock_.nowUs());
    if (status == kLostDisplayStatus)
        clipboard_.disable();
    else
        SDL_HideWindow(window_);
    throw vpc::MachineExit{status};
}

void WindowFrontend::handle(const std::vector<SDL_Event>& events, vpc::InputSink& sink) {
    for (size_t i = 0; i < events.size(); ++i) {
        const SDL_Event& e = events[i];
        if (e.type == SDL_QUIT) endRun(0);
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: endRun(0);
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESTORED: showFrame(); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: input_.releaseAll(sink); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: input_.syncLocks(uint16_t(SDL_GetModState()), sink); break;
                default: break;
            }
            continue;
        }
        if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
            // The texture's contents are gone: draw everything again.
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = nullptr;
            renderer_.invalidate();
            draw();
            continue;
        }
        const SDL_Event* next = i + 1 < events.size() ? &events[i + 1] : nullptr;
        if (input_.take(e, next, sink)) ++i;
    }
    if (input_.takeFullScreenToggle()) toggleFullScreen();
}

void WindowFrontend::waitForInput(uint64_t deadlineUs, vpc::InputSink& sink) {
    if (ended_) {
        // After the close the program's polls find nothing; a wait ends it again.
        if (deadlineUs > clock_.nowUs()) throw vpc::MachineExit{endStatus_};
        return;
    }
    CountingSink counting(sink);
    std::vector<SDL_Event> events;
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) events.push_back(e);
        if (displayLoss_->lost()) endRun(kLostDisplayStatus);
        if (!events.empty()) {
            handle(events, counting);
            events.clear();
        }
        if (counting.count > 0) lastInputUs_ = clock_.nowUs();   // the cursor blinks again
        const uint64_t now = clock_.nowUs();
        draw();   // the blink phase may have moved on
        if (counting.count > 0 || now >= deadlineUs) return;

        uint64_t wakeAt = std::min(deadlineUs, speaker_.idle(now));
        wakeAt = std::min(wakeAt, render::nextBlinkChangeUs(now, lastInputUs_, renderer_.cursorBlinks(),
                                                            renderer_.textBlinks()));
            if (SDL_WaitEventTimeout(&e, timeoutMs(wakeAt, now))) events.push_back(e);
        ++stats_.wakeUps;
    }
}

}  // namespace window
