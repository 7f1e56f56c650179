// The colour DAC and the EGA colour values; see colour_dac.h.
#include "platform/video/colour_dac.h"

namespace vpc::vga {

namespace {

constexpr uint8_t kSixBits = 0x3F;
constexpr uint8_t kTwoThirds = 0x2A;
constexpr uint8_t kOneThird = 0x15;
constexpr unsigned kEgaColours = 64;

// The two bits add up to four levels: 0, 15h, 2Ah and 3Fh, the last being full strength.
uint8_t level(uint8_t value, unsigned primaryBit, unsigned secondaryBit) {
    return uint8_t(((value >> primaryBit) & 1 ? kTwoThirds : 0) + ((value >> secondaryBit) & 1 ? kOneThird : 0));
}

uint8_t& component(DacColour& c, unsigned n) { return n == 0 ? c.r : n == 1 ? c.g : c.b; }
uint8_t component(const DacColour& c, unsigned n) { return n == 0 ? c.r : n == 1 ? c.g : c.b; }

}  // namespace

// Value 14h sets bits 2 and 4, giving red 2Ah, green 15h and no blue, which is brown.
DacColour egaColour(uint8_t value) { return {level(value, 2, 5), level(value, 1, 4), level(value, 0, 3)}; }

DacColour monoLevel(uint8_t value) {
    const uint8_t grey = level(value, 3, 4);
    return {grey, grey, grey};
}

uint32_t toRgb(DacColour c) {
    // Scaling by 255/63 reaches both ends of the range exactly, where a shift by two would stop at
    // FCh.
    auto eight = [](uint8_t six) { return uint32_t(six & kSixBits) * 255u / kSixBits; };
    return (eight(c.r) << 16) | (eight(c.g) << 8) | eight(c.b);
}

void ColourDac::loadDefault(bool mono) {
    for (unsigned i = 0; i < kEntries; ++i)
        entries_[i] = i < kEgaColours ? (mono ? monoLevel(uint8_t(i)) : egaColour(uint8_t(i))) : DacColour{};
    mask = 0xFF;
}

void ColourDac::setWriteIndex(uint8_t index) {
    writeIndex_ = index;
    writeComponent_ = 0;
    reading_ = false;
}

void ColourDac::setReadIndex(uint8_t index) {
    readIndex_ = index;
    readComponent_ = 0;
    reading_ = true;
}

// Components gather in pending_, so the entry keeps its old colour until the third byte. Setting
// the write index midway starts again at red and leaves the entry untouched.
void ColourDac::writeData(uint8_t value) {
    component(pending_, writeComponent_) = uint8_t(value & kSixBits);
    if (++writeComponent_ < 3) return;
    entries_[writeIndex_] = pending_;
    writeComponent_ = 0;
    // The 8-bit index wraps from 255 to 0, so a program can stream the whole table after setting
    // the index once.
    ++writeIndex_;
}

uint8_t ColourDac::readData() {
    const DacColour& read = entries_[readIndex_];
    const uint8_t value = component(read, readComponent_);
    // Reading has its own index and component counter, so it does not disturb a write in progress.
    if (++readComponent_ == 3) {
        readComponent_ = 0;
        ++readIndex_;
    }
    return value;
}

}  // namespace vpc::vga
