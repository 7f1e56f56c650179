// INT 10h dispatch, mode set, cursor, scrolling and text output; the
// font services are in video_bios_fonts.cpp, the EGA/VGA information
// services in video_bios_ega.cpp.  See video_bios.h.
#include "platform/video/video_bios.h"

#include <cstdio>

#include "platform/core/bios_data_area.h"
#include "platform/core/memory_map.h"
#include "platform/video/video_rom.h"

namespace vpc::vga {

namespace {

// The same bit is reused in the data area's EGA information byte: setMode() records there whether
// memory was kept, and getMode() copies it back into bit 7 of AL.
constexpr uint8_t kKeepMemory = 0x80;        // AL bit 7 of function 00h
constexpr uint8_t kColourMode = 3;           // the mode a PC starts in
constexpr uint8_t kMonoMode = 7;
constexpr uint8_t kPalette = 0x30;           // CGA palette register value of the text modes

// Equipment word bits 4-5: the initial video mode.
constexpr uint16_t kEquipmentVideoMask = 0x0030;
constexpr uint16_t kEquipmentColour80 = 0x0020;
constexpr uint16_t kEquipmentMono80 = 0x0030;

constexpr uint8_t kBel = 0x07, kBackspace = 0x08, kLineFeed = 0x0A, kReturn = 0x0D;

// Function 13h: AL bit 0 moves the cursor, bit 1 says the string holds
// character and attribute pairs.
constexpr uint8_t kStringMovesCursor = 0x01;
constexpr uint8_t kStringHasAttributes = 0x02;

// Builds the label for the trace. Callers pass c_str() of the temporary straight into unhandled(),
// which is valid because the temporary lives until that call's full expression ends.
std::string functionName(const Regs& r) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "INT 10h AX=%04X", r.ax);
    return buf;
}

}  // namespace

// Nothing is written to the machine here. The registers, planes and ROM font are held by reference
// and must outlive this object. Mode 3 is in the mode table, so the dereference holds and mode_ is
// valid before the first setMode().
VideoBios::VideoBios(Machine& machine, Adapter adapter, VgaRegisters& regs, VideoPlanes& planes,
                     const RomFont& rom)
    : machine_(machine), adapter_(adapter), monoDisplay_(machine.settings().monochrome), regs_(regs),
      planes_(planes), rom_(rom), mode_(*findTextMode(3)) {}

uint8_t VideoBios::bda8(uint16_t offset) const { return machine_.memory().read8(memory_map::bda(offset)); }
uint16_t VideoBios::bda16(uint16_t offset) const { return machine_.memory().read16(memory_map::bda(offset)); }
void VideoBios::setBda8(uint16_t offset, uint8_t value) { machine_.memory().write8(memory_map::bda(offset), value); }
void VideoBios::setBda16(uint16_t offset, uint16_t value) {
    machine_.memory().write16(memory_map::bda(offset), value);
}

void VideoBios::install() {
    installRom();
    // The handler captures this, so uninstall() has to run before the object goes away; otherwise
    // an INT 10h would call into a dead object.
    machine_.setVector(0x10, machine_.defineNative(FarPtr(video_rom::kSeg, video_rom::kInt10Entry),
                                                   [this](Regs& r) { handle(r); }));
    uint16_t equipment = bda16(bda::kEquipment);
    setBda16(bda::kEquipment, uint16_t((equipment & ~kEquipmentVideoMask) |
                                       (monoDisplay_ ? kEquipmentMono80 : kEquipmentColour80)));
    // Must come before setMode(), which changes bit 7 of the EGA information byte and, through
    // setCursorShape(), tests its bit 0. Filling the byte afterwards would overwrite what the mode
    // set recorded.
    if (egaOrVga()) initEgaVgaDataArea();
    setMode(monoDisplay_ ? kMonoMode : kColourMode, true);
}

void VideoBios::uninstall() { machine_.removeNative(FarPtr(video_rom::kSeg, video_rom::kInt10Entry)); }

void VideoBios::handle(Regs& r) {
    switch (r.ah()) {
        case 0x00:
            // AL=83h asks for mode 3 with text memory kept: the mask leaves 3 and clear becomes
            // false. The trace label prints AX as the caller passed it, bit 7 included.
            if (!setMode(uint8_t(r.al() & ~kKeepMemory), (r.al() & kKeepMemory) == 0))
                machine_.unhandled(r, functionName(r).c_str());
            return;
        case 0x01: setCursorShape(r.cx); return;
        case 0x02: setCursorPosition(r.bh(), r.dh(), r.dl()); return;
        case 0x03:
            r.dx = cursorPosition(r.bh());
            // CX comes from the data area, so the caller gets back the shape as it was given and
            // not the scaled lines in the CRT controller.
            r.cx = bda16(bda::kCursorShape);
            return;
        case 0x05:
            // Only page 0 is shown.
            if (r.al() != 0) machine_.unhandled(r, functionName(r).c_str());
            return;
        case 0x06: scroll(r, true); return;
        case 0x07: scroll(r, false); return;
        case 0x08: readCell(r); return;
        case 0x09: writeCells(r, true); return;
        case 0x0A: writeCells(r, false); return;
        case 0x0E: teletype(r.bh(), r.al()); return;
        case 0x0F: getMode(r); return;
        case 0x13: writeString(r); return;
        // The EGA/VGA functions: a CGA BIOS returns from them untouched.
        case 0x10:
            if (egaOrVga()) paletteFunction(r);
            return;
        case 0x11:
            if (egaOrVga()) fontFunction(r);
            return;
        case 0x12:
            if (egaOrVga())
                alternateSelect(r);
            else if (r.bl() == kEgaInformation)
                r.cx = 0;   // no switch settings: a test of CX finds no EGA, whatever CX held
            return;
        case 0x1A:
            if (adapter_ == Adapter::Vga) displayCombination(r);
            return;
        default: machine_.unhandled(r, functionName(r).c_str()); return;
    }
}

bool VideoBios::setMode(uint8_t number, bool clear) {
    // A monochrome display adapter knows one mode.
    if (monoDisplay_ && !egaOrVga()) number = kMonoMode;
    // The lookup comes before any write, so a refused mode leaves registers, data area and screen
    // as they were. mode_ must be replaced before the steps below, since cellHeight() and
    // setCursorShape() work from it.
    std::optional<TextMode> found = findTextMode(number);
    if (!found) return false;
    mode_ = *found;
    programTextMode(regs_, adapter_, mode_);
    const unsigned height = cellHeight(adapter_, mode_);

    // Segment B800h becomes linear B8000h. Clearing covers the whole 32 KiB, which is all eight
    // pages of 1000h bytes, not just the visible one.
    uint32_t text = uint32_t(mode_.segment) << 4;
    if (clear)
        for (uint32_t at = 0; at < kTextWindowBytes; at += 2) machine_.memory().write16(text + at, TextPage::kBlankCell);

    setBda8(bda::kVideoMode, mode_.number);
    setBda16(bda::kColumns, mode_.columns);
    setBda16(bda::kPageSize, kPageBytes);
    setBda16(bda::kPageStart, 0);
    // Each page has a two-byte entry. Zeroing them matches the CRT controller's cursor location,
    // which programTextMode() has just set to 0.
    for (uint8_t p = 0; p < kPages; ++p) setBda16(uint16_t(bda::kCursorPos + 2 * p), 0);
    setBda8(bda::kActivePage, 0);
    setBda16(bda::kCrtcBase, mode_.crtcBase);
    setBda8(bda::kModeControl, mode_.modeControl);
    setBda8(bda::kPalette, kPalette);
    setBda8(bda::kRowsMinusOne, uint8_t(mode_.rows - 1));
    setBda16(bda::kCharHeight, uint16_t(height));
    uint16_t equipment = bda16(bda::kEquipment);
    setBda16(bda::kEquipment, uint16_t((equipment & ~kEquipmentVideoMask) |
                                       (mode_.mono ? kEquipmentMono80 : kEquipmentColour80)));
    if (egaOrVga()) {
        uint8_t info = bda8(bda::kEgaInfo);
        // With memory kept, an information byte of 60h becomes E0h; a clearing mode set brings it
        // back to 60h. The other bits survive.
        setBda8(bda::kEgaInfo, uint8_t(clear ? info & ~kKeepMemory : info | kKeepMemory));
    }
    // Has to follow programTextMode(), whose register table would otherwise overwrite the cursor
    // lines.
    setCursorShape(defaultCursorShape(adapter_, mode_));

    // Runs even when text memory is kept, so a mode set replaces user glyphs in map 0, the map
    // programTextMode() selects. The other maps are not touched.
    loadRomFont(0, height);
    if (egaOrVga()) pointFontVectors();
    return true;
}

// ---- cursor ----------------------------------------------------------------

void VideoBios::setCursorShape(uint16_t shape) {
    setBda16(bda::kCursorShape, shape);
    // Cursor emulation is on unless bit 0 of the EGA information byte says otherwise.
    if (egaOrVga() && (bda8(bda::kEgaInfo) & 0x01) == 0) shape = emulateCursor(shape, cellHeight(adapter_, mode_));
    // The high byte is the start line and the low byte the end line. With emulation, 0607h on a
    // 16-line cell has start 8*16/8-2 = 14 and end 8*16/8-1 = 15, so 0E0Fh is written.
    regs_.crtc.set(crtc::kCursorStart, uint8_t(shape >> 8));
    regs_.crtc.set(crtc::kCursorEnd, uint8_t(shape));
}

// A position packs the row in the high byte and the column in the low byte. A page above 7 reads
// as 0 instead of whatever follows the eight entries.
uint16_t VideoBios::cursorPosition(uint8_t page) const {
    return page < kPages ? bda16(uint16_t(bda::kCursorPos + 2 * page)) : 0;
}

void VideoBios::setCursorPosition(uint8_t page, uint8_t row, uint8_t col) {
    if (page >= kPages) return;
    // Stored as given, without a check against the screen size. Other pages only have their entry
    // updated; the hardware cursor follows the active page alone.
    setBda16(uint16_t(bda::kCursorPos + 2 * page), uint16_t((row << 8) | col));
    if (page != bda8(bda::kActivePage)) return;
    uint16_t cols = bda16(bda::kColumns);
    // The controller counts character cells while the page start is in bytes, hence the division
    // by 2. On page 0 with 80 columns, row 2, column 5 gives 165.
    regs_.crtc.setCursorLocation(uint16_t(bda16(bda::kPageStart) / 2 + row * cols + col));
}

// ---- text ------------------------------------------------------------------

TextPage VideoBios::page(uint8_t number) {
    // Page size, columns and rows are read from the data area on each call, so a program's changes
    // there take effect at once. In mode 3, page 2 starts at B8000h + 2*1000h = BA000h. The last
    // argument is the end of the text window.
    uint32_t text = uint32_t(mode_.segment) << 4;
    uint32_t base = text + uint32_t(number) * bda16(bda::kPageSize);
    return TextPage(machine_.memory(), base, bda16(bda::kColumns), bda8(bda::kRowsMinusOne) + 1,
                      text + kTextWindowBytes);
}

void VideoBios::scroll(const Regs& r, bool up) {
    // The active page is used because BH carries the fill attribute here, not a page number.
    TextPage screen = page(bda8(bda::kActivePage));
    TextRect rect{r.ch(), r.cl(), r.dh(), r.dl()};
    if (up)
        screen.scrollUp(rect, r.al(), r.bh());
    else
        screen.scrollDown(rect, r.al(), r.bh());
}

void VideoBios::readCell(Regs& r) {
    if (r.bh() >= kPages) return;
    uint16_t pos = cursorPosition(r.bh());
    // AX receives the whole cell, attribute in AH and character in AL. The cursor stays put, and a
    // page above 7 leaves AX unchanged.
    r.ax = page(r.bh()).cell(pos >> 8, pos & 0xFF);
}

void VideoBios::writeCells(const Regs& r, bool withAttribute) {
    if (r.bh() >= kPages) return;
    uint16_t pos = cursorPosition(r.bh());
    uint8_t attr = r.bl();
    // Control characters are not interpreted on this path and the cursor does not move. Function
    // 0Ah passes null in place of BL's attribute.
    page(r.bh()).repeat(pos >> 8, pos & 0xFF, r.cx, r.al(), withAttribute ? &attr : nullptr);
}

void VideoBios::teletype(uint8_t pageNumber, uint8_t ch) {
    if (pageNumber >= kPages) return;
    TextPage screen = page(pageNumber);
    uint16_t pos = cursorPosition(pageNumber);
    int row = pos >> 8, col = pos & 0xFF;
    switch (ch) {
        // Returns at once, since a bell moves nothing and needs no scroll check.
        case kBel: ++bells_; return;
        case kBackspace:
            // Only moves left: the character there is not erased, and column 0 does not wrap to
            // the row above.
            if (col > 0) --col;
            break;
        case kReturn: col = 0; break;
        case kLineFeed: ++row; break;
        default:
            screen.putChar(row, col, ch);
            // Writing in column 79 of 80 makes col 80, which becomes column 0 of the next row.
            if (++col >= screen.cols()) {
                col = 0;
                ++row;
            }
            break;
    }
    if (row >= screen.rows()) {
        // From the last of 25 rows, row 25 goes back to 24 and the page scrolls one line. The
        // attribute must be read before scrollUp() moves that cell away.
        row = screen.rows() - 1;
        // The line that opens takes the attribute under the cursor.
        uint8_t attr = uint8_t(screen.cell(row, col) >> 8);
        screen.scrollUp(TextRect{0, 0, screen.rows() - 1, screen.cols() - 1}, 1, attr);
    }
    setCursorPosition(pageNumber, uint8_t(row), uint8_t(col));
}

void VideoBios::writeString(Regs& r) {
    uint8_t pageNumber = r.bh();
    if (pageNumber >= kPages) return;
    const bool pairs = (r.al() & kStringHasAttributes) != 0;
    // Kept because teletype() advances the stored cursor with each character; without AL bit 0 it
    // is put back at the end.
    uint16_t saved = cursorPosition(pageNumber);
    setCursorPosition(pageNumber, r.dh(), r.dl());
    FarPtr at(r.es, r.bp);
    // CX counts characters, not bytes, so a string of pairs takes 2*CX bytes from ES:BP. A control
    // character still consumes its attribute byte.
    for (unsigned i = 0; i < r.cx; ++i) {
        uint8_t ch = machine_.memory().read8(at);
        at = at + 1;
        uint8_t attr = r.bl();
        if (pairs) {
            attr = machine_.memory().read8(at);
            at = at + 1;
        }
        if (ch != kBel && ch != kBackspace && ch != kLineFeed && ch != kReturn) {
            uint16_t pos = cursorPosition(pageNumber);
            // Teletype output carries no attribute, so the full cell is stored first. teletype()
            // then writes the same character again and handles the advance, wrap and scroll.
            page(pageNumber).put(pos >> 8, pos & 0xFF, uint16_t((attr << 8) | ch));
        }
        teletype(pageNumber, ch);
    }
    if ((r.al() & kStringMovesCursor) == 0) setCursorPosition(pageNumber, uint8_t(saved >> 8), uint8_t(saved));
}

void VideoBios::getMode(Regs& r) const {
    uint8_t mode = bda8(bda::kVideoMode);
    // Mode 3 set with memory kept is reported as 83h on an EGA/VGA, and as 03h on a CGA.
    if (egaOrVga()) mode = uint8_t(mode | (bda8(bda::kEgaInfo) & kKeepMemory));
    r.setAl(mode);
    r.setAh(uint8_t(bda16(bda::kColumns)));
    r.setBh(bda8(bda::kActivePage));
}

}  // namespace vpc::vga
