// The window's key events as the PC sees them: SDL key presses, repeats,
// releases and text, through the window's input translation and the
// BIOS, to keystroke words and shift flags, one table of cases with lone
// modifiers, releases, other layouts, the keypad and the locks; then the
// mouse positions in cell space and the wheel.
#include <gtest/gtest.h>

#include <cstring>
#include <iomanip>
#include <sstream>

#include "frontend/window/window_input.h"
#include "platform/core/bios_data_area.h"
#include "platform/core/memory_map.h"
#include "platform/pc/pc.h"
#include "support/fake_frontend.h"

namespace window {
namespace {

// Only the scancode, modifier state and repeat flag are filled in; keysym.sym stays zero, so no
// case can depend on it. What a layout makes of a key reaches the translation solely through a
// separate text event.
SDL_Event keyEvent(bool down, SDL_Scancode code, uint16_t mods = 0, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mods;
    return e;
}
SDL_Event down(SDL_Scancode code, uint16_t mods = 0) { return keyEvent(true, code, mods); }
SDL_Event repeat(SDL_Scancode code, uint16_t mods = 0) { return keyEvent(true, code, mods, true); }
SDL_Event up(SDL_Scancode code, uint16_t mods = 0) { return keyEvent(false, code, mods); }
// The zeroed event and the size less one keep the copied text terminated, even if `utf8` were
// longer than SDL's buffer; the excess would be cut off.
SDL_Event text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}
// translate() looks only at the event type, so any SDL_WINDOWEVENT in a list would act as a focus
// loss.
SDL_Event focusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

// Keeps a copy of each translated event in order of arrival, so that a test can compare the list
// or feed it to a PC afterwards.
class Recorder : public vpc::InputSink {
public:
    void push(const vpc::InputEvent& e) override { events.push_back(e); }
    std::vector<vpc::InputEvent> events;
};

// Runs `events` through the translation, as the frontend does (a focus
// loss releases everything).
std::vector<vpc::InputEvent> translate(WindowInput& input, const std::vector<SDL_Event>& events) {
    Recorder r;
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].type == SDL_WINDOWEVENT) {
            input.releaseAll(r);
            continue;
        }
        // take() also sees the event that follows, null at the end of the list, and returns true
        // when it has used that one up too. The extra step then skips it: if a press of A at index
        // 0 takes its text at index 1, the loop goes on with the release at index 2. Without the
        // skip the text would be translated a second time.
        if (input.take(events[i], i + 1 < events.size() ? &events[i + 1] : nullptr, r)) ++i;
    }
    return r.events;
}

// The width is a minimum with zeros in front: hex(2, 2) gives "02", and a value needing more
// digits is not cut.
std::string hex(unsigned v, int digits) {
    std::ostringstream s;
    s << std::uppercase << std::hex << std::setw(digits) << std::setfill('0') << v;
    return s.str();
}

// What the PC makes of the input: the keystroke words in its buffer, and
// the shift flags 0017h and 0018h after each input event.
struct PcSeen {
    std::vector<std::string> words;
    std::vector<std::string> flags;
};

// Feeds the events to a new PC one at a time, so `flags` gets exactly one entry per input event.
// The keystrokes are read only after the last event and until then collect in the BIOS buffer.
PcSeen deliver(const std::vector<vpc::InputEvent>& input) {
    vpc::testing::FakeFrontend fe(vpc::FrontendCaps{vpc::Adapter::Vga, false});
    vpc::Pc pc(fe, vpc::Settings{});
    PcSeen seen;
    auto& m = pc.memory();
    for (const vpc::InputEvent& e : input) {
        fe.queue(e);
        // One wait per queued event, so the flag bytes are read before the next event can change
        // them.
        pc.machine().waitForInput(vpc::WaitKind::TimeSlice);
        seen.flags.push_back(hex(m.read8(vpc::memory_map::bda(vpc::bda::kShiftFlags1)), 2) + " " +
                             hex(m.read8(vpc::memory_map::bda(vpc::bda::kShiftFlags2)), 2));
    }
    // Function 11h of INT 16h reports through the zero flag whether a keystroke is waiting, and
    // 10h removes it. Asking first matters because 10h waits for a key when the buffer is empty.
    // These are the enhanced calls, which keep the E0h low byte of the grey keys, as in "48E0" for
    // Up.
    for (;;) {
        vpc::Regs r;
        r.ax = 0x1100;
        r = pc.int86(0x16, r);
        if (r.zero()) break;
        r.ax = 0x1000;
        seen.words.push_back(hex(pc.int86(0x16, r).ax, 4));
    }
    return seen;
}

TEST(WindowKeys, KeyEventsBecomeKeystrokeWords) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<std::string> words;
        // After each PC input event, the first being the host's lock state;
        // empty: not checked.
        std::vector<std::string> flags;
    };
    // A word is the scan code, then the character: 1E61 is key 1Eh with "a" (61h). The German "z"
    // comes out as 2C7A, the scan code of the key that types z on a US keyboard, and é as 0082,
    // its code page 437 value with no scan code. In the flag pairs the first byte has 01 right
    // Shift, 02 left Shift, 04 Ctrl, 08 Alt, 20 Num Lock and 40 Caps Lock; the second has 01 left
    // Ctrl and 02 left Alt, so the right-hand keys leave it 00.
    const Case cases[] = {
        {"a", {down(SDL_SCANCODE_A), text("a"), up(SDL_SCANCODE_A)}, {"1E61"}, {"00 00", "00 00", "00 00"}},
        {"left Shift with A",
         {down(SDL_SCANCODE_LSHIFT), down(SDL_SCANCODE_A), text("A"), up(SDL_SCANCODE_A), up(SDL_SCANCODE_LSHIFT)},
         {"1E41"},
         {"00 00", "02 00", "02 00", "02 00", "00 00"}},
        {"right Shift alone", {down(SDL_SCANCODE_RSHIFT), up(SDL_SCANCODE_RSHIFT)}, {}, {"00 00", "01 00", "00 00"}},
        {"a lone tap of left Alt", {down(SDL_SCANCODE_LALT), up(SDL_SCANCODE_LALT)}, {}, {"00 00", "08 02", "00 00"}},
        {"a lone tap of right Alt", {down(SDL_SCANCODE_RALT), up(SDL_SCANCODE_RALT)}, {}, {"00 00", "08 00", "00 00"}},
        {"right Ctrl alone", {down(SDL_SCANCODE_RCTRL), up(SDL_SCANCODE_RCTRL)}, {}, {"00 00", "04 00", "00 00"}},
        {"Ctrl-C (no text)",
         {down(SDL_SCANCODE_LCTRL), down(SDL_SCANCODE_C), up(SDL_SCANCODE_C), up(SDL_SCANCODE_LCTRL)},
         {"2E03"},
         {"00 00", "04 01", "04 01", "04 01", "00 00"}},
        {"Alt-X with its text",
         {down(SDL_SCANCODE_LALT), down(SDL_SCANCODE_X), text("x"), up(SDL_SCANCODE_X), up(SDL_SCANCODE_LALT)},
         {"2D00"},
         {}},
        {"a held key repeats",
         {down(SDL_SCANCODE_A), text("a"), repeat(SDL_SCANCODE_A), text("a"), up(SDL_SCANCODE_A)},
         {"1E61", "1E61"},
         {}},
        {"a release without its press is dropped", {up(SDL_SCANCODE_F1)}, {}, {}},
        {"the Y key of a German layout types z", {down(SDL_SCANCODE_Y), text("z"), up(SDL_SCANCODE_Y)}, {"2C7A"}, {}},
        {"AltGr-Q of a German layout types @ with AltGr let go",
         {down(SDL_SCANCODE_RALT), down(SDL_SCANCODE_Q), text("@"), up(SDL_SCANCODE_Q), up(SDL_SCANCODE_RALT)},
         {"0340"},
         {}},
        {"a character without a PC key", {text("\xC3\xA9")}, {"0082"}, {}},
        {"a character code page 437 lacks is dropped", {text("\xE2\x82\xAC")}, {}, {}},
        {"keypad 1 with Num Lock on",
         {down(SDL_SCANCODE_KP_1, KMOD_NUM), text("1"), up(SDL_SCANCODE_KP_1, KMOD_NUM)},
         {"4F31"},
         {"20 00", "20 00", "20 00"}},
        {"Caps Lock from the host", {down(SDL_SCANCODE_A, KMOD_CAPS), text("A"), up(SDL_SCANCODE_A, KMOD_CAPS)},
         {"1E41"}, {"40 00", "40 00", "40 00"}},
        {"Ctrl-Enter", {down(SDL_SCANCODE_LCTRL), down(SDL_SCANCODE_RETURN), up(SDL_SCANCODE_RETURN),
                        up(SDL_SCANCODE_LCTRL)}, {"1C0A"}, {}},
        {"the grey Up key", {down(SDL_SCANCODE_UP), up(SDL_SCANCODE_UP)}, {"48E0"}, {}},
        {"Alt-Enter goes to the window, not the PC",
         {down(SDL_SCANCODE_LALT), down(SDL_SCANCODE_RETURN), repeat(SDL_SCANCODE_RETURN), up(SDL_SCANCODE_RETURN),
          up(SDL_SCANCODE_LALT)},
         {},
         {"00 00", "08 02", "00 00"}},
        {"losing the focus lets go of held keys",
         {down(SDL_SCANCODE_LSHIFT), down(SDL_SCANCODE_RCTRL), focusLost()},
         {},
         {"00 00", "02 00", "06 00", "04 00", "00 00"}},
    };
    for (const Case& c : cases) {
        // A new translation for each case, so held keys and lock states from one case cannot reach
        // the next.
        WindowInput input;
        const PcSeen seen = deliver(translate(input, c.events));
        EXPECT_EQ(seen.words, c.words) << c.what;
        if (!c.flags.empty()) {
            EXPECT_EQ(seen.flags, c.flags) << c.what;
        }
    }
}

TEST(WindowKeys, AltEnterAsksForFullScreenOnce) {
    WindowInput input;
    // The translated events are ignored here; the request stays in `input` until
    // takeFullScreenToggle() collects it, which also clears it. The repeat must not leave a second
    // one.
    translate(input, {down(SDL_SCANCODE_LALT), down(SDL_SCANCODE_RETURN), repeat(SDL_SCANCODE_RETURN)});
    EXPECT_TRUE(input.takeFullScreenToggle());
    EXPECT_FALSE(input.takeFullScreenToggle());
    // With Ctrl as well it is the PC's key.
    WindowInput other;
    translate(other, {down(SDL_SCANCODE_LCTRL), down(SDL_SCANCODE_LALT), down(SDL_SCANCODE_RETURN)});
    EXPECT_FALSE(other.takeFullScreenToggle());
}

SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// A new WindowInput must report its first motion even at 0,0, so each case expects exactly one
// event.
TEST(WindowMouse, PixelsBecomeCellPositionsWithTheDotWithin) {
    struct Case {
        int cellWidth, cellHeight;
        int x, y;
        int16_t cellX, cellY;   // column * 8 + dot, row * 16 + line
    };
    const Case cases[] = {
        {9, 16, 0, 0, 0, 0},
        {9, 16, 7, 15, 7, 15},
        {9, 16, 8, 3, 7, 3},            // the ninth dot counts as the eighth
        {9, 16, 9, 16, 8, 16},          // the next cell's first dot
        {9, 16, 719, 399, 79 * 8 + 7, 24 * 16 + 15},
        {9, 16, -20, 900, 0, 24 * 16 + 15},   // outside the picture: its edge
        {8, 14, 13, 27, 13, 16 + 14},   // an EGA's 14 lines count as 16
    };
    for (const Case& c : cases) {
        WindowInput input;
        input.setGeometry(80, 25, c.cellWidth, c.cellHeight);
        const std::vector<vpc::InputEvent> got = translate(input, {motion(c.x, c.y)});
        ASSERT_EQ(got.size(), 1u);
        const auto& m = std::get<vpc::MouseEvent>(got[0]);
        EXPECT_EQ(m.space, vpc::MouseEvent::Space::Cell);
        EXPECT_EQ(m.x, c.cellX) << c.x << "," << c.y << " in " << c.cellWidth << "x" << c.cellHeight;
        EXPECT_EQ(m.y, c.cellY) << c.x << "," << c.y << " in " << c.cellWidth << "x" << c.cellHeight;
    }
}

// No setGeometry() call is made, so the positions rest on the initial geometry: x = 18 is dot 0 of
// column 2 in cells 9 wide, hence 16. The press at the same spot adds only the button, and a wheel
// value of -2 becomes two full taps of the Down key.
TEST(WindowMouse, ButtonsAndWheel) {
    WindowInput input;
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_RIGHT;
    press.button.x = 18;
    press.button.y = 32;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    const std::vector<vpc::InputEvent> got = translate(input, {motion(18, 32), press, wheel});
    const std::vector<vpc::InputEvent> expected = {
        vpc::MouseEvent{vpc::MouseEvent::Space::Cell, 16, 32, 0},
        vpc::MouseEvent{vpc::MouseEvent::Space::Cell, 16, 32, vpc::mouse_button::Right},
        vpc::KeyEvent{vpc::Key::Down, vpc::KeyAction::Press},
        vpc::KeyEvent{vpc::Key::Down, vpc::KeyAction::Release},
        vpc::KeyEvent{vpc::Key::Down, vpc::KeyAction::Press},
        vpc::KeyEvent{vpc::Key::Down, vpc::KeyAction::Release},
    };
    EXPECT_EQ(got, expected);
    // A motion that ends on the same dot (the eighth and the ninth) says nothing new.
    EXPECT_EQ(translate(input, {motion(25, 32)}).size(), 1u);
    // x = 25 is dot 7 of column 2, cell position 23, and x = 26 is dot 8, held to 7 and so 23
    // again. This works only because `input` remembers the last position between calls to
    // translate().
    EXPECT_TRUE(translate(input, {motion(26, 32)}).empty());
}

}  // namespace
}  // namespace window
