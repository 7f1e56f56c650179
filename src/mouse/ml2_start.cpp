// MOUSERESET, MOUSEEXIT2, MOUSESHOW, MOUSEHIDE and KEYSTUFF; see ml2_start.h.
#include "mouse/ml2_start.h"

#include "platform/core/bios_data_area.h"
#include "platform/core/memory_map.h"

namespace mouse {

namespace {
namespace mm = vpc::memory_map;
// Brings the library up and down around the program's screen work. The first mouseReset keeps the
// addresses of the program's records, installs the hooks and sets up the screen; later calls only
// run videoSetUp again. mouseExit2 takes the hooks out but leaves RESETDONE set, so a following
// reset goes the short way. mouseShow and mouseHide do nothing until the library has started.
constexpr uint8_t kIret = 0xCF;
constexpr uint8_t kBlinkBit = 0x20;
constexpr uint16_t kAltBits = 0x0208;   // both Alt flags of the BIOS flag word
constexpr int kColourRecordBytes = 30;

// The registers go in by value, so the caller's set stays as it was and the results come back in
// the copy.
vpc::Regs call(vpc::Machine& m, uint8_t n, vpc::Regs r) {
    m.interrupt(n, r);
    return r;
}

// The vector is tested before the call: a null one leads nowhere, and a handler that begins with
// IRET returns without doing anything. Only then is function 0 asked, which gives a nonzero AX
// when a driver is there.
bool driverAnswers(Ml2& ml2) {
    const vpc::FarPtr v = ml2.machine().vector(0x33);
    if (v.isNull() || ml2.memory().read8(v.linear()) == kIret) return false;
    return ml2.int33(0x0000).ax != 0;
}

// Relies on EGAVGA, so videoSetUp fills that in first.
void blinkSwitch(Ml2& ml2, bool on) {
    vpc::Machine& m = ml2.machine();
    if (ml2.group().EGAVGA != 0) {
        vpc::Regs r;
        r.ax = 0x1003;
        r.bx = on ? 1 : 0;
        call(m, 0x10, r);
        return;
    }
    vpc::Memory& mem = ml2.memory();
    uint8_t control = mem.read8(mm::bda(vpc::bda::kModeControl));
    control = on ? uint8_t(control | kBlinkBit) : uint8_t(control & ~kBlinkBit);
    mem.write8(mm::bda(vpc::bda::kModeControl), control);
    // The mode control port lies 4 above the CRTC base: 3D4h gives 3D8h, 3B4h gives 3B8h. It
    // cannot be read back, hence the BIOS copy as the source of the other bits.
    m.out(uint16_t(mem.read16(mm::bda(vpc::bda::kCrtcBase)) + 4), control);
}

// Step 10, also the whole of every later call: video mode, colour
// record, adapter and the blink switch.
void videoSetUp(Ml2& ml2, uint32_t colourTable, bool blink) {
    MouseGroup g = ml2.group();
    DriverData& d = ml2.driver();
    const uint8_t mode = ml2.memory().read8(mm::bda(vpc::bda::kVideoMode));
    g.VIDEOMODE = mode;
    // Record numbers start at 1: number 1 lies at offset 0, number 3 at offset 60.
    const uint32_t record = colourTable + uint32_t(colourRecordFor(mode) - 1) * kColourRecordBytes;
    ml2.memory().copy(d.COLOURS.address(), record, kColourRecordBytes);
    d.COLOURRECORD = bind::farAddress(record);
    vpc::Regs r;
    r.ax = 0x1200;
    r.bx = 0x0010;
    // A BIOS without this function leaves CX alone, so the zero set here still stands afterwards
    // and means no EGA or VGA.
    r.cx = 0;
    r = call(ml2.machine(), 0x10, r);
    g.EGAVGA = r.cx != 0 ? 1 : 0;
    if (g.BLINKCTL != 0 && blink) {
        blinkSwitch(ml2, true);
        // Noted so that mouseExit2 turns blinking off only if it was turned on here.
        d.BLINKSWITCHED = 1;
    }
}

void clearScreen(Ml2& ml2) {
    const ColourRecord& c = ml2.colours();
    for (int row = 0; row < Ml2::kRows; ++row)
        for (int col = 0; col < Ml2::kCols; ++col) ml2.put(row, col, c.FILLCHAR, c.FILLATTR);
}

void probeExpandedMemory(Ml2& ml2) {
    vpc::Machine& m = ml2.machine();
    // The vector's segment is that of the EMS driver's device header, whose name field starts at
    // offset 10. The name is checked before INT 67h is called, as the vector may belong to nobody.
    const uint32_t seg = uint32_t(m.vector(0x67).seg) << 4;
    std::string name(8, ' ');
    for (int i = 0; i < 8; ++i) name[size_t(i)] = char(ml2.memory().read8(seg + 10 + uint32_t(i)));
    if (name != "EMMXXXX0") return;
    MouseGroup g = ml2.group();
    vpc::Regs r;
    r.ax = 0x4100;
    r = call(m, 0x67, r);
    if (r.ah() != 0) return;
    g.EMSFRAME = r.bx;
    r = vpc::Regs{};
    r.ax = 0x4200;
    r = call(m, 0x67, r);
    if (r.ah() != 0) return;
    // BX counts free pages of 16 KB: 64 pages give 1048576 bytes. Even 65535 pages stay within a
    // signed 32-bit value.
    g.EMSFREE = int32_t(uint32_t(r.bx) * 16384u);
}

}  // namespace

std::optional<uint16_t> openForReading(Ml2& ml2, std::string_view name) {
    const uint32_t at = ml2.module().resultArea();
    ml2.memory().write(at, name.data(), name.size());
    // DOS reads the name up to a zero byte, so the result area must hold one byte more than the
    // name.
    ml2.memory().write8(at + uint32_t(name.size()), 0);
    vpc::Regs r;
    r.ax = 0x3D00;
    r.ds = ml2.module().segment();
    r.dx = ml2.module().resultOffset();
    r = call(ml2.machine(), 0x21, r);
    // With carry set, AX holds an error code and must not be taken for a handle.
    if (r.carry()) return std::nullopt;
    return r.ax;
}

void closeFile(Ml2& ml2, uint16_t handle) {
    vpc::Regs r;
    r.ax = 0x3E00;
    r.bx = handle;
    call(ml2.machine(), 0x21, r);
}

void mouseReset(Ml2& ml2, bind::ExtensionCall& c) {
    DriverData& d = ml2.driver();
    const bind::StrRef group = c.str(1), names = c.str(2), colours = c.str(5);
    // Tested before anything is stored, so a refused call leaves the library's state untouched.
    if (group.length() < MouseGroup::bytes() || colours.length() < ColourTable::bytes()) {
        c.setError(bind::err::ModuleStartFailed, "MOUSERESET: the mouse group or colour table is too short");
        return;
    }
    if (d.RESETDONE) {
        // After mouseExit2 the first reset leaves blinking alone; it clears JUSTSHUTDOWN, so the
        // one after that may switch it again.
        videoSetUp(ml2, colours.address(), !d.JUSTSHUTDOWN);
        d.JUSTSHUTDOWN = 0;
        return;
    }
    // Stored ahead of the first ml2.group() on this path, which works on the record kept here.
    d.GROUP = bind::farAddress(group.address());
    d.KEYNAMES = bind::farAddress(names.address());
    d.KEYNAMESLENGTH = int16_t(names.length());
    d.DRIVER33 = ml2.machine().vector(0x33);
    d.DRIVERPRESENT = driverAnswers(ml2) ? 1 : 0;
    d.RESETDONE = 1;
    MouseGroup g = ml2.group();
    d.LASTROW = int16_t(g.SCREENROWS - 1);
    d.LASTCOL = int16_t(g.SCREENCOLS - 1);
    ml2.installHooks();
    videoSetUp(ml2, colours.address(), true);
    if (g.KEEPSCREEN == 0) clearScreen(ml2);
    // Only the file's presence counts, its content is not read. Without it DEBUGKEY loses its
    // initial value.
    if (std::optional<uint16_t> debug = openForReading(ml2, "DEBUG"))
        closeFile(ml2, *debug);
    else
        g.DEBUGKEY = 0;
    vpc::Regs r;
    r.ax = 0x0200;
    call(ml2.machine(), 0x10, r);   // cursor to row 0, column 0 of page 0
    probeExpandedMemory(ml2);
}

void mouseExit2(Ml2& ml2) {
    DriverData& d = ml2.driver();
    if (!d.RESETDONE) return;   // nothing was saved that could be put back
    ml2.removeHooks();
    ml2.module().unhook(0x21, d.SAVED21);
    if (d.BLINKSWITCHED) {
        blinkSwitch(ml2, false);
        d.BLINKSWITCHED = 0;
    }
    d.JUSTSHUTDOWN = 1;
}

void mouseShow(Ml2& ml2) {
    if (!ml2.started()) return;
    DriverData& d = ml2.driver();
    // The idle procedure calls this on every turn: the Alt-tap detector is
    // armed afresh only when the hooks come back, or a tap held across
    // two idle turns would never be seen.
    const bool wasInstalled = d.ACTIVE != 0 && ml2.hooked();
    ml2.installHooks();
    ml2.showPointer();
    if (!wasInstalled) {
        d.ALTPRESSTICK = 0;
        // Starts from the Alt keys as they are now, not from a state left over from before the
        // hooks came back.
        d.ALTLAST = int16_t(ml2.memory().read16(mm::bda(vpc::bda::kShiftFlags1)) & kAltBits);
    }
    leaveHelpMode(ml2);
}

void mouseHide(Ml2& ml2) {
    if (!ml2.started()) return;
    removeHighlight(ml2);
    ml2.hidePointer();
}

void keyStuff(Ml2& ml2, uint16_t w) { ml2.pushKey(w, false); }

}  // namespace mouse
