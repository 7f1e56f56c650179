// ZULMOUSE.BIN's routines, its INT 33h hook and its event handler; see
// zulmouse.h.
//
// Everything the module knows lies in its own data in the PC's memory
// (ZulmouseData), so the hook and the driver's event call find it there.
// The event call can come at any safe point, also halfway through the
// foreground's own drawing; the BUSY flag keeps it from running twice at
// once, and interrupts are held off while the character generator is
// open, so no handler ever sees the planes switched.
#include "mouse/zulmouse.h"

#include <algorithm>

#include "binding/binder.h"
#include "binding/code.h"
#include "binding/module.h"
#include "binding/service_client.h"
#include "mouse/zul_glyphs.h"
#include "platform/core/bios_data_area.h"
#include "platform/core/memory_map.h"

namespace mouse {

namespace {

namespace mm = vpc::memory_map;

constexpr unsigned kCols = 80, kRows = 25;
constexpr uint16_t kVgaHeight = 16, kEgaHeight = 14;
constexpr uint8_t kPixelModeByte = 6;     // the mode byte the driver's reset turns into pixel units
constexpr uint16_t kEventMask = 0x0B;     // movement, left press, right press
constexpr uint16_t kMoved = 0x01, kPresses = 0x02 | 0x08;
constexpr uint16_t kSequencer = 0x3C4, kGraphics = 0x3CE;
constexpr uint32_t kFontWindow = uint32_t(mm::kVgaWindowSeg) << 4;
constexpr unsigned kGlyphStride = 32;

vpc::Regs int86(vpc::Machine& m, uint8_t n, vpc::Regs r) {
    m.interrupt(n, r);
    return r;
}
vpc::Regs withAx(uint16_t ax, uint16_t cx = 0, uint16_t dx = 0) {
    vpc::Regs r;
    r.ax = ax;
    r.cx = cx;
    r.dx = dx;
    return r;
}

// ---- the character generator ----

// Plane 2 at A000h, sequential addressing: glyph n lies at A000:n*32.
class CharGenOpen {
public:
    CharGenOpen(vpc::Machine& m, bool mono) : m_(m), off_(m), mono_(mono) {
        m_.out16(kSequencer, 0x0402);
        m_.out16(kSequencer, 0x0704);
        m_.out16(kGraphics, 0x0005);
        m_.out16(kGraphics, 0x0406);
        m_.out16(kGraphics, 0x0204);
    }
    ~CharGenOpen() {
        m_.out16(kSequencer, 0x0302);
        m_.out16(kSequencer, 0x0304);
        m_.out16(kGraphics, 0x1005);
        m_.out16(kGraphics, mono_ ? 0x0A06 : 0x0E06);
        m_.out16(kGraphics, 0x0004);
    }
    CharGenOpen(const CharGenOpen&) = delete;
    CharGenOpen& operator=(const CharGenOpen&) = delete;

    uint8_t line(uint8_t code, unsigned l) const { return m_.memory().read8(kFontWindow + code * kGlyphStride + l); }
    void setLine(uint8_t code, unsigned l, uint8_t v) const {
        m_.memory().write8(kFontWindow + code * kGlyphStride + l, v);
    }

private:
    vpc::Machine& m_;
    vpc::InterruptsOff off_;   // before the first register write, after the last
    bool mono_;
};

// ---- the screen under the arrow ----

// The four cells of the arrow's block: top-left, top-right, bottom-left,
// bottom-right.  A cell past column 79 or row 24 does not exist and is
// neither read nor written.
struct Cells {
    unsigned col, row;
    bool exists(unsigned k) const { return col + (k & 1) < kCols && row + (k >> 1) < kRows; }
    uint32_t address(uint16_t seg, unsigned k) const {
        return (uint32_t(seg) << 4) + uint32_t(((row + (k >> 1)) * kCols + col + (k & 1)) * 2);
    }
};

void erase(bind::Module& m) {
    ZulmouseData d = m.data<ZulmouseData>();
    if (!d.DRAWN) return;
    const Cells cells{unsigned(uint16_t(d.DRAWNCOL)), unsigned(uint16_t(d.DRAWNROW))};
    const uint32_t saved = d.SAVEDCHARS.address();
    for (unsigned k = 0; k < 4; ++k)
        if (cells.exists(k)) m.memory().write8(cells.address(uint16_t(d.VIDEOSEG), k), m.memory().read8(saved + k));
    d.DRAWN = 0;
    d.HIDDENBYPRESS = 1;
}

void draw(bind::Module& m) {
    erase(m);
    ZulmouseData d = m.data<ZulmouseData>();
    vpc::Memory& mem = m.memory();
    const uint16_t seg = uint16_t(d.VIDEOSEG);
    const unsigned height = unsigned(d.CHARHEIGHT);
    const Cells cells{unsigned(uint16_t(d.COL)), unsigned(uint16_t(d.ROW))};
    uint8_t saved[4];
    for (unsigned k = 0; k < 4; ++k) saved[k] = cells.exists(k) ? mem.read8(cells.address(seg, k)) : uint8_t(' ');
    mem.write(d.SAVEDCHARS.address(), saved, 4);

    const uint32_t params = d.PARAMS.address();
    auto param = [&](unsigned i) { return mem.read8(params + i); };
    const uint8_t codes[4] = {
        param(zul_param::kTopLeft),
        param(zul::isLineDrawing(saved[1]) ? zul_param::kTopRightLine : zul_param::kTopRight),
        param(zul_param::kBottomLeft),
        param(zul::isLineDrawing(saved[3]) ? zul_param::kBottomRightLine : zul_param::kBottomRight),
    };
    {
        CharGenOpen gen(m.machine(), d.MONO != 0);
        zul::Block block;
        block.height = height;
        // Line l of the block is line l % height of the row's left and
        // right cells (cells 0 and 1 above, 2 and 3 below).
        auto leftCell = [height](unsigned l) { return l < height ? 0u : 2u; };
        for (unsigned l = 0; l < 2 * height; ++l) {
            const unsigned left = leftCell(l);
            block.lines[l] = uint16_t(gen.line(saved[left], l % height) << 8 | gen.line(saved[left + 1], l % height));
        }
        zul::layArrow(block, unsigned(d.PIXCOL), unsigned(d.SCANLINE));
        for (unsigned l = 0; l < 2 * height; ++l) {
            const unsigned left = leftCell(l);
            gen.setLine(codes[left], l % height, uint8_t(block.lines[l] >> 8));
            gen.setLine(codes[left + 1], l % height, uint8_t(block.lines[l]));
        }
    }
    for (unsigned k = 0; k < 4; ++k)
        if (cells.exists(k)) mem.write8(cells.address(seg, k), codes[k]);
    d.DRAWNCOL = int16_t(cells.col);
    d.DRAWNROW = int16_t(cells.row);
    d.DRAWN = 1;
    d.HIDDENBYPRESS = 0;
}

// ---- the driver's event call and the INT 33h hook ----

// AX the conditions, BX the buttons, CX and DX the pixel position.
void event(bind::Module& m, vpc::Regs& r) {
    ZulmouseData d = m.data<ZulmouseData>();
    if (d.BUSY || !d.ACTIVE) return;
    d.BUSY = 1;
    const unsigned height = unsigned(d.CHARHEIGHT);
    d.COL = int16_t(r.cx / 8);
    d.PIXCOL = int16_t(r.cx % 8);
    d.ROW = int16_t(std::min<unsigned>(r.dx / height, kRows - 1));
    d.SCANLINE = int16_t(r.dx % height);
    if (!d.HIDDENBYPRESS && d.SHOWN) {
        // A press hands the real characters back to the program until the
        // next show.
        if (r.ax & kPresses) erase(m);
        else if ((r.ax & kMoved) && r.bx == 0) draw(m);
    }
    d.BUSY = 0;
}

// Show and hide are the module's own: the driver's pointer is never shown.
// While they run, BUSY keeps an event call that comes in between out.
void int33Hook(bind::Module& m, vpc::Regs& r) {
    ZulmouseData d = m.data<ZulmouseData>();
    if (!d.ACTIVE || (r.ax != 0x01 && r.ax != 0x02)) return m.chain(d.SAVED33, r);
    const uint8_t wasBusy = d.BUSY;
    d.BUSY = 1;
    if (r.ax == 0x01) {
        if (!d.SHOWN) {
            d.SHOWN = 1;
            const vpc::FarPtr handler = m.entry("EVENT");
            vpc::Regs set = withAx(0x0C, kEventMask, handler.off);
            set.es = handler.seg;
            m.chain(d.SAVED33, set);
        }
        if (!d.DRAWN) draw(m);
    } else {
        erase(m);
        d.SHOWN = 0;
    }
    d.BUSY = wasBusy;
}

// ---- the routines ----

// The character height of an EGA or VGA, 0 for anything else.
uint16_t adapterCharHeight(vpc::Machine& m) {
    if (int86(m, 0x10, withAx(0x1A00)).al() == 0x1A) return kVgaHeight;
    vpc::Regs ega = withAx(0x1200);
    ega.bx = 0x10;
    return int86(m, 0x10, ega).cx != 0 ? kEgaHeight : 0;
}

void loadIndicators(bind::ExtensionCall& c, const ZulmouseData& d) {
    vpc::Memory& mem = c.memory();
    const uint32_t glyphs = d.INDICATORS.address();
    for (unsigned g = 0; g < zul::kIndicatorGlyphs; ++g) {
        const uint32_t at = glyphs + g * 16;
        mem.write(at, zul::kIndicators[g].data(), 16);
        vpc::Regs r = withAx(0x1100, 1, mem.read8(d.PARAMS.address() + zul_param::kIndicators + g));
        r.bx = 0x1000;   // 16 bytes per character, block 0
        r.es = c.segment();
        r.bp = uint16_t(at - c.module().base());
        c.machine().interrupt(0x10, r);
    }
}

// The driver in pixel units over the whole screen, the pointer near the
// top-left corner, INT 33h hooked.
void startArrow(bind::ExtensionCall& c, ZulmouseData d) {
    vpc::Machine& m = c.machine();
    const uint32_t modeByte = mm::bda(vpc::bda::kVideoMode);
    const uint8_t mode = m.memory().read8(modeByte);
    m.memory().write8(modeByte, kPixelModeByte);
    int86(m, 0x33, withAx(0x00));
    m.memory().write8(modeByte, mode);
    int86(m, 0x33, withAx(0x04, 3, 3));
    int86(m, 0x33, withAx(0x07, 3, 636));
    int86(m, 0x33, withAx(0x08, 3, uint16_t(kRows * uint16_t(d.CHARHEIGHT) - 4)));
    d.COL = 0;
    d.PIXCOL = 3;
    d.ROW = 0;
    d.SCANLINE = 3;
    // A hook that another program's hook kept in the chain when the module
    // last stopped is still reached, and still chains to what it saved.
    if (!d.INCHAIN) c.module().hook(0x33, "INT33", d.SAVED33);
    d.INCHAIN = 1;
}

void zulmouseOn(bind::ExtensionCall& c) {
    ZulmouseData d = c.data<ZulmouseData>();
    if (d.ON) {
        ++d.CALLS;
        return c.returnLong(d.CALLS);
    }
    // A fresh state, but the INT 33h chain is the machine's: what the hook
    // saved stays while the hook is still in it.
    const vpc::FarPtr saved = d.SAVED33.get();
    const uint8_t inChain = d.INCHAIN;
    d.clear();
    d.SAVED33 = saved;
    d.INCHAIN = inChain;
    const bind::VarRef block = c.slot(1);
    if (block.size != zul_param::kBlockBytes && block.size != zul_param::kBlockBytes - 1) return c.returnLong(0);
    c.memory().copy(d.PARAMS.address(), block.addr, block.size);

    d.VIDEOSEG = int16_t(c.module().services().textSegment());
    const uint16_t height = adapterCharHeight(c.machine());
    if (!height) return c.returnLong(0);
    const uint8_t mode = c.memory().read8(mm::bda(vpc::bda::kVideoMode));
    const bool textMode80 = mode == 2 || mode == 3 || mode == mm::kMonoTextMode;
    if (!textMode80 || c.memory().read8(mm::bda(vpc::bda::kRowsMinusOne)) != kRows - 1) return c.returnLong(0);
    d.CHARHEIGHT = int16_t(height);
    d.MONO = mode == mm::kMonoTextMode;

    if (c.memory().read8(d.PARAMS.address() + zul_param::kArrowWanted))
        d.ACTIVE = int86(c.machine(), 0x33, withAx(0x00)).ax == 0xFFFF;
    loadIndicators(c, d);
    if (d.ACTIVE) startArrow(c, d);
    d.ON = 1;
    d.CALLS = 1;
    c.returnLong(1);
}

void zulmouseOff(bind::ExtensionCall& c) {
    ZulmouseData d = c.data<ZulmouseData>();
    if (!d.ON) return;
    vpc::Machine& m = c.machine();
    if (d.ACTIVE) {
        erase(c.module());
        {
            vpc::InterruptsOff off(m);
            if (c.module().unhook(0x33, d.SAVED33)) d.INCHAIN = 0;
        }
        d.ACTIVE = 0;
        int86(m, 0x33, withAx(0x00));
    }
    // Setting the mode again reloads the ROM font (and clears the screen).
    const uint8_t mode = int86(m, 0x10, withAx(0x0F00)).al();
    int86(m, 0x10, withAx(mode));
    d.ON = d.SHOWN = d.DRAWN = 0;
}

}  // namespace

void registerZulmouse(bind::Code& code) {
    code.extension(kZulmouseFile)
        .data<ZulmouseData>()
        .function("ZULMOUSE_ON", zulmouseOn)
        .procedure("ZULMOUSE_OFF", zulmouseOff)
        .entry("INT33", int33Hook)
        .entry("EVENT", event);
}

uint16_t arrowRowHeight(const bind::Module& zulmouse) {
    const ZulmouseData d = zulmouse.data<ZulmouseData>();
    return d.ON && d.ACTIVE ? uint16_t(d.CHARHEIGHT) : 0;
}

uint16_t arrowRowHeight(const bind::Binder& binder) { return arrowRowHeight(binder.module(kZulmouseFile)); }

}  // namespace mouse
