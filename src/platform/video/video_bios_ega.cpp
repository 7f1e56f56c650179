// The EGA/VGA information services of INT 10h: the blink switch (1003h),
// EGA information (12h BL=10h) and the display combination (1A00h), and
// the data-area bytes they read.  See video_bios.h.
#include "platform/video/video_bios.h"

#include "platform/core/bios_data_area.h"

namespace vpc::vga {

namespace {

// Data-area bytes 0087h-0089h as an EGA/VGA BIOS leaves them: 256 KiB,
// cursor emulation on, with a colour display switches 9 (enhanced colour
// display, 80x25), with a monochrome one bit 1 of the information byte
// and switches Bh (monochrome display as the primary); on VGA: VGA
// active, 400 scan lines, display switching, and bit 2 with a monochrome
// display.
constexpr uint8_t kEgaInfo = 0x60;
constexpr uint8_t kEgaInfoMonoDisplay = 0x02;
constexpr uint8_t kEgaSwitches = 0xF9;
constexpr uint8_t kEgaSwitchesMono = 0xFB;
constexpr uint8_t kVgaFlags = 0x51;
constexpr uint8_t kVgaFlagMonoDisplay = 0x04;

constexpr uint8_t kToggleBlink = 0x03;
constexpr uint8_t kMemory256K = 0x03;
constexpr uint8_t kGetDisplayCombination = 0x00;
constexpr uint8_t kVgaColourDisplay = 0x08;
constexpr uint8_t kVgaMonoDisplay = 0x07;

}  // namespace

void VideoBios::initEgaVgaDataArea() {
    setBda8(bda::kEgaInfo, monoDisplay_ ? kEgaInfo | kEgaInfoMonoDisplay : kEgaInfo);
    setBda8(bda::kEgaSwitches, monoDisplay_ ? kEgaSwitchesMono : kEgaSwitches);
    const uint8_t vgaFlags = monoDisplay_ ? kVgaFlags | kVgaFlagMonoDisplay : kVgaFlags;
    setBda8(bda::kVgaFlags, adapter_ == Adapter::Vga ? vgaFlags : 0);
}

void VideoBios::paletteFunction(Regs& r) {
    if (r.al() != kToggleBlink || r.bl() > 1) {
        machine_.unhandled(r, "INT 10h AH=10h (palette)");
        return;
    }
    const bool blink = r.bl() == 1;
    uint8_t control = regs_.ac.get(ac::kModeControl);
    regs_.ac.set(ac::kModeControl, uint8_t(blink ? control | ac::mode_control::kBlink
                                                 : control & ~ac::mode_control::kBlink));
    // The data area's copy of the mode-control register follows.
    uint8_t mirror = bda8(bda::kModeControl);
    setBda8(bda::kModeControl, uint8_t(blink ? mirror | mode_control::kBlink : mirror & ~mode_control::kBlink));
}

void VideoBios::alternateSelect(Regs& r) {
    if (r.bl() != kEgaInformation) {
        machine_.unhandled(r, "INT 10h AH=12h (alternate select)");
        return;
    }
    r.setBh(mode_.mono ? 1 : 0);
    r.setBl(kMemory256K);
    r.setCh(0);   // feature connector inputs
    r.setCl(uint8_t(bda8(bda::kEgaSwitches) & 0x0F));
}

void VideoBios::displayCombination(Regs& r) {
    if (r.al() != kGetDisplayCombination) {
        machine_.unhandled(r, "INT 10h AH=1Ah (display combination)");
        return;
    }
    r.setAl(0x1A);
    r.setBl(mode_.mono ? kVgaMonoDisplay : kVgaColourDisplay);
    r.setBh(0);
}

}  // namespace vpc::vga
