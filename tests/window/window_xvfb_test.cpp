// The window on a real (virtual) X display: editdem --window --keytest
// under Xvfb, driven by xdotool with keys, a lone Alt tap, the pointer
// and a click, shows pixel for pixel what the headless `png` command
// draws for the same input, and so does the demo with its floating arrow; closing the window and losing the display
// end the run cleanly; without a display the window says so.  Skipped,
// with the reason, where Xvfb or xdotool cannot run.
#include <gtest/gtest.h>
#include <climits>
#include <filesystem>
#include <X11/Xlib.h>

#include "app/run_binary.h"
#include "frontend/render/png_writer.h"
#include "render/png_reader.h"
#include "xvfb_session.h"

namespace window {
namespace {

using namespace std::chrono_literals;

constexpr int kScreenWidth = 1024, kScreenHeight = 768;   // 720 x 400 fits once, not twice

// A directory of this test process's own, removed when it ends; a
// failing step's screenshot is left in a directory the message names.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = ::testing::TempDir() + "window-test-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern + "/";
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path_.empty() && !keep) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    bool keep = false;

private:
    std::string path_;
};

ScratchDir& scratchDir() {
    static ScratchDir dir;
    return dir;
}

std::string scratch(const std::string& name) { return scratchDir().path() + name; }

// Rows of pixels of the window to compare: from `top` to before `bottom`.
struct Band {
    int top = 0, bottom = INT_MAX;
};

// How many pixels of the window's area on the screen differ from `expected`.
size_t differences(const render::Image& screen, const xvfb::Geometry& at, const render::Image& expected, Band band) {
    size_t n = 0;
    for (int y = std::max(0, band.top); y < std::min(expected.height, band.bottom); ++y)
        for (int x = 0; x < expected.width; ++x)
            if (screen.at(at.x + x, at.y + y) != expected.at(x, y)) ++n;
    return n;
}

class WindowOnXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xvfb::onPath("xdotool")) GTEST_SKIP() << "xdotool is not installed (tools/setup.sh installs it)";
        std::string why;
        display = xvfb::Display::start(kScreenWidth, kScreenHeight, why);
        if (!display) GTEST_SKIP() << "no virtual display: " << why;
        // Keep the host pointer off the window until a step moves it there.
        display->run({"xdotool", "mousemove", "1000", "750"});
    }

    std::unique_ptr<xvfb::Child> startWindow(const std::string& err, const std::vector<std::string>& args) {
        std::vector<std::string> argv = {apptest::binary(), "--window"};
        argv.insert(argv.end(), args.begin(), args.end());
        return std::make_unique<xvfb::Child>(
            argv,
            // The leak checker of the sanitizer build stays off for the
            // window's process: the system libraries SDL loads (D-Bus, the X
            // libraries it opens and closes itself) keep memory past the end.
            std::vector<std::string>{display->env(), "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=dummy",
                                     "ASAN_OPTIONS=detect_leaks=0"},
            "", err);
    }

    // Starts the window and waits for it to appear.  A virtual display
    // that refused the window's first connection (seen on a loaded machine:
    // the program then ends at once saying it found no display) gets one
    // more try; any other failure is the test's to report.
    std::pair<std::unique_ptr<xvfb::Child>, std::optional<std::string>> openWindow(
        const std::string& err, const std::vector<std::string>& args = {"--keytest"}) {
        for (int attempt = 0;; ++attempt) {
            auto editdem = startWindow(err, args);
            std::optional<std::string> id = xvfb::findWindow(*display, "editdem", 10s);
            const bool refused = !id && editdem->wait(0ms) == std::optional<int>(1) &&
                                 xvfb::readFile(err).find("needs a graphical display") != std::string::npos;
            if (id || !refused || attempt == 1) return {std::move(editdem), id};
        }
    }

    // Waits until the window shows `expected`; on a timeout, says how it
    // differs and leaves the screen as a PNG to look at.
    void expectShown(const xvfb::Geometry& at, const render::Image& expected, const std::string& step, Band band = {}) {
        size_t diff = 0;
        std::string why;
        std::optional<render::Image> screen;
        for (auto until = xvfb::Clock::now() + 10s; xvfb::Clock::now() < until;) {
            screen = display->screenshot(why);
            ASSERT_TRUE(screen) << why;
            diff = differences(*screen, at, expected, band);
            if (diff == 0) return;
            std::this_thread::sleep_for(50ms);
        }
        render::Image window;
        window.resize(expected.width, expected.height);
        for (int y = 0; y < expected.height; ++y)
            for (int x = 0; x < expected.width; ++x) window.pixels[size_t(y) * size_t(expected.width) + size_t(x)] =
                screen->at(at.x + x, at.y + y);
        const std::string shot = scratch(step + ".png");
        render::writePng(shot, window);
        scratchDir().keep = true;
        ADD_FAILURE() << step << ": " << diff << " pixels differ from the headless picture; the window: " << shot;
    }

    std::unique_ptr<xvfb::Display> display;
};

// The headless run of the same steps, one picture after each.
std::vector<render::Image> headlessPictures(const std::vector<std::string>& steps,
                                            const std::vector<std::string>& args = {"--keytest"}) {
    std::string script;
    std::vector<std::string> files;
    for (size_t i = 0; i <= steps.size(); ++i) {
        if (i > 0) script += steps[i - 1] + "\n";
        files.push_back(scratch("expected-" + std::to_string(i) + ".png"));
        script += "png \"" + files.back() + "\"\n";
    }
    const std::string path = scratch("steps.script");
    std::ofstream(path) << script;
    std::vector<std::string> argv = args;
    argv.insert(argv.end(), {"--adapter", "vga", "--no-host-services", "--headless", path});
    apptest::Outcome o = apptest::runEditdem(argv);
    EXPECT_EQ(o.status, 0) << o.err;
    std::vector<render::Image> pictures;
    for (const std::string& f : files) {
        std::string why;
        std::optional<render::Image> image = render::testing::readPng(f, why);
        EXPECT_TRUE(image) << why;
        pictures.push_back(image.value_or(render::Image{}));
    }
    return pictures;
}

TEST_F(WindowOnXvfb, ShowsTheHeadlessPicturesForKeysAltTapAndClick) {
    // Row 8, column 17 of the screen (1-based): the pointer's cell.
    const std::vector<std::string> headlessSteps = {"key a",        "hold LAlt",    "release LAlt",
                                                    "mouse 8 17",   "press left",   "release left",
                                                    "key Esc Esc"};
    const std::vector<render::Image> expected = headlessPictures(headlessSteps);
    ASSERT_EQ(expected.size(), headlessSteps.size() + 1);

    const std::string err = scratch("window.err");
    auto [editdem, id] = openWindow(err);
    ASSERT_TRUE(id) << "no window appeared: " << xvfb::readFile(err);
    const std::optional<xvfb::Geometry> at = xvfb::windowGeometry(*display, *id);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->width, 720);
    EXPECT_EQ(at->height, 400);
    display->run({"xdotool", "windowfocus", "--sync", *id});

    const std::string cellX = std::to_string(at->x + 16 * 9 + 4), cellY = std::to_string(at->y + 7 * 16 + 8);
    const std::vector<std::vector<std::string>> windowSteps = {
        {"xdotool", "key", "a"},
        {"xdotool", "keydown", "Alt_L"},
        {"xdotool", "keyup", "Alt_L"},
        {"xdotool", "mousemove", cellX, cellY},
        {"xdotool", "mousedown", "1"},
        {"xdotool", "mouseup", "1"},
    };
    expectShown(*at, expected[0], "start");
    for (size_t i = 0; i < windowSteps.size(); ++i) {
        display->run(windowSteps[i]);
        expectShown(*at, expected[i + 1], "after " + headlessSteps[i]);
    }
    // Esc twice leaves the key test, and with it the program.
    display->run({"xdotool", "key", "Escape", "Escape"});
    EXPECT_EQ(editdem->wait(10s), std::optional<int>(0)) << xvfb::readFile(err);
}

// What a window manager sends when the close button is pressed.
void askToClose(const xvfb::Display& d, const std::string& window) {
    ::Display* x = XOpenDisplay(d.name().c_str());
    ASSERT_NE(x, nullptr);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = Window(std::stoul(window));
    e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, e.xclient.window, False, NoEventMask, &e);
    XCloseDisplay(x);
}

TEST_F(WindowOnXvfb, ClosingTheWindowEndsTheProgram) {
    const std::string err = scratch("close.err");
    auto [editdem, id] = openWindow(err);
    ASSERT_TRUE(id) << xvfb::readFile(err);
    askToClose(*display, *id);
    EXPECT_EQ(editdem->wait(10s), std::optional<int>(0)) << xvfb::readFile(err);
}

TEST_F(WindowOnXvfb, LosingTheDisplayEndsTheRunCleanly) {
    const std::string err = scratch("lost.err");
    auto [editdem, id] = openWindow(err);
    ASSERT_TRUE(id) << xvfb::readFile(err);
    // The program runs (its screen is up) when the display goes away.
    const std::optional<xvfb::Geometry> at = xvfb::windowGeometry(*display, *id);
    ASSERT_TRUE(at);
    expectShown(*at, headlessPictures({}).front(), "start");
    display->stop();
    EXPECT_EQ(editdem->wait(10s), std::optional<int>(129)) << xvfb::readFile(err);
    EXPECT_NE(xvfb::readFile(err).find("editdem: the display went away"), std::string::npos) << xvfb::readFile(err);
}

// A data directory of its own for each run of the demo: the pointer test
// shows only when its marker is not there yet.
std::string freshDataDir(const std::string& name) {
    const std::string dir = scratch(name);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST_F(WindowOnXvfb, TheDemoRunsWithTheFloatingArrow) {
    // The pointer test (the arrow at the screen's centre), Enter to the
    // demo menu, the arrow moved onto "Full Screen Editor Mode" and
    // clicked: the full-screen editor.  Its cursor and the line and column
    // on the menu bar blink, so there only rows 3 to 25 are compared.  The
    // click is one step: a button held down on the menu repeats as time
    // goes by, which the headless run (no time passes at a press) never
    // shows, so a picture between press and release would depend on how
    // long the window took to show it.
    const std::vector<std::string> headlessSteps = {"key Enter", "mouse 20 12", "click 20 12"};
    const std::vector<render::Image> expected =
        headlessPictures(headlessSteps, {"--data-dir", freshDataDir("headless-data")});
    ASSERT_EQ(expected.size(), headlessSteps.size() + 1);

    const std::string err = scratch("demo.err");
    auto [editdem, id] = openWindow(err, {"--data-dir", freshDataDir("window-data")});
    ASSERT_TRUE(id) << "no window appeared: " << xvfb::readFile(err);
    const std::optional<xvfb::Geometry> at = xvfb::windowGeometry(*display, *id);
    ASSERT_TRUE(at);
    display->run({"xdotool", "windowfocus", "--sync", *id});

    const std::string cellX = std::to_string(at->x + 11 * 9 + 4), cellY = std::to_string(at->y + 19 * 16 + 8);
    const std::vector<std::vector<std::string>> windowSteps = {
        {"xdotool", "key", "Return"},
        {"xdotool", "mousemove", cellX, cellY},
        {"xdotool", "click", "1"},
    };
    const Band editorText{2 * 16, INT_MAX};
    expectShown(*at, expected[0], "pointer test");
    for (size_t i = 0; i < windowSteps.size(); ++i) {
        display->run(windowSteps[i]);
        const bool inEditor = i + 1 == windowSteps.size();
        expectShown(*at, expected[i + 1], "demo after " + headlessSteps[i], inEditor ? editorText : Band{});
    }
    // Ctrl-Esc leaves the editor, Ctrl-Esc on the demo menu the program.
    display->run({"xdotool", "key", "ctrl+Escape"});
    display->run({"xdotool", "key", "ctrl+Escape"});
    EXPECT_EQ(editdem->wait(10s), std::optional<int>(0)) << xvfb::readFile(err);
}

TEST(WindowWithoutDisplay, SaysSoAndSuggestsTheTerminal) {
    const std::string err = scratch("nodisplay.err");
    xvfb::Child editdem({apptest::binary(), "--window"}, {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}, "", err);
    EXPECT_EQ(editdem.wait(10s), std::optional<int>(1));
    const std::string said = xvfb::readFile(err);
    EXPECT_NE(said.find("editdem --window needs a graphical display"), std::string::npos) << said;
    EXPECT_NE(said.find("without --window to use this terminal"), std::string::npos) << said;
}

}  // namespace
}  // namespace window
