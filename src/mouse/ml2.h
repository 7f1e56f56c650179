// ML2.BIN as its code sees it: the module, its data, the program's mouse
// control group and colour record, and the services every part of the
// library shares: text memory clipped to the 25 x 80 screen, the event
// ring and generated-key ring, the BIOS keyboard buffer, the pointer,
// the speaker, the mouse-to-cell conversion and the machine's tick
// demand.  An Ml2 is made for one call or one interrupt and holds no
// state of its own: everything lives in the PC's memory, except the tick
// demand, which the registration's native side owns (Ml2Native).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "binding/module.h"
#include "mouse/colour_table.h"
#include "mouse/key_names.h"
#include "mouse/ml2_data.h"
#include "mouse/mouse_group.h"

namespace mouse {

// The scan lines per text row the pointer's vertical position counts
// while the floating arrow runs (16 on a VGA, 14 on an EGA), as the arrow
// module reports it; 0 when it cannot say.
using RowHeightSource = std::function<uint16_t()>;

// What the library holds outside the PC's memory: its demand for every
// timer tick, made on first use for the machine the module runs on, and
// where it learns the arrow's row height.
struct Ml2Native {
    std::optional<vpc::TickDemand> ticks;
    RowHeightSource arrowRowHeight;
};

// A queued mouse event as read from the ring.
struct MouseEventEntry {
    int16_t kind = 0, vert = 0, horz = 0;
};

class Ml2 {
public:
    static constexpr int kRows = 25, kCols = 80;

    Ml2(bind::Module& m, Ml2Native& native) : m_(m), native_(native), d_(m.data<Ml2Data>()) {}

    bind::Module& module() const { return m_; }
    vpc::Machine& machine() const { return m_.machine(); }
    vpc::Memory& memory() const { return m_.memory(); }
    Ml2Data& data() { return d_; }
    DriverData& driver() { return d_.DRIVER; }
    HotData& hot() { return d_.HOT; }
    KeyData& keys() { return d_.KEYS; }

    // MOUSERESET has run: the group and the colour record are kept.
    bool started() const { return d_.DRIVER.RESETDONE != 0; }
    // The program's mouse control group (only once started).
    MouseGroup group() const { return MouseGroup(m_.space(), d_.DRIVER.GROUP.linear()); }
    const ColourRecord& colours() const { return d_.DRIVER.COLOURS; }
    KeyNameTable keyNames() const {
        return KeyNameTable{d_.DRIVER.KEYNAMES.linear(), uint16_t(d_.DRIVER.KEYNAMESLENGTH)};
    }
    std::optional<uint16_t> lookup(std::string_view name) const { return lookupKeyName(memory(), keyNames(), name); }

    // ---- text memory: 0-based rows and columns, outside the screen a
    // read gives a blank in attribute 0 and a write does nothing ----
    static bool onScreen(int row, int col) { return row >= 0 && row < kRows && col >= 0 && col < kCols; }
    uint8_t ch(int row, int col) const;
    uint8_t attr(int row, int col) const;
    void setCh(int row, int col, uint8_t c);
    void setAttr(int row, int col, uint8_t a);
    void put(int row, int col, uint8_t c, uint8_t a) {
        setCh(row, col, c);
        setAttr(row, col, a);
    }
    // The text of `cells` cells from (row, col), clipped at the row's end.
    std::string text(int row, int col, int cells) const;

    // ---- the rings: a write into a full ring drops the new entry ----
    bool pushEvent(int16_t kind, int16_t vert, int16_t horz);
    std::optional<MouseEventEntry> popEvent();
    bool eventsEmpty() const { return d_.DRIVER.EVENTREAD == d_.DRIVER.EVENTWRITE; }
    void dropEvents() { d_.DRIVER.EVENTWRITE = int16_t(d_.DRIVER.EVENTREAD); }
    // `generated`: a word the library made itself (not recorded in a macro).
    bool pushKey(uint16_t word, bool generated);
    struct QueuedKey {
        uint16_t word;
        bool generated;
    };
    std::optional<QueuedKey> popKey();
    bool keysEmpty() const { return d_.DRIVER.KEYREAD == d_.DRIVER.KEYWRITE; }

    // ---- the BIOS keyboard buffer ----
    bool biosEmpty() const;
    // Writes at the tail; a full buffer drops the word (false).
    bool biosPut(uint16_t word);
    // Removes the word at the head (the key the hook replaces).
    void biosDropHead();

    // ---- the pointer ----
    // INT 33h through its vector (the stub when there is no driver).
    vpc::Regs int33(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0);
    void showPointer();
    void hidePointer();
    // Pixel units to cells and back: 8 units a row, or while the arrow
    // runs (TALLROWS) the arrow's row height, 16 when it does not say.
    int unitsPerRow() const;
    int cellRow(int vert) const { return vert / unitsPerRow(); }
    int cellCol(int horz) const { return horz / 8; }
    int rowUnits(int row) const;

    // ---- the speaker ----
    void chirp() { sound(kChirpDivisor); }
    void click() { sound(kClickDivisor); }
    void speakerOff();
    static constexpr uint16_t kChirpDivisor = 2712;   // about 440 Hz
    static constexpr uint16_t kClickDivisor = 664;    // about 1797 Hz

    // ---- time ----
    uint32_t biosTicks() const;
    // Ask the machine for every tick while a countdown runs or a button
    // is held; let it sleep otherwise.
    void updateTickDemand();

    // ---- hooks ----
    bool hooked() const;          // INT 16h points into the module
    void installHooks();
    void removeHooks();

private:
    void sound(uint16_t divisor);
    uint32_t cellAddress(int row, int col) const;

    bind::Module& m_;
    Ml2Native& native_;
    Ml2Data d_;
};

// Keystroke words the library produces.
namespace word {
inline constexpr uint16_t kFieldClick = 0x0003, kCancel = 0x0004, kQuit = 0x0006, kNamedKey = 0x000C;
inline constexpr uint16_t kEsc = 0x011B, kEnter = 0x1C0D, kCtrlHome = 0x7700;
inline constexpr uint16_t kUp = 0x4800, kDown = 0x5000, kLeft = 0x4B00, kRight = 0x4D00;
inline constexpr uint16_t kHome = 0x4700, kEnd = 0x4F00, kPgUp = 0x4900, kPgDn = 0x5100;
inline constexpr uint16_t kF1 = 0x3B00, kCtrlLeft = 0x7300, kCtrlRight = 0x7400;
}  // namespace word

// ---- entry points of the module's handlers, one file each ----
void timerHook(Ml2& ml2, vpc::Regs& r);
void dosHook(Ml2& ml2, vpc::Regs& r);
void keyboardHook(Ml2& ml2, vpc::Regs& r);

// ---- shared between the parts ----
// Hot zones (hot_zones.cpp).
void paintList(Ml2& ml2, uint32_t list, uint16_t length, int winRow, int winCol);
void ghostList(Ml2& ml2, uint32_t list, uint16_t length, int winRow, int winCol);
void removeHighlight(Ml2& ml2);
// The hit test at a 0-based cell of the current list: sets MOUSEROW,
// MOUSECOL, HOTKIND, HOTCLASS and selects the zone hit; its record
// number (from 0), or none.
std::optional<int> hitTest(Ml2& ml2, int row, int col);
// A zone of a hot list as its six bytes say.
struct Zone {
    int row = 0, col = 0, kind = 0, cls = 0, height = 0, width = 0;
};
// The first zone of the current list covering a 0-based cell, without
// selecting it (the first-key rule asks this of the cursor).
std::optional<Zone> zoneAt(Ml2& ml2, int row, int col);
// Key mapping (key_mapping.cpp): what the keyboard check makes of a key;
// `swallow` when the key becomes a hot request and is taken away.
uint16_t mapKey(Ml2& ml2, uint16_t key, bool& swallow);
// Macros (macros.cpp).  Playback of one word when the gate is open; the
// start of a macro named after HOTNAME (true: the file is open and the
// key is replaced); a word a recording read returns (0 for the stop key).
void macroPlaybackStep(Ml2& ml2);
bool startMacro(Ml2& ml2);
uint16_t recordWord(Ml2& ml2, uint16_t word);
// Help mode (help_mouse.cpp).
void enterHelpMode(Ml2& ml2);
void leaveHelpMode(Ml2& ml2);
void helpEvent(Ml2& ml2, int kind, int vert, int horz);
// The help-mode bookkeeping every keyboard read does first.
void helpKeyRead(Ml2& ml2);
// Row colours (row_colour.cpp): one keyboard check's refresh step.
void rowColourRefresh(Ml2& ml2);
void armRowColourRefresh(Ml2& ml2);

}  // namespace mouse
