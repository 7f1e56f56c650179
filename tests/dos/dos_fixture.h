// The DOS tests' fixture: a machine with a fake frontend and DOS
// installed, its start directory and data directory fresh temporary
// directories, a scratch block in DOS memory for names and buffers, and
// small helpers for host files and INT 21h calls.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/core/fault.h"
#include "platform/core/machine.h"
#include "platform/dos/dos.h"
#include "support/fake_frontend.h"

namespace vpc::testing {

class TempDir {
public:
    TempDir() {
        std::string t = (std::filesystem::temp_directory_path() / "editdem-dos-XXXXXX").string();
        path = ::mkdtemp(t.data()) ? t : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path;
};

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void spit(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

class DosTest : public ::testing::Test {
protected:
    void SetUp() override { boot(Settings{}); }

    // (Re)builds the machine with `s`, the directories filled in.
    void boot(Settings s) {
        dos.reset();
        machine.reset();
        s.startDir = start.path;
        s.dataDir = data.path;
        s.traceFile = trace.path + "/trace.txt";
        machine = std::make_unique<Machine>(fe, s);
        dos = std::make_unique<Dos>(*machine);
        dos->install();
        scratch = *dos->allocate(0x1000);   // 64 KiB
    }

    Memory& mem() { return machine->memory(); }
    std::string driveC() const { return data.path + "/C"; }
    std::string traced() const { return slurp(trace.path + "/trace.txt"); }

    Regs int21(Regs r) {
        machine->interrupt(0x21, r);
        return r;
    }
    // Puts `text` (NUL added) at scratch:0000 and points DS:DX at it.
    Regs withName(uint16_t ax, const std::string& text, uint16_t cx = 0) {
        mem().write(uint32_t(scratch) << 4, text.c_str(), text.size() + 1);
        Regs r;
        r.ax = ax;
        r.cx = cx;
        r.ds = scratch;
        r.dx = 0;
        return int21(r);
    }
    // A handle, or a failed expectation and 0xFFFF.
    uint16_t openFile(const std::string& name, uint8_t mode) {
        Regs r = withName(uint16_t(0x3D00 | mode), name);
        EXPECT_FALSE(r.carry()) << name << ": error " << r.ax;
        return r.carry() ? 0xFFFF : r.ax;
    }
    uint16_t createFile(const std::string& name) {
        Regs r = withName(0x3C00, name);
        EXPECT_FALSE(r.carry()) << name << ": error " << r.ax;
        return r.carry() ? 0xFFFF : r.ax;
    }
    // Buffers live at scratch:8000.
    Regs writeHandle(uint16_t h, const std::string& bytes) {
        mem().write((uint32_t(scratch) << 4) + 0x8000, bytes.data(), bytes.size());
        Regs r;
        r.ax = 0x4000;
        r.bx = h;
        r.cx = uint16_t(bytes.size());
        r.ds = scratch;
        r.dx = 0x8000;
        return int21(r);
    }
    // Reads up to `n` bytes; the text read, or "<error N>".
    std::string readHandle(uint16_t h, uint16_t n) {
        Regs r;
        r.ax = 0x3F00;
        r.bx = h;
        r.cx = n;
        r.ds = scratch;
        r.dx = 0x8000;
        r = int21(r);
        if (r.carry()) return "<error " + std::to_string(r.ax) + ">";
        std::string s(r.ax, '\0');
        mem().read((uint32_t(scratch) << 4) + 0x8000, s.data(), s.size());
        return s;
    }
    // 42h: DX:AX the new position.
    Regs seekHandle(uint16_t h, uint8_t from, int32_t offset) {
        Regs r;
        r.ax = uint16_t(0x4200 | from);
        r.bx = h;
        r.cx = uint16_t(uint32_t(offset) >> 16);
        r.dx = uint16_t(offset);
        return int21(r);
    }
    Regs closeHandle(uint16_t h) {
        Regs r;
        r.ax = 0x3E00;
        r.bx = h;
        return int21(r);
    }

    TempDir start, data, trace;
    FakeFrontend fe;
    std::unique_ptr<Machine> machine;
    std::unique_ptr<Dos> dos;
    uint16_t scratch = 0;
};

}  // namespace vpc::testing
