// The register files of the video adapter: sequencer, graphics
// controller, attribute controller and CRT controller, with the port
// numbers and the named bits the BIOS and the character-generator code
// use.  Each register file is a small class that holds its index and its
// registers; VgaPorts (vga_ports.h) routes port accesses to them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/video/colour_dac.h"

namespace vpc::vga {

// ---- ports ------------------------------------------------------------------

namespace port {
inline constexpr uint16_t kAttrIndexData = 0x3C0;   // write: index, then data (flip-flop)
inline constexpr uint16_t kAttrRead = 0x3C1;        // read: data at the current index
inline constexpr uint16_t kMiscWrite = 0x3C2;       // write: miscellaneous output
inline constexpr uint16_t kInputStatus0 = 0x3C2;    // read
inline constexpr uint16_t kSeqIndex = 0x3C4;
inline constexpr uint16_t kSeqData = 0x3C5;
inline constexpr uint16_t kMiscRead = 0x3CC;
inline constexpr uint16_t kDacMask = 0x3C6;       // VGA: the pixel mask
inline constexpr uint16_t kDacReadIndex = 0x3C7;  // write: the entry reads start at
inline constexpr uint16_t kDacState = 0x3C7;      // read: 0 after a write index, 3 after a read index
inline constexpr uint16_t kDacWriteIndex = 0x3C8;
inline constexpr uint16_t kDacData = 0x3C9;       // red, green, blue in turn, 6 bits each
inline constexpr uint16_t kGcIndex = 0x3CE;
inline constexpr uint16_t kGcData = 0x3CF;
inline constexpr uint16_t kEgaVgaFirst = 0x3C0;     // the block 3C0h-3CFh
inline constexpr uint16_t kEgaVgaCount = 16;

inline constexpr uint16_t kMonoCrtcBase = 0x3B4;
inline constexpr uint16_t kColourCrtcBase = 0x3D4;
// Offsets from a CRTC base (3B4h or 3D4h).
inline constexpr uint16_t kCrtcIndex = 0;
inline constexpr uint16_t kCrtcData = 1;
inline constexpr uint16_t kModeControl = 4;         // 3B8h / 3D8h
inline constexpr uint16_t kColourSelect = 5;        // 3D9h
inline constexpr uint16_t kStatus = 6;              // 3BAh / 3DAh: input status 1
inline constexpr uint16_t kCrtcBlockCount = 7;      // base .. base + 6
}  // namespace port

// ---- sequencer (3C4h/3C5h) ----------------------------------------------------

namespace seq {
inline constexpr uint8_t kReset = 0;
inline constexpr uint8_t kClockingMode = 1;
inline constexpr uint8_t kMapMask = 2;          // planes a CPU write reaches
inline constexpr uint8_t kCharMapSelect = 3;    // the two character maps text mode shows
inline constexpr uint8_t kMemoryMode = 4;
inline constexpr uint8_t kCount = 5;

namespace clocking {
inline constexpr uint8_t kEightDots = 0x01;     // 8-dot character clocks (9-dot when clear)
}  // namespace clocking

namespace memory_mode {
inline constexpr uint8_t kText = 0x01;          // alphanumeric (EGA); unused on VGA
inline constexpr uint8_t kExtendedMemory = 0x02;
inline constexpr uint8_t kSequential = 0x04;    // set: odd/even addressing off
inline constexpr uint8_t kChain4 = 0x08;
}  // namespace memory_mode
}  // namespace seq

// ---- graphics controller (3CEh/3CFh) -------------------------------------------

namespace gc {
inline constexpr uint8_t kSetReset = 0;
inline constexpr uint8_t kEnableSetReset = 1;
inline constexpr uint8_t kColourCompare = 2;
inline constexpr uint8_t kDataRotate = 3;
inline constexpr uint8_t kReadMapSelect = 4;    // the plane a CPU read returns
inline constexpr uint8_t kMode = 5;
inline constexpr uint8_t kMisc = 6;
inline constexpr uint8_t kColourDontCare = 7;
inline constexpr uint8_t kBitMask = 8;
inline constexpr uint8_t kCount = 9;

namespace mode {
inline constexpr uint8_t kWriteModeMask = 0x03;
inline constexpr uint8_t kReadCompare = 0x08;   // read mode 1
inline constexpr uint8_t kOddEven = 0x10;       // reads pick the plane by address bit 0
}  // namespace mode

namespace misc {
inline constexpr uint8_t kGraphics = 0x01;
inline constexpr uint8_t kChainOddEven = 0x02;
inline constexpr uint8_t kMemoryMapMask = 0x0C;
inline constexpr unsigned kMemoryMapShift = 2;
}  // namespace misc

// Values of the memory map field of the miscellaneous register.
enum class MemoryMap : uint8_t { A000_128K = 0, A000_64K = 1, B000_32K = 2, B800_32K = 3 };
}  // namespace gc

// ---- attribute controller (3C0h/3C1h) ----------------------------------------------

namespace ac {
inline constexpr uint8_t kPaletteCount = 0x10;  // registers 00h-0Fh
inline constexpr uint8_t kModeControl = 0x10;
inline constexpr uint8_t kOverscan = 0x11;
inline constexpr uint8_t kColourPlaneEnable = 0x12;
inline constexpr uint8_t kHorizontalPanning = 0x13;
inline constexpr uint8_t kColourSelect = 0x14;
inline constexpr uint8_t kCount = 0x15;
inline constexpr uint8_t kIndexMask = 0x1F;
inline constexpr uint8_t kPaletteAddressSource = 0x20;   // index port bit: display on

namespace mode_control {
inline constexpr uint8_t kGraphics = 0x01;
inline constexpr uint8_t kMonochrome = 0x02;
inline constexpr uint8_t kLineGraphics = 0x04;   // 9th column repeats for C0h-DFh
inline constexpr uint8_t kBlink = 0x08;          // attribute bit 7: blink (set) or bright background
inline constexpr uint8_t kPaletteBits54 = 0x80;  // VGA: colour bits 4-5 from the colour select register
}  // namespace mode_control
}  // namespace ac

// ---- CRT controller (3B4h/3B5h, 3D4h/3D5h) ----------------------------------------

namespace crtc {
inline constexpr uint8_t kMaxScanLine = 0x09;
inline constexpr uint8_t kCursorStart = 0x0A;
inline constexpr uint8_t kCursorEnd = 0x0B;
inline constexpr uint8_t kStartHigh = 0x0C;      // display start, in character cells
inline constexpr uint8_t kStartLow = 0x0D;
inline constexpr uint8_t kCursorHigh = 0x0E;     // cursor location, in character cells
inline constexpr uint8_t kCursorLow = 0x0F;
inline constexpr uint8_t kUnderline = 0x14;      // the underline's scan line (bits 0-4)
inline constexpr uint8_t kCount = 0x19;

inline constexpr uint8_t kCursorOff = 0x20;      // bit of the cursor start register
inline constexpr uint8_t kCursorLineMask = 0x1F;
}  // namespace crtc

// ---- the CGA/MDA mode-control register (CRTC base + 4) ----------------------------

namespace mode_control {
inline constexpr uint8_t kHighResText = 0x01;    // 80 columns
inline constexpr uint8_t kGraphics = 0x02;
inline constexpr uint8_t kBlackAndWhite = 0x04;
inline constexpr uint8_t kVideoEnable = 0x08;
inline constexpr uint8_t kHighResGraphics = 0x10;
inline constexpr uint8_t kBlink = 0x20;          // attribute bit 7: blink (set) or bright background
}  // namespace mode_control

// ---- input status 1 (CRTC base + 6) --------------------------------------------------

namespace status {
inline constexpr uint8_t kDisplayInactive = 0x01;
inline constexpr uint8_t kVerticalRetrace = 0x08;
}  // namespace status

// A bank of registers behind one index port and one data port.  The
// index is masked to the bits the hardware decodes; an index past the
// bank reads FFh and ignores writes.
template <size_t Count, uint8_t IndexMask>
class IndexedRegisters {
public:
    static constexpr size_t kCount = Count;

    void selectIndex(uint8_t index) { index_ = uint8_t(index & IndexMask); }
    uint8_t index() const { return index_; }
    uint8_t readData() const { return get(index_); }
    void writeData(uint8_t value) { set(index_, value); }

    uint8_t get(uint8_t reg) const { return reg < Count ? regs_[reg] : 0xFF; }
    void set(uint8_t reg, uint8_t value) {
        if (reg < Count) regs_[reg] = value;
    }

private:
    uint8_t index_ = 0;
    std::array<uint8_t, Count> regs_{};
};

class Sequencer : public IndexedRegisters<seq::kCount, 0x07> {
public:
    uint8_t mapMask() const { return uint8_t(get(seq::kMapMask) & 0x0F); }
    uint8_t charMapSelect() const { return get(seq::kCharMapSelect); }
    bool oddEvenWrites() const { return (get(seq::kMemoryMode) & seq::memory_mode::kSequential) == 0; }
};

class GraphicsController : public IndexedRegisters<gc::kCount, 0x0F> {
public:
    uint8_t readMap() const { return uint8_t(get(gc::kReadMapSelect) & 0x03); }
    uint8_t writeMode() const { return uint8_t(get(gc::kMode) & gc::mode::kWriteModeMask); }
    bool readCompare() const { return (get(gc::kMode) & gc::mode::kReadCompare) != 0; }
    bool oddEvenReads() const { return (get(gc::kMode) & gc::mode::kOddEven) != 0; }
    gc::MemoryMap memoryMap() const {
        return gc::MemoryMap((get(gc::kMisc) & gc::misc::kMemoryMapMask) >> gc::misc::kMemoryMapShift);
    }
};

// One port takes an index and then a datum in turn; reading input
// status 1 puts the flip-flop back to "index".
class AttributeController {
public:
    void write(uint8_t value);
    uint8_t readIndex() const { return index_; }
    uint8_t readData() const { return get(uint8_t(index_ & ac::kIndexMask)); }
    void resetFlipFlop() { expectIndex_ = true; }
    bool expectsIndex() const { return expectIndex_; }

    uint8_t get(uint8_t reg) const { return reg < ac::kCount ? regs_[reg] : 0xFF; }
    void set(uint8_t reg, uint8_t value) {
        if (reg < ac::kCount) regs_[reg] = value;
    }
    bool blink() const { return (get(ac::kModeControl) & ac::mode_control::kBlink) != 0; }

private:
    bool expectIndex_ = true;
    uint8_t index_ = 0;
    std::array<uint8_t, ac::kCount> regs_{};
};

class Crtc : public IndexedRegisters<crtc::kCount, 0x1F> {
public:
    uint16_t startAddress() const { return word(crtc::kStartHigh, crtc::kStartLow); }
    uint16_t cursorLocation() const { return word(crtc::kCursorHigh, crtc::kCursorLow); }
    void setCursorLocation(uint16_t cell) { setWord(crtc::kCursorHigh, crtc::kCursorLow, cell); }
    void setStartAddress(uint16_t cell) { setWord(crtc::kStartHigh, crtc::kStartLow, cell); }
    uint8_t cursorStart() const { return get(crtc::kCursorStart); }
    uint8_t cursorEnd() const { return get(crtc::kCursorEnd); }

private:
    uint16_t word(uint8_t high, uint8_t low) const { return uint16_t((get(high) << 8) | get(low)); }
    void setWord(uint8_t high, uint8_t low, uint16_t v) {
        set(high, uint8_t(v >> 8));
        set(low, uint8_t(v));
    }
};

// Everything the adapter's ports hold.
struct VgaRegisters {
    ColourDac dac;                // VGA only
    Sequencer seq;
    GraphicsController gc;
    AttributeController ac;
    Crtc crtc;
    uint8_t miscOutput = 0;
    uint8_t modeControl = 0;      // CGA/MDA mode-control register
    uint8_t colourSelect = 0;     // CGA colour select register
};

}  // namespace vpc::vga
