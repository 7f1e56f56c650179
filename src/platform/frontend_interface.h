// The interface between the virtual PC and the frontends that show it.
//
// A frontend (terminal, headless script, graphical window) sees the PC
// only through this header: it reports input as hardware-level events,
// it is asked to present the text screen, to sound the speaker and to
// wait.  The machine runs on one thread; it calls the frontend, never the
// other way round, except for the input events a frontend pushes into the
// sink it is handed while waiting.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/pc_keys.h"

namespace vpc {

// ---- input ----------------------------------------------------------------

enum class KeyAction : uint8_t { Press, Repeat, Release };

// A physical key went down, repeated or came up.
struct KeyEvent {
    Key key = Key::None;
    KeyAction action = KeyAction::Press;
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// A character that has no key of its own on the PC keyboard (typed as
// Alt plus keypad digits on a real PC): becomes keystroke word 00xx.
struct CharEvent {
    uint8_t cp437 = 0;
    friend bool operator==(const CharEvent&, const CharEvent&) = default;
};

// The Num Lock and Caps Lock toggles as the host reports them.
struct LockEvent {
    bool numLock = false;
    bool capsLock = false;
    friend bool operator==(const LockEvent&, const LockEvent&) = default;
};

namespace mouse_button {
inline constexpr uint8_t Left = 1;
inline constexpr uint8_t Right = 2;
inline constexpr uint8_t Middle = 4;
}  // namespace mouse_button

// The pointer's position and the buttons held.  In cell coordinates, x is
// the column times 8 plus the pixel within the cell (0-7) and y the row
// times 16 plus the scan line within the cell (0-15), both 0-based; in
// driver units, x and y are what INT 33h function 3 would return.
struct MouseEvent {
    enum class Space : uint8_t { Cell, DriverUnits };
    Space space = Space::Cell;
    int16_t x = 0;
    int16_t y = 0;
    uint8_t buttons = 0;
    friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

using InputEvent = std::variant<KeyEvent, CharEvent, LockEvent, MouseEvent>;

class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void push(const InputEvent& event) = 0;
};

// ---- time -----------------------------------------------------------------

// Wall-clock date and time at the moment the machine started.
struct CivilTime {
    int year = 1994, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

// Microseconds since the machine started: real time for a person, virtual
// time (advanced only by the script) for headless runs.
class Clock {
public:
    virtual ~Clock() = default;
    virtual uint64_t nowUs() const = 0;
    virtual CivilTime startTime() const = 0;
};

// ---- output ---------------------------------------------------------------

// What the PC shows: text memory with its geometry, the hardware cursor,
// the blink switch and the character generator.
struct ScreenView {
    const uint8_t* cells = nullptr;   // character, attribute pairs, row-major
    int cols = 80;
    int rows = 25;
    bool cursorVisible = true;
    int cursorRow = 0;                // 0-based
    int cursorCol = 0;
    int cursorStart = 6;              // scan lines of the cursor within the cell
    int cursorEnd = 7;
    int cellHeight = 16;              // scan lines per character
    bool blink = true;                // attribute bit 7: blink (true) or bright background
    // Monochrome text (mode 7): attributes are not colours but normal,
    // bright (bit 3), underlined (foreground 1) and reverse (70h) text.
    bool monochrome = false;
    // Plane 2 of video memory (64 KiB): the character generator's 8 maps
    // of 256 glyphs x 32 bytes.  Maps 0-3 start at 0000h, 4000h, 8000h,
    // C000h; maps 4-7 at 2000h, 6000h, A000h, E000h (as on a VGA).
    const uint8_t* fontRam = nullptr;
    uint8_t fontMapA = 0;             // map used for attribute bit 3 clear
    uint8_t fontMapB = 0;             // map used for attribute bit 3 set

    // How the adapter turns cells into pixels (a pixel frontend's concern).
    // Dots per character: 9 on a VGA (and a monochrome display adapter),
    // 8 on an EGA or a CGA; the ninth dot is the background, or, with
    // lineGraphics, a copy of the eighth for characters C0h-DFh, so that
    // line-drawing characters join up.
    int cellWidth = 9;
    bool lineGraphics = true;
    // The scan line on which characters of foreground colour 1 and
    // background 0 are underlined (as mode 7's normal underlined text
    // is); -1 when it lies outside the cell (the colour modes).
    int underlineLine = -1;
    // The sixteen attribute colours as the display shows them, 0xRRGGBB:
    // through the palette registers and the colour DAC on a VGA, the
    // palette registers on an EGA, fixed on a CGA.
    std::array<uint32_t, 16> palette = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                        0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                        0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
};

// Where map `map` (0-7) of the character generator starts in plane 2
// (the layout ScreenView::fontRam describes), and the bytes per glyph.
constexpr uint32_t fontMapOffset(unsigned map) {
    return uint32_t((map & 3u) * 0x4000u + ((map & 4u) ? 0x2000u : 0u));
}
inline constexpr unsigned kFontGlyphStride = 32;

enum class Adapter : uint8_t { Cga, Ega, Vga };

struct FrontendCaps {
    Adapter adapter = Adapter::Cga;   // the adapter the machine reports
    bool mouse = true;                // a pointing device is there
};

// ---- ending the run -------------------------------------------------------

// The program ended: by DOS (INT 21h 4Ch or INT 20h), or because the
// frontend ended it (a script ran out or asked for an exit, the terminal
// hung up).  A frontend throws it from waitForInput or sleepUntil; it
// unwinds through the machine and the program to the application's top
// level, which reports `code` as the exit status.
struct MachineExit {
    int code = 0;
};

// The clipboard of the window system a frontend draws on, which can be
// written and read (a terminal's own clipboard channel can only be
// written).  The host clipboard prefers it to the helper commands.
class WindowClipboard {
public:
    virtual ~WindowClipboard() = default;
    // For descriptions of the clipboard methods in use ("window").
    virtual std::string_view name() const = 0;
    // False when the window system did not take the text.
    virtual bool setText(std::string_view utf8) = 0;
    // The clipboard's text (UTF-8); no value when it is empty or unreadable.
    virtual std::optional<std::string> text() = 0;
};

class Frontend {
public:
    virtual ~Frontend() = default;

    virtual FrontendCaps caps() const = 0;
    virtual const Clock& clock() const = 0;

    // The machine has nothing to do before `deadlineUs` (clock time) unless
    // input arrives.  Push any input into `sink`, returning as soon as some
    // was pushed or the deadline has passed.  A deadline at or before now
    // asks only for input that is already there.
    virtual void waitForInput(uint64_t deadlineUs, InputSink& sink) = 0;

    // Let time pass until `deadlineUs` without the program taking input (a
    // beep's duration, a delay loop): input that arrives is pushed into
    // `sink` and stays queued.  Frontends on virtual time just advance it.
    virtual void sleepUntil(uint64_t deadlineUs, InputSink& sink) {
        while (clock().nowUs() < deadlineUs) waitForInput(deadlineUs, sink);
    }

    // Show the screen.  Called when the program waits and at a modest rate
    // while it computes; the frontend decides what changed.
    virtual void present(const ScreenView& screen) = 0;

    // The PC speaker: a square wave of `hz`, or silence for 0.
    virtual void setTone(unsigned hz) = 0;

    // Copy text to the clipboard of the terminal or window itself (OSC 52);
    // false when the frontend has no such channel.
    virtual bool copyToClipboard(std::string_view utf8) {
        (void)utf8;
        return false;
    }

    // The window system's clipboard while this frontend shows a window;
    // null for frontends without one.
    virtual WindowClipboard* windowClipboard() { return nullptr; }

    // Hand the terminal to another program and take it back.
    virtual void suspend() {}
    virtual void resume() {}
};

}  // namespace vpc
