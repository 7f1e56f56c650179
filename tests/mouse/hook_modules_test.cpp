// The hook modules on the assembled virtual PC, called through the real
// binding: the user exits leave everything as they found it, and QVSHIFT
// moves, blanks and refuses as the editor relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/code.h"
#include "binding/routine.h"
#include "mouse/hook_modules.h"
#include "runtime/program_host.h"
#include "support/fake_frontend.h"

namespace mouse {
namespace {

using RoutineKind = bind::layout::RoutineKind;
using bind::SlotType;

// TEXT has to stay first: the user-exit test reads Globals::bytes() bytes from TEXT's address to
// see the whole group.
struct Globals : bind::Group<Globals> {
    using Group::Group;
    bind::Str<20> TEXT{this};
    bind::Long COUNT{this};
    bind::Long FLAG{this};
};

// The slots listed here have to agree with the arguments the tests pass, such as two strings and a
// long for QVSHIFT. MAIN is there with an empty body and is never run; the tests call the routines
// directly.
bind::Table table() {
    auto one = [](const char* file, const char* routine, std::vector<SlotType> slots) {
        return bind::TableModule{file, true, {{routine, RoutineKind::ExtensionProcedure, std::move(slots)}}};
    };
    return {{"MAIN.PRC", false, {{"MAIN", RoutineKind::Procedure, {}}}},
            one("QVSHIFT.BIN", "QVSHIFT", {SlotType::String, SlotType::String, SlotType::Long}),
            one("QVGLBHOT.BIN", "GLOBALHOT", {SlotType::Long}),
            one("QVEASEC.BIN", "EACHSECOND", {}),
            one("QVEAMIN.BIN", "EACHMINUTE", {}),
            one("QVEXIT.BIN", "QVEXIT", {})};
}

// Twenty characters fill TEXT exactly, and each one tells its own offset (A is 10, J is 19), so a
// result shows where every byte came from.
constexpr const char* kText = "0123456789ABCDEFGHIJ";

struct HookProgram : ::testing::Test {
    HookProgram() : pc(fe, settings()), host(pc) {
        bind::Code code;
        code.procedure("MAIN", {}, [](bind::Activation&) {});
        registerHookModules(code);
        host.build(table(), code, bind::layoutOf<Globals>());
        g.emplace(host.globals<Globals>());
        // Run-time errors are gathered instead of ending the test, so a test can require that a
        // refused call reports one and that a good call reports none.
        host.binder().setErrorHandler([this](const bind::RunTimeError& e) { errors.push_back(e.detail()); });
        g->TEXT = kText;
    }
    static vpc::Settings settings() {
        vpc::Settings s;
        s.dataDir = ::testing::TempDir() + "hook-modules-data";
        return s;
    }

    vpc::Memory& memory() { return pc.memory(); }
    // QVSHIFT(destination, source, count) with the addresses as one-byte
    // strings, as the editor passes two lines of its array.
    void shift(uint32_t to, uint32_t from, int64_t count) {
        g->COUNT = count;
        // The strings only carry addresses. Their length of 1 does not limit the move; COUNT alone
        // says how many bytes go.
        bind::Routine(host.binder(), "QVSHIFT")(bind::VarRef::string(to, 1), bind::VarRef::string(from, 1), g->COUNT);
    }
    void shiftInText(unsigned to, unsigned from, int64_t count) {
        shift(g->TEXT.address() + to, g->TEXT.address() + from, count);
    }
    // A DOS block of `paragraphs`, from DOS itself.
    uint32_t dosBlock(uint16_t paragraphs) {
        // INT 21h function 48h takes the size in 16-byte paragraphs and returns the segment in AX,
        // with the carry flag (bit 0) set on failure. Shifting the segment left by four gives the
        // linear address.
        vpc::Regs r;
        r.ax = 0x4800;
        r.bx = paragraphs;
        r = pc.int86(0x21, r);
        EXPECT_FALSE(r.flags & 1);
        return uint32_t(r.ax) << 4;
    }

    // The order matters: pc is built on fe and host on pc, and they are destroyed in reverse.
    vpc::testing::FakeFrontend fe;
    vpc::Pc pc;
    rt::ProgramHost host;
    std::optional<Globals> g;
    std::vector<std::string> errors;
};

TEST_F(HookProgram, ShiftMovesEitherWayAndBlanksWhatAGapClosingFrees) {
    struct Case {
        const char* what;
        unsigned to, from;
        int64_t count;
        const char* after;
    };
    // A closing move (to below from) blanks the bytes from to + count up to from + count, as many
    // as the distance moved. In the first case offsets 5 to 14 go to 2 to 11, and 12 to 14 become
    // blank. With count 0, to 4 and from 8, nothing moves but 4 to 7 are blanked. An opening move
    // blanks nothing: with to 5 and from 2, offsets 2 to 4 keep their old text.
    const Case cases[] = {
        {"close a gap", 2, 5, 10, "0156789ABCDE   FGHIJ"},
        {"open a gap", 5, 2, 10, "0123423456789ABFGHIJ"},
        {"one byte up", 3, 4, 1, "0124 56789ABCDEFGHIJ"},
        {"one byte down", 4, 3, 1, "0123356789ABCDEFGHIJ"},
        {"odd count closing", 1, 3, 7, "03456789  ABCDEFGHIJ"},
        {"odd count opening", 3, 1, 7, "0121234567ABCDEFGHIJ"},
        {"count 0 closing: the freed line is blank", 4, 8, 0, "0123    89ABCDEFGHIJ"},
        {"count 0 opening: nothing", 8, 4, 0, kText},
        {"same place", 6, 6, 9, kText},
        {"apart, closing", 0, 15, 3, "FGH               IJ"},
    };
    for (const Case& c : cases) {
        g->TEXT = kText;
        shiftInText(c.to, c.from, c.count);
        EXPECT_EQ(g->TEXT.str(), c.after) << c.what << ": to " << c.to << " from " << c.from << " count " << c.count;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(HookProgram, ShiftTakesTheFullCountBeyond64KiB) {
    // The block is 131072 bytes, so both moves, which reach offset 100016, stay inside it. A count
    // cut to 16 bits would be 34464 and leave most of the bytes unmoved.
    constexpr uint32_t kCount = 100000, kDistance = 16, kSize = 0x2000 * 16;
    const uint32_t base = dosBlock(0x2000);
    // Bytes 16 apart differ by 112 or 113 modulo 251, so a byte that was not moved cannot pass for
    // one that was. The i / 251 term keeps the pattern from simply repeating every 251 bytes.
    auto pattern = [](uint32_t i) { return uint8_t((i * 7 + i / 251) % 251); };
    auto reset = [&] {
        std::vector<uint8_t> bytes(kSize);
        for (uint32_t i = 0; i < kSize; ++i) bytes[i] = pattern(i);
        memory().write(base, bytes.data(), bytes.size());
    };
    // Checks the half-open range from..to and returns the first offset that differs, or -1 when
    // all agree, so a failure shows where the move went wrong.
    auto firstWrong = [&](uint32_t from, uint32_t to, auto expected) -> int64_t {
        for (uint32_t i = from; i < to; ++i)
            if (memory().read8(base + i) != expected(i)) return i;
        return -1;
    };

    reset();
    shift(base, base + kDistance, kCount);
    EXPECT_EQ(firstWrong(0, kCount, [&](uint32_t i) { return pattern(i + kDistance); }), -1);
    EXPECT_EQ(firstWrong(kCount, kCount + kDistance, [](uint32_t) { return uint8_t(' '); }), -1);
    EXPECT_EQ(firstWrong(kCount + kDistance, kSize, pattern), -1);

    reset();
    // Source and destination overlap with the destination higher, so the bytes have to be taken
    // from the top down. Going upwards would overwrite bytes still to be read and repeat the first
    // 16 throughout.
    shift(base + kDistance, base, kCount);
    EXPECT_EQ(firstWrong(0, kDistance, pattern), -1);
    EXPECT_EQ(firstWrong(kDistance, kDistance + kCount, [&](uint32_t i) { return pattern(i - kDistance); }), -1);
    EXPECT_EQ(firstWrong(kDistance + kCount, kSize, pattern), -1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(HookProgram, ShiftRefusesANegativeCountAndAMoveLeavingItsBlock) {
    struct Case {
        const char* what;
        int64_t toOffset, fromOffset;   // from the start of a 64-byte DOS block
        int64_t count;
    };
    // The block ends at offset 64. Opening with 60 bytes at 16 would write up to 76; closing with
    // 60 from 16 writes only up to 60 but would read up to 76, so both ends count. The second
    // count, -65528, has 0008h as its low 16 bits. In the last case 1 + 7FFFFFFFh no longer fits a
    // signed 32-bit number.
    const Case cases[] = {
        {"negative count", 0, 16, -16},
        {"low 16 bits of a negative count look harmless", 0, 16, -65536 + 8},
        {"opening past the end", 16, 0, 60},
        {"closing past the end", 0, 16, 60},
        {"source before the block", 0, -16, 8},
        {"a count of 2 GiB", 0, 1, 0x7FFFFFFF},
    };
    const uint32_t base = dosBlock(4);
    dosBlock(1);   // the neighbour a runaway move would reach
    memory().fill(base, 'x', 64);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        // The 512 bytes compared start 128 before the block and run 320 past its end, so a stray
        // write on either side shows as well.
        std::vector<uint8_t> before(0x200);
        memory().read(base - 0x80, before.data(), before.size());
        shift(uint32_t(base + c.toOffset), uint32_t(base + c.fromOffset), c.count);
        std::vector<uint8_t> now(before.size());
        memory().read(base - 0x80, now.data(), now.size());
        EXPECT_EQ(now, before);
        // This has to stop the test on a mismatch, since the next line reads errors[0].
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("QVSHIFT"), std::string::npos) << errors[0];
    }
}

TEST_F(HookProgram, TheUserExitsLeaveEverythingAsTheyFoundIt) {
    // FLAG is passed as a variable the routine could change, so it is compared after each call,
    // for zero, positive and negative values.
    for (int32_t flag : {0, 1, -1}) {
        g->FLAG = flag;
        bind::Routine(host.binder(), "GLOBALHOT")(g->FLAG);
        EXPECT_EQ(g->FLAG, flag);
    }
    // The snapshot is taken after the GLOBALHOT loop, so it holds FLAG as -1. The three exits take
    // no arguments; the comparison shows that they do not touch the program's globals.
    std::vector<uint8_t> before(Globals::bytes()), now(Globals::bytes());
    memory().read(g->TEXT.address(), before.data(), before.size());
    for (const char* exit : {"EACHSECOND", "EACHMINUTE", "QVEXIT"}) bind::Routine(host.binder(), exit)();
    memory().read(g->TEXT.address(), now.data(), now.size());
    EXPECT_EQ(now, before);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace mouse
