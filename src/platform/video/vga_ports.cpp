// Port decoding of the video adapter; see vga_ports.h.
#include "platform/video/vga_ports.h"

namespace vpc::vga {

namespace {
constexpr uint8_t kOpenBus = 0xFF;

bool hasEgaVgaPorts(Adapter a) { return a == Adapter::Ega || a == Adapter::Vga; }
}  // namespace

void VgaPorts::attach(PortBus& bus) {
    bus.attach(port::kMonoCrtcBase, port::kCrtcBlockCount, this);
    bus.attach(port::kColourCrtcBase, port::kCrtcBlockCount, this);
    if (hasEgaVgaPorts(adapter_)) bus.attach(port::kEgaVgaFirst, port::kEgaVgaCount, this);
}

// Puts null over the same ranges that attach claimed, so the two must change together; `adapter_`
// decides in both whether the 3C0h block is included.
void VgaPorts::detach(PortBus& bus) {
    bus.attach(port::kMonoCrtcBase, port::kCrtcBlockCount, nullptr);
    bus.attach(port::kColourCrtcBase, port::kCrtcBlockCount, nullptr);
    if (hasEgaVgaPorts(adapter_)) bus.attach(port::kEgaVgaFirst, port::kEgaVgaCount, nullptr);
}

// Subtracting the block's base lets both CRTC blocks share one decoder: 3B5h and 3D5h both become
// offset 1, the data register. Whatever lies outside them is taken as a port of the 3C0h block.
uint8_t VgaPorts::in(uint16_t port) {
    if (port >= port::kMonoCrtcBase && port < port::kMonoCrtcBase + port::kCrtcBlockCount)
        return inCrtcBlock(uint16_t(port - port::kMonoCrtcBase));
    if (port >= port::kColourCrtcBase && port < port::kColourCrtcBase + port::kCrtcBlockCount)
        return inCrtcBlock(uint16_t(port - port::kColourCrtcBase));
    return inEgaVga(port);
}

void VgaPorts::out(uint16_t port, uint8_t value) {
    if (port >= port::kMonoCrtcBase && port < port::kMonoCrtcBase + port::kCrtcBlockCount)
        return outCrtcBlock(uint16_t(port - port::kMonoCrtcBase), value);
    if (port >= port::kColourCrtcBase && port < port::kColourCrtcBase + port::kCrtcBlockCount)
        return outCrtcBlock(uint16_t(port - port::kColourCrtcBase), value);
    outEgaVga(port, value);
}

uint8_t VgaPorts::inCrtcBlock(uint16_t offset) {
    switch (offset) {
        case port::kCrtcIndex: return regs_.crtc.index();
        case port::kCrtcData: return regs_.crtc.readData();
        case port::kStatus:
            // This read has a side effect programs rely on: the next write to 3C0h is taken as an
            // index, whatever was written before.
            regs_.ac.resetFlipFlop();
            // Flipped before use, so the first read after construction returns 09h, the second 0,
            // the third 09h again.
            retrace_ = !retrace_;
            return retrace_ ? uint8_t(status::kVerticalRetrace | status::kDisplayInactive) : 0;
        default: return kOpenBus;   // the mode-control and colour registers are write-only
    }
}

// Writes to input status 1 and to the offsets without a register end in the default case and are
// dropped.
void VgaPorts::outCrtcBlock(uint16_t offset, uint8_t value) {
    switch (offset) {
        case port::kCrtcIndex: regs_.crtc.selectIndex(value); break;
        case port::kCrtcData: regs_.crtc.writeData(value); break;
        case port::kModeControl: regs_.modeControl = value; break;
        case port::kColourSelect: regs_.colourSelect = value; break;
        default: break;
    }
}

uint8_t VgaPorts::inEgaVga(uint16_t port) {
    // The DAC ports are tried first and only on a VGA. On an EGA they reach the second switch,
    // which has no case for them, and read FFh.
    if (adapter_ == Adapter::Vga) {
        switch (port) {
            case port::kDacMask: return regs_.dac.mask;
            case port::kDacState: return regs_.dac.state();
            case port::kDacWriteIndex: return regs_.dac.writeIndex();
            case port::kDacData: return regs_.dac.readData();
            default: break;
        }
    }
    switch (port) {
        case port::kAttrIndexData: return regs_.ac.readIndex();
        case port::kAttrRead: return regs_.ac.readData();
        // Reading 3C2h gives input status 0, while writing it sets the miscellaneous output, which
        // is read back at 3CCh.
        case port::kInputStatus0: return 0;
        case port::kSeqIndex: return regs_.seq.index();
        case port::kSeqData: return regs_.seq.readData();
        case port::kMiscRead: return regs_.miscOutput;
        case port::kGcIndex: return regs_.gc.index();
        case port::kGcData: return regs_.gc.readData();
        default: return kOpenBus;   // an EGA has no colour DAC
    }
}

// The direction of an access matters here: writing 3C7h sets the DAC's read index, whereas reading
// it returns the DAC state. A DAC write returns at once; other ports go on to the switch that EGA
// and VGA share.
void VgaPorts::outEgaVga(uint16_t port, uint8_t value) {
    if (adapter_ == Adapter::Vga) {
        switch (port) {
            case port::kDacMask: regs_.dac.mask = value; return;
            case port::kDacReadIndex: regs_.dac.setReadIndex(value); return;
            case port::kDacWriteIndex: regs_.dac.setWriteIndex(value); return;
            case port::kDacData: regs_.dac.writeData(value); return;
            default: break;
        }
    }
    switch (port) {
        // Index and data arrive through this one port in turn. After a flip-flop reset, writing
        // 10h and then 08h puts 08h into the attribute mode control register. Reads of 3C0h and
        // 3C1h leave the turn as it is.
        case port::kAttrIndexData: regs_.ac.write(value); break;
        case port::kMiscWrite: regs_.miscOutput = value; break;
        case port::kSeqIndex: regs_.seq.selectIndex(value); break;
        case port::kSeqData: regs_.seq.writeData(value); break;
        case port::kGcIndex: regs_.gc.selectIndex(value); break;
        case port::kGcData: regs_.gc.writeData(value); break;
        default: break;
    }
}

}  // namespace vpc::vga
