// The key test screen; see keytest.h.
#include "app/keytest.h"

#include <cstdio>
#include <deque>
#include <string>

#include "platform/core/bios_data_area.h"
#include "platform/core/memory_map.h"

namespace app {

namespace {

using vpc::Regs;

constexpr int kCols = 80;
constexpr int kLogRows = 16;
constexpr int kLogTop = 5;            // first row of the input log
constexpr int kStatusRow = 22;

constexpr uint8_t kTitleAttr = 0x1F;  // bright white on blue
constexpr uint8_t kTextAttr = 0x07;
constexpr uint8_t kHeadAttr = 0x0E;   // yellow
constexpr uint8_t kNewestAttr = 0x0F; // the latest input stands out
constexpr uint8_t kStatusAttr = 0x70; // black on grey

constexpr uint16_t kEscWord = 0x011B;

constexpr uint8_t kIret = 0xCF;

std::string hex(unsigned v, int digits) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%0*X", digits, v);
    return buf;
}

std::string pad(std::string s, size_t width) {
    s.resize(width, ' ');
    return s;
}

// The shift flags in words: the held modifiers of 0017h, its toggles, and
// the left-hand keys of 0018h.
std::string flagNames(uint8_t f17, uint8_t f18) {
    namespace s1 = vpc::bda::shift1;
    namespace s2 = vpc::bda::shift2;
    struct Bit {
        uint8_t mask;
        bool second;
        const char* name;
    };
    static constexpr Bit kBits[] = {
        {s1::LeftShift, false, "LShift"}, {s1::RightShift, false, "RShift"}, {s1::Ctrl, false, "Ctrl"},
        {s2::LeftCtrl, true, "(left)"},   {s1::Alt, false, "Alt"},           {s2::LeftAlt, true, "(left)"},
        {s1::NumLock, false, "Num"},      {s1::CapsLock, false, "Caps"},     {s1::ScrollLock, false, "Scroll"},
        {s1::Insert, false, "Ins"},
    };
    std::string out;
    for (const Bit& b : kBits)
        if ((b.second ? f18 : f17) & b.mask) out += std::string(out.empty() ? "" : " ") + b.name;
    return out;
}

std::string buttonNames(uint16_t buttons) {
    std::string out;
    if (buttons & 1) out += "left ";
    if (buttons & 2) out += "right ";
    if (buttons & 4) out += "middle ";
    if (out.empty()) return "none";
    out.pop_back();
    return out;
}

class KeyTest {
public:
    explicit KeyTest(vpc::Machine& m) : m_(m) {}

    int run() {
        Regs r;
        r.ax = 0x0003;   // 80x25 colour text, cleared
        int10(r);
        r = Regs{};
        r.ax = 0x0100;   // hide the cursor
        r.cx = 0x2000;
        int10(r);
        text_ = vpc::memory_map::textSegment(m_.memory().read8(vpc::memory_map::bda(vpc::bda::kVideoMode)));
        startMouse();
        f17_ = flag17();
        f18_ = flag18();
        draw();

        for (;;) {
            bool changed = false;
            bool keySeen = false;
            while (auto word = readKey()) {
                logKey(*word);
                changed = keySeen = true;
                escapes_ = *word == kEscWord ? escapes_ + 1 : 0;
                if (escapes_ >= 2) return leave();
            }
            if (pollMouse()) changed = true;
            if (flag17() != f17_ || flag18() != f18_) {
                f17_ = flag17();
                f18_ = flag18();
                // A modifier that went down or up on its own; with a key
                // the flags are on the key's line already.
                if (!keySeen) log("shift        flags " + hex(f17_, 2) + " " + hex(f18_, 2) + "  " +
                                  flagNames(f17_, f18_));
                changed = true;
            }
            if (changed) {
                draw();
            } else {
                Regs idle;
                idle.ax = 0x1000;   // release the time slice until input or a short nap
                m_.interrupt(0x15, idle);
            }
        }
    }

private:
    void int10(Regs& r) { m_.interrupt(0x10, r); }
    void int33(Regs& r) { m_.interrupt(0x33, r); }
    uint8_t flag17() const { return m_.memory().read8(vpc::memory_map::bda(vpc::bda::kShiftFlags1)); }
    uint8_t flag18() const { return m_.memory().read8(vpc::memory_map::bda(vpc::bda::kShiftFlags2)); }

    std::optional<uint16_t> readKey() {
        Regs r;
        r.ax = 0x1100;   // enhanced keystroke waiting?
        m_.interrupt(0x16, r);
        if (r.zero()) return std::nullopt;
        r = Regs{};
        r.ax = 0x1000;   // read it
        m_.interrupt(0x16, r);
        return r.ax;
    }

    void startMouse() {
        vpc::FarPtr v = m_.vector(0x33);
        if (v.isNull() || m_.memory().read8(v) == kIret) {
            mouseLine_ = "Mouse: none (INT 33h points at an IRET)";
            return;
        }
        Regs r;
        r.ax = 0x0000;   // reset and detect
        int33(r);
        if (r.ax != 0xFFFF) {
            mouseLine_ = "Mouse: INT 33h has a handler but reset answered AX=" + hex(r.ax, 4) + " (no driver)";
            return;
        }
        mouse_ = true;
        mouseLine_ = "Mouse: driver present, " + std::to_string(r.bx == 0xFFFF ? 2 : r.bx) + " buttons (BX=" +
                     hex(r.bx, 4) + ")";
        pollMouse();
        r = Regs{};
        r.ax = 0x0001;   // show the pointer
        int33(r);
    }

    // Reads position and buttons; logs a line when they changed.
    bool pollMouse() {
        if (!mouse_) return false;
        Regs r;
        r.ax = 0x0003;
        int33(r);
        bool changed = r.bx != buttons_ || r.cx != x_ || r.dx != y_;
        bool first = !mouseRead_;
        mouseRead_ = true;
        buttons_ = r.bx;
        x_ = r.cx;
        y_ = r.dx;
        if (!changed || first) return false;
        log("mouse        CX=" + pad(std::to_string(x_), 5) + " DX=" + pad(std::to_string(y_), 5) + " row " +
            pad(std::to_string(y_ / 8 + 1), 3) + " col " + pad(std::to_string(x_ / 8 + 1), 3) + " buttons " +
            buttonNames(buttons_));
        return true;
    }

    void logKey(uint16_t word) {
        uint8_t ch = uint8_t(word);
        f17_ = flag17();
        f18_ = flag18();
        // The character cell shows the byte itself: its glyph in code page 437.
        log("key   " + hex(word, 4) + "  scan " + hex(word >> 8, 2) + "  char " + hex(ch, 2) + " " +
            std::string(1, char(ch)) + "   flags " + hex(f17_, 2) + " " + hex(f18_, 2) + "  " +
            flagNames(f17_, f18_));
    }

    void log(const std::string& line) {
        log_.push_back(line);
        while (log_.size() > kLogRows) log_.pop_front();
    }

    int leave() {
        if (mouse_) {
            Regs r;
            r.ax = 0x0002;   // hide the pointer
            int33(r);
        }
        Regs r;
        r.ax = 0x0003;   // clear the screen and restore the cursor
        int10(r);
        return 0;
    }

    void put(int row, const std::string& s, uint8_t attr) {
        std::string line = pad(s, kCols);
        uint32_t base = (uint32_t(text_) << 4) + uint32_t(row) * kCols * 2;
        for (int c = 0; c < kCols; ++c) {
            m_.memory().write8(base + uint32_t(c) * 2, uint8_t(line[size_t(c)]));
            m_.memory().write8(base + uint32_t(c) * 2 + 1, attr);
        }
    }

    void draw() {
        // The driver draws the pointer into text memory: take it away while
        // the screen is rewritten, as every mouse program must.
        Regs r;
        if (mouse_) {
            r.ax = 0x0002;
            int33(r);
        }
        put(0, pad(" editdem key test", 62) + "Esc twice leaves ", kTitleAttr);
        put(1, " Press keys, move and click the mouse: each input shows as the PC sees it.", kTextAttr);
        put(2, " " + mouseLine_, kTextAttr);
        put(3, " Keystroke words of INT 16h function 10h (grey keys in E0 form).", kTextAttr);
        put(4, " key: keystroke word, scan code, character (hex, glyph), flags 0017h 0018h", kHeadAttr);
        // The newest input is always on the last log row, older ones above.
        int first = kLogRows - int(log_.size());
        for (int i = 0; i < kLogRows; ++i) {
            bool has = i >= first;
            put(kLogTop + i, has ? " " + log_[size_t(i - first)] : "", i + 1 == kLogRows ? kNewestAttr : kTextAttr);
        }
        put(kLogTop + kLogRows, "", kTextAttr);
        std::string now = " now   flags " + hex(f17_, 2) + " " + hex(f18_, 2) + "  " + pad(flagNames(f17_, f18_), 24);
        if (mouse_)
            now += "mouse " + std::to_string(x_) + "," + std::to_string(y_) + " " + buttonNames(buttons_);
        put(kStatusRow, now, kStatusAttr);
        if (mouse_) {
            r = Regs{};
            r.ax = 0x0001;
            int33(r);
        }
    }

    vpc::Machine& m_;
    uint16_t text_ = vpc::memory_map::kColourTextSeg;
    std::deque<std::string> log_;
    int escapes_ = 0;
    uint8_t f17_ = 0, f18_ = 0;
    bool mouse_ = false;
    bool mouseRead_ = false;
    std::string mouseLine_;
    uint16_t buttons_ = 0, x_ = 0, y_ = 0;
};

}  // namespace

int runKeytest(vpc::Machine& machine) { return KeyTest(machine).run(); }

}  // namespace app
