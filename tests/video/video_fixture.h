// A machine with a fake frontend and the video adapter of the test's
// choice, reading a small font the test writes itself, and helpers for
// INT 10h, ports, text memory and the BIOS data area.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/bios_data_area.h"
#include "platform/core/machine.h"
#include "platform/core/memory_map.h"
#include "platform/video/video.h"
#include "support/fake_frontend.h"

namespace vpc::testing {

// Line `line` of glyph `code` in the generated fonts: different for every
// glyph and line that the tests look at, never 0 for the 16-line font.
inline uint8_t fontByte(unsigned code, unsigned line) { return uint8_t((code * 13 + line * 7) | 0x01); }

// A font file image: PSF1 (256 glyphs, 8 wide) or PSF2 with `count` glyphs
// of `width` x `height`.
inline std::vector<uint8_t> psfImage(int version, unsigned height, unsigned count = 256, unsigned width = 8) {
    std::vector<uint8_t> out;
    unsigned rowBytes = (width + 7) / 8;
    if (version == 1) {
        out = {0x36, 0x04, uint8_t(count == 512 ? 1 : 0), uint8_t(height)};
    } else {
        auto put32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
        };
        out = {0x72, 0xB5, 0x4A, 0x86};
        put32(0);                     // version
        put32(32);                    // header size
        put32(0);                     // flags: no Unicode table
        put32(count);
        put32(height * rowBytes);
        put32(height);
        put32(width);
    }
    for (unsigned g = 0; g < count; ++g)
        for (unsigned l = 0; l < height; ++l)
            for (unsigned b = 0; b < rowBytes; ++b) out.push_back(fontByte(g, l));
    return out;
}

// A directory of this test process's own, so that two runs at once do not
// share files; removed when the process ends.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = ::testing::TempDir() + "video-test-XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern + "/";
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline std::string tempPath(const std::string& name) {
    static ScratchDir dir;
    return dir.path() + name;
}

inline std::string writeFile(const std::string& name, const std::vector<uint8_t>& bytes, bool gzip) {
    std::string path = tempPath(name);
    if (gzip) {
        gzFile f = gzopen(path.c_str(), "wb");
        gzwrite(f, bytes.data(), unsigned(bytes.size()));
        gzclose(f);
    } else {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

inline std::string fixtureFontPath() { return writeFile("video_fixture_font.psf.gz", psfImage(1, 16), true); }

inline Settings settingsWithFont(const std::string& font, const std::string& trace = "") {
    Settings s;
    s.fontFile = font;
    s.traceFile = trace;
    return s;
}

struct VideoRig {
    explicit VideoRig(Adapter adapter, const Settings& settings = settingsWithFont(fixtureFontPath()))
        : machine(fe, settings), video(machine, adapter) {
        video.install();
    }

    Memory& memory() { return machine.memory(); }

    Regs int10(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
        Regs r;
        r.ax = ax;
        r.bx = bx;
        r.cx = cx;
        r.dx = dx;
        machine.interrupt(0x10, r);
        return r;
    }
    Regs int10(Regs r) {
        machine.interrupt(0x10, r);
        return r;
    }

    // Index/data register pairs, as a program writes them.
    void outIndexed(uint16_t indexPort, uint8_t index, uint8_t value) {
        machine.out(indexPort, index);
        machine.out(uint16_t(indexPort + 1), value);
    }
    uint8_t inIndexed(uint16_t indexPort, uint8_t index) {
        machine.out(indexPort, index);
        return machine.in(uint16_t(indexPort + 1));
    }

    uint8_t bda8(uint16_t off) { return memory().read8(memory_map::bda(off)); }
    uint16_t bda16(uint16_t off) { return memory().read16(memory_map::bda(off)); }

    uint16_t cell(int row, int col, uint16_t seg = memory_map::kColourTextSeg) {
        return memory().read16((uint32_t(seg) << 4) + uint32_t(row * 80 + col) * 2);
    }
    void setCell(int row, int col, uint16_t w, uint16_t seg = memory_map::kColourTextSeg) {
        memory().write16((uint32_t(seg) << 4) + uint32_t(row * 80 + col) * 2, w);
    }

    FakeFrontend fe;
    Machine machine;
    Video video;
};

// The character generator open and closed, as a program switches it.
inline void openCharGen(VideoRig& rig) {
    rig.outIndexed(0x3C4, 2, 0x04);
    rig.outIndexed(0x3C4, 4, 0x07);
    rig.outIndexed(0x3CE, 5, 0x00);
    rig.outIndexed(0x3CE, 6, 0x04);
    rig.outIndexed(0x3CE, 4, 0x02);
}
inline void closeCharGen(VideoRig& rig) {
    rig.outIndexed(0x3C4, 2, 0x03);
    rig.outIndexed(0x3C4, 4, 0x03);
    rig.outIndexed(0x3CE, 5, 0x10);
    rig.outIndexed(0x3CE, 6, 0x0E);
    rig.outIndexed(0x3CE, 4, 0x00);
}

}  // namespace vpc::testing
