// A virtual PC with a dictionary built into a temporary folder, the
// engine's workspace and a suggestion string in the PC's memory, and a
// count of the DOS reads the engine makes.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "binding/far_heap.h"
#include "dictbuild/dictionary_builder.h"
#include "platform/ems/ems.h"
#include "platform/pc/pc.h"
#include "spell/engine.h"
#include "support/fake_frontend.h"
#include "support/temp_dir.h"

namespace spell::testing {

namespace fs = std::filesystem;

// A scratch directory of its own for each test.
struct TempDir : testsupport::TempDir {
    TempDir() : testsupport::TempDir("spell") {}
};

inline void writeFile(const fs::path& p, const void* bytes, size_t n) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), std::streamsize(n));
}

// The three files of `words`, as "QVDICT.*" in `folder`.
inline void writeDictionary(const fs::path& folder, const std::vector<std::string>& words) {
    dictbuild::BuiltDictionary b;
    dictbuild::BuildError e;
    if (!dictbuild::buildDictionary(words, b, e)) throw std::runtime_error(e.message);
    writeFile(folder / "QVDICT.D", b.data.data(), b.data.size());
    writeFile(folder / "QVDICT.I", b.index.data(), b.index.size());
    writeFile(folder / "QVDICT.s", b.smallWords.data(), b.smallWords.size());
}

// `count` distinct made-up words of 22 characters in cell `cell`.
inline std::vector<std::string> madeUpWords(const char* cell, int count, uint32_t seed = 1) {
    std::vector<std::string> words;
    uint32_t k = seed;
    for (int i = 0; i < count; ++i) {
        std::string w = cell;
        while (w.size() < 22) {
            k = k * 1103515245u + 12345u;
            w += char('a' + (k >> 16) % 26);
        }
        words.push_back(std::move(w));
    }
    return words;
}

// The size of each cell's block in the dictionary of `folder`.
inline spell::CellTable cellsOf(const fs::path& folder) {
    std::ifstream in(folder / "QVDICT.I", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    spell::IndexShort shortAt;
    return spell::parseIndex(bytes, shortAt);
}

struct Machine {
    unsigned emsPages = 256;
    unsigned conventionalKiB = 640;
};

class EngineFixture : public ::testing::Test {
public:
    // Builds the PC; a test that wants another one calls it again first.
    void boot(Machine machine = {}) {
        engine.reset();
        pc.reset();
        refusal.reset();
        vpc::Settings s;
        s.startDir = dir.path().string();
        s.dataDir = (dir.path() / "data").string();
        s.emsPages = machine.emsPages;
        s.conventionalKiB = machine.conventionalKiB;
        pc = std::make_unique<vpc::Pc>(fe, s);
        bind::FarHeap heap(pc->machine());
        workspace = vpc::FarPtr(*heap.allocate(SpellEngine::kWorkspaceBytes), 0);
        suggestionAddr = uint32_t(*heap.allocate(kSuggestionLength + 16)) << 4;
        engine = std::make_unique<SpellEngine>(pc->machine(), workspace);
        countReads();
        if (machine.emsPages) hookForRefusals(0x67);
    }

    // From its `fromCall`th call on, function `function` of INT `vector`
    // (21h or 67h) fails: carry and access denied for DOS, status 80h for
    // the expanded-memory manager.
    void refuse(uint8_t vector, uint8_t function, int fromCall) { refusal = Refusal{vector, function, fromCall, 0}; }

    void build(const std::vector<std::string>& words) { writeDictionary(dir.path(), words); }

    std::string start(const std::string& base = "QVDICT", uint16_t length = kSuggestionLength) {
        return engine->start(base, suggestionAddr, length);
    }

    // The suggestion string as the dialog reads it: twelve slots, trimmed.
    std::vector<std::string> shown() const {
        std::vector<std::string> slots;
        for (int i = 0; i < kSlots; ++i) {
            std::string s = pc->memory().readString(suggestionAddr + uint32_t(i * kSlotWidth), kSlotWidth);
            s.resize(std::min<size_t>(s.size(), size_t(kSlotWidth)));
            s.erase(s.find_last_not_of(' ') + 1);
            if (!s.empty()) slots.push_back(s);
        }
        return slots;
    }
    std::string suggestionText(size_t n = kSuggestionLength) const {
        std::string s(n, '\0');
        pc->memory().read(suggestionAddr, s.data(), n);
        return s;
    }

    // Leaves `bytes` (a multiple of 16) as the largest free block of
    // conventional memory, holding the rest.
    void leaveFree(uint32_t bytes) {
        bind::FarHeap heap(pc->machine());
        const uint32_t free = heap.largestFree();
        ASSERT_GT(free, bytes + 16);
        ASSERT_TRUE(heap.allocate(free - bytes - 16));
        ASSERT_EQ(heap.largestFree(), bytes);
    }
    uint32_t largestFree() { return bind::FarHeap(pc->machine()).largestFree(); }

    TempDir dir;
    vpc::testing::FakeFrontend fe;
    std::unique_ptr<vpc::Pc> pc;
    vpc::FarPtr workspace;
    uint32_t suggestionAddr = 0;
    std::unique_ptr<SpellEngine> engine;
    int dataReads = 0;   // INT 21h reads of more than the index's tables

private:
    // Counts the reads of the main data file: every read but the index's
    // and the small-word list's, which the engine makes while starting.
    void countReads() {
        vpc::Machine& m = pc->machine();
        const vpc::FarPtr dos = m.vector(0x21);
        const uint16_t seg = m.allocateSystemSegment(1);
        m.setVector(0x21, m.defineNative(vpc::FarPtr(seg, 0), [this, dos](vpc::Regs& r) {
            if (r.ah() == 0x3F && counting) ++dataReads;
            if (refused(0x21, r)) {
                r.ax = 5;
                r.setCarry(true);
                return;
            }
            pc->machine().callFar(dos, r);
        }));
    }
    void hookForRefusals(uint8_t vector) {
        vpc::Machine& m = pc->machine();
        const vpc::FarPtr saved = m.vector(vector);
        const uint16_t seg = m.allocateSystemSegment(1);
        // The device name stays where programs look for it.
        m.memory().write(vpc::FarPtr(seg, 0x0A).linear(), "EMMXXXX0", 8);
        m.setVector(vector, m.defineNative(vpc::FarPtr(seg, 0x20), [this, vector, saved](vpc::Regs& r) {
            if (refused(vector, r)) {
                r.setAh(0x80);
                return;
            }
            pc->machine().callFar(saved, r);
        }));
    }
    bool refused(uint8_t vector, const vpc::Regs& r) {
        if (!refusal || refusal->vector != vector || refusal->function != r.ah()) return false;
        return ++refusal->calls >= refusal->fromCall;
    }

    struct Refusal {
        uint8_t vector, function;
        int fromCall, calls;
    };
    std::optional<Refusal> refusal;

public:
    bool counting = false;
};

}  // namespace spell::testing
