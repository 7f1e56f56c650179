// The video adapter and its screen view; see video.h.
#include "platform/video/video.h"

#include <algorithm>

#include "platform/core/bios_data_area.h"
#include "platform/core/memory_map.h"
#include "platform/video/char_generator.h"
#include "platform/video/video_modes.h"

namespace vpc {

namespace {

// Bounds the view keeps to whatever a program pokes into the data area.
constexpr int kMaxCols = 132;
constexpr int kMaxRows = 60;
constexpr int kMaxCellHeight = 32;

vga::RomFont readRomFont(const std::string& path, std::string& error) {
    vga::PsfResult psf = vga::loadPsfFile(path);
    if (auto* why = std::get_if<std::string>(&psf)) {
        error = *why;
        return {};
    }
    vga::RomFontResult rom = vga::RomFont::fromPsf(std::get<vga::PsfFont>(psf));
    if (auto* why = std::get_if<std::string>(&rom)) {
        error = path + ": " + *why;
        return {};
    }
    return std::get<vga::RomFont>(rom);
}

}  // namespace

Video::Video(Machine& machine, Adapter adapter)
    : machine_(machine),
      adapter_(adapter),
      ports_(regs_, adapter),
      window_(machine, regs_, planes_),
      rom_(readRomFont(machine.settings().fontFile, fontError_)),
      bios_(machine, adapter, regs_, planes_, rom_) {}

Video::~Video() {
    if (!installed_) return;
    // Nothing the machine keeps may lead here once the adapter is gone.
    ports_.detach(machine_.ports());
    if (adapter_ != Adapter::Cga) window_.uninstall(machine_.memory());
    bios_.uninstall();
    machine_.setScreenSource(nullptr);
}

void Video::install() {
    ports_.attach(machine_.ports());
    // A CGA has no memory at A000h: there it stays plain RAM.
    if (adapter_ != Adapter::Cga) window_.install(machine_.memory());
    if (!fontError_.empty())
        machine_.trace("video: ROM font not loaded, characters have no glyphs: " + fontError_);
    bios_.install();
    machine_.setScreenSource(this);
    installed_ = true;
}

ScreenView Video::view() {
    const Memory& memory = machine_.memory();
    const vga::TextMode& mode = bios_.mode();
    ScreenView v;

    int cols = memory.read16(memory_map::bda(bda::kColumns));
    int rows = memory.read8(memory_map::bda(bda::kRowsMinusOne)) + 1;
    v.cols = cols >= 1 && cols <= kMaxCols ? cols : mode.columns;
    v.rows = rows >= 1 && rows <= kMaxRows ? rows : mode.rows;
    int height = memory.read16(memory_map::bda(bda::kCharHeight));
    v.cellHeight = height >= 1 && height <= kMaxCellHeight ? height : int(vga::cellHeight(adapter_, mode));

    // The display starts where the CRTC's start address says, within the
    // mode's text memory (a start too close to its end shows the last
    // whole screen).
    const uint32_t bytes = uint32_t(v.cols * v.rows * 2);
    const uint16_t start = regs_.crtc.startAddress();
    uint32_t offset = std::min<uint32_t>(uint32_t(start) * 2u % vga::kTextWindowBytes, vga::kTextWindowBytes - bytes);
    v.cells = memory.span((uint32_t(mode.segment) << 4) + offset, bytes);

    const uint8_t cursorStart = regs_.crtc.cursorStart();
    v.cursorStart = cursorStart & vga::crtc::kCursorLineMask;
    v.cursorEnd = regs_.crtc.cursorEnd() & vga::crtc::kCursorLineMask;
    const unsigned cell = uint16_t(regs_.crtc.cursorLocation() - start);
    v.cursorRow = int(cell / unsigned(v.cols));
    v.cursorCol = int(cell % unsigned(v.cols));
    v.cursorVisible = (cursorStart & vga::crtc::kCursorOff) == 0 && cell < unsigned(v.cols * v.rows) &&
                      v.cursorStart <= v.cursorEnd && v.cursorStart < v.cellHeight;

    v.monochrome = mode.mono;
    v.blink = adapter_ == Adapter::Cga ? (regs_.modeControl & vga::mode_control::kBlink) != 0 : regs_.ac.blink();
    v.fontRam = planes_.fontRam();
    vga::char_gen::ShownMaps maps = vga::char_gen::decodeMapSelect(regs_.seq.charMapSelect());
    v.fontMapA = maps.bit3Clear;
    v.fontMapB = maps.bit3Set;
    return v;
}

}  // namespace vpc
