// INT 2Fh host services: the presence checks, the time-slice release, the
// clipboard session against this run's own clipboard (no host helpers),
// text conversion both ways, the cut at the end of the caller's segment,
// and everything chaining on when the services are off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/machine.h"
#include "platform/host/clipboard.h"
#include "platform/multiplex/multiplex.h"
#include "support/fake_frontend.h"

namespace vpc {
namespace {

constexpr uint16_t kDataSeg = 0x2000;

struct MultiplexTest : ::testing::Test {
    explicit MultiplexTest(bool services = true, std::vector<host::ClipboardHelper> helpers = {})
        : clip(&fe, [](const char*) -> const char* { return nullptr; }, std::move(helpers)),
          mux(pc, clip, services) {
        pc.setDefaultTimerHandlers(pc.vector(0x08), pc.vector(0x1C));
        // What was on INT 2Fh before: records what reaches it.
        uint16_t seg = pc.allocateSystemSegment(1);
        pc.setVector(0x2F, pc.defineNative(FarPtr(seg, 0), [this](Regs& r) {
            chained.push_back(r.ax);
            r.setCarry(true);
        }));
        mux.install();
    }

    Regs call(uint16_t ax, Regs r = {}) {
        r.ax = ax;
        pc.interrupt(0x2F, r);
        return r;
    }
    // Sets the clipboard to `bytes` (DOS form) placed at kDataSeg:0100h.
    uint16_t set(const std::string& bytes, uint16_t format = 1) {
        pc.memory().write(FarPtr(kDataSeg, 0x100).linear(), bytes.data(), bytes.size());
        Regs r;
        r.dx = format;
        r.es = kDataSeg;
        r.bx = 0x100;
        r.cx = uint16_t(bytes.size());
        return call(0x1703, r).ax;
    }
    uint32_t size(uint16_t format = 1) {
        Regs r;
        r.dx = format;
        r = call(0x1704, r);
        return (uint32_t(r.dx) << 16) | r.ax;
    }
    // Gets the clipboard into seg:off; the bytes up to and with the NUL.
    std::pair<uint16_t, std::string> get(uint16_t seg = kDataSeg, uint16_t off = 0x100, uint16_t format = 1) {
        Regs r;
        r.dx = format;
        r.es = seg;
        r.bx = off;
        uint16_t ax = call(0x1705, r).ax;
        std::string out;
        uint32_t at = FarPtr(seg, off).linear();
        for (uint32_t i = 0; i < 0x10000; ++i) {
            out.push_back(char(pc.memory().read8(at + i)));
            if (out.back() == '\0') break;
        }
        return {ax, out};
    }

    testing::FakeFrontend fe;
    Machine pc{fe, Settings{}};
    host::HostClipboard clip;
    Multiplex mux;
    std::vector<uint16_t> chained;
};

TEST_F(MultiplexTest, PresenceChecksAnswerAndOtherCallsChainOn) {
    struct Case {
        uint16_t ax;
        bool answered;
        uint16_t axAfter;
    };
    const Case cases[] = {
        {0x1600, true, 0x0A03},    // enhanced mode, version 3.10
        {0x1700, true, 0x0002},    // clipboard services, version 2.00
        {0x1709, true, 0xFFF0},    // compact: plenty of room
        {0x1683, false, 0x1683},
        {0x1706, false, 0x1706},
        {0x170A, false, 0x170A},
        {0x4300, false, 0x4300},
        {0x1100, false, 0x1100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.ax);
        chained.clear();
        Regs in;
        in.bx = 0x1234;
        in.setCarry(true);
        Regs r = call(c.ax, in);
        EXPECT_EQ(r.ax, c.axAfter);
        EXPECT_EQ(r.carry(), !c.answered);
        EXPECT_EQ(r.bx, 0x1234);
        EXPECT_EQ(chained, c.answered ? std::vector<uint16_t>{} : std::vector<uint16_t>{c.ax});
    }
}

TEST_F(MultiplexTest, ReleasingTheTimeSliceSleepsThroughTheFrontend) {
    uint64_t before = pc.nowUs();
    Regs r = call(0x1680);
    EXPECT_EQ(r.al(), 0);
    EXPECT_FALSE(r.carry());
    EXPECT_EQ(fe.lastDeadline, before + Machine::kTimeSliceNapUs);
    EXPECT_EQ(pc.nowUs(), fe.lastDeadline);
    EXPECT_TRUE(chained.empty());
}

TEST_F(MultiplexTest, ASessionOpensSetsSizesGetsAndCloses) {
    // Closed: data calls fail.
    EXPECT_EQ(set("early"), 0);
    EXPECT_EQ(size(), 0u);
    EXPECT_EQ(get().first, 0);
    EXPECT_EQ(call(0x1702).ax, 0);
    EXPECT_EQ(call(0x1708).ax, 0);

    EXPECT_NE(call(0x1701).ax, 0);
    EXPECT_EQ(call(0x1701).ax, 0);               // already open
    EXPECT_EQ(size(), 0u);                       // nothing copied yet
    EXPECT_EQ(get().first, 0);
    EXPECT_EQ(set("bitmap", 2), 0);              // only text is served
    EXPECT_EQ(size(2), 0u);
    EXPECT_NE(set(std::string("one\r\ntwo\0\0", 10)), 0);
    EXPECT_EQ(size(), 9u);                       // "one\r\ntwo" and its NUL
    EXPECT_EQ(size(2), 0u);                      // and nothing in another format
    pc.memory().write8(FarPtr(kDataSeg, 0x100).linear(), 0xEE);
    EXPECT_EQ(get(kDataSeg, 0x100, 2).first, 0);
    EXPECT_EQ(pc.memory().read8(FarPtr(kDataSeg, 0x100).linear()), 0xEE);
    EXPECT_EQ(get(), std::make_pair(uint16_t(1), std::string("one\r\ntwo\0", 9)));
    EXPECT_NE(call(0x1708).ax, 0);
    EXPECT_EQ(clip.text(), "one\ntwo");          // the host's form
}

TEST_F(MultiplexTest, TextIsConvertedBetweenCodePage437AndUtf8) {
    struct Case {
        std::string dos;    // as the program holds it, before its NUL
        std::string host;
    };
    const Case cases[] = {
        {"line1\r\nline2\r\n", "line1\nline2\n"},
        {"\r\n\r\n", "\n\n"},
        {"caf\x82 \xAB \xB0\xDB", "café ½ ░█"},
        {"\x14 mark\x07", "¶ mark•"},
        {"tab\there", "tab\there"},
        {"lone\rcr", "lone\rcr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        ASSERT_NE(call(0x1701).ax, 0);
        ASSERT_NE(set(c.dos + '\0'), 0);
        call(0x1708);
        EXPECT_EQ(clip.text(), c.host);

        clip.setText(c.host);
        call(0x1701);
        EXPECT_EQ(get().second, c.dos + '\0');
        call(0x1708);
    }
}

TEST_F(MultiplexTest, HostTextTheProgramCannotHoldBecomesQuestionMarks) {
    struct Case {
        std::string host;
        std::string dos;
    };
    const Case cases[] = {
        {"a\nb", "a\r\nb"},
        {"a\r\nb", "a\r\nb"},                    // already CR LF: no second CR
        {"日本", "??"},
        {std::string("bin\0ary\xFF", 8), "bin?ary?"},   // a NUL would end the text early
        {"\x1B[31m", "?[31m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dos);
        clip.setText(c.host);
        call(0x1701);
        EXPECT_EQ(size(), c.dos.size() + 1);
        EXPECT_EQ(get().second, c.dos + '\0');
        call(0x1708);
    }
}

TEST_F(MultiplexTest, TheProgramsSizeBoundsWhatIsReadAndTheFirstNulEndsIt) {
    call(0x1701);
    pc.memory().write(FarPtr(kDataSeg, 0x100).linear(), "abcdef", 6);
    Regs r;
    r.dx = 1;
    r.es = kDataSeg;
    r.bx = 0x100;
    r.cx = 3;
    EXPECT_NE(call(0x1703, r).ax, 0);
    EXPECT_EQ(size(), 4u);
    EXPECT_EQ(set(std::string("ab\0cd", 5)), 1);
    EXPECT_EQ(size(), 3u);
    call(0x1708);
    EXPECT_EQ(clip.text(), "ab");
}

TEST_F(MultiplexTest, AGetIsCutAtTheEndOfItsSegmentAndStillEndsInNul) {
    struct Case {
        uint16_t off;
        std::string host;
        std::string dos;    // what lands at ES:BX, NUL included
    };
    const Case cases[] = {
        {0xFFF0, std::string(40, 'x'), std::string(15, 'x') + '\0'},
        {0xFFF0, "short", std::string("short\0", 6)},
        {0xFFFF, "anything", std::string(1, '\0')},
        // The cut would fall between CR and LF: the CR goes too.
        {0xFFF0, std::string(14, 'x') + "\nyy", std::string(14, 'x') + '\0'},
    };
    const uint32_t next = uint32_t(kDataSeg + 0x1000) << 4;   // first byte past the segment
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        pc.memory().write8(next, 0xEE);
        clip.setText(c.host);
        call(0x1701);
        auto [ax, got] = get(kDataSeg, c.off);
        EXPECT_EQ(ax, 1);
        EXPECT_EQ(got, c.dos);
        EXPECT_EQ(pc.memory().read8(next), 0xEE);
        call(0x1708);
    }
}

TEST_F(MultiplexTest, SizeAndGetAgreeWithinASession) {
    clip.setText("first");
    call(0x1701);
    EXPECT_EQ(size(), 6u);
    clip.setText("second, longer");              // the host changes meanwhile
    EXPECT_EQ(get().second, std::string("first\0", 6));
    call(0x1708);
    call(0x1701);
    EXPECT_EQ(get().second, std::string("second, longer\0", 15));
    call(0x1708);
}

TEST_F(MultiplexTest, EmptyingReachesTheHostOnlyWhenNothingIsSetAfterIt) {
    clip.setText("before");
    call(0x1701);
    EXPECT_NE(call(0x1702).ax, 0);
    EXPECT_EQ(size(), 0u);
    EXPECT_EQ(get().first, 0);
    EXPECT_EQ(clip.text(), "before");            // not yet
    call(0x1708);
    EXPECT_EQ(clip.text(), std::nullopt);

    clip.setText("before");
    call(0x1701);
    call(0x1702);
    set(std::string("after\0", 6));
    call(0x1708);
    EXPECT_EQ(clip.text(), "after");
}

struct ServicesOff : MultiplexTest {
    ServicesOff() : MultiplexTest(false) {}
};

TEST_F(ServicesOff, EverythingChainsAndNothingSleeps) {
    clip.setText("host text");
    uint64_t before = pc.nowUs();
    for (uint16_t ax : {0x1600, 0x1680, 0x1700, 0x1701, 0x1702, 0x1703, 0x1704, 0x1705, 0x1708, 0x1709}) {
        SCOPED_TRACE(::testing::Message() << std::hex << ax);
        chained.clear();
        Regs r = call(ax);
        EXPECT_EQ(r.ax, ax);
        EXPECT_TRUE(r.carry());
        EXPECT_EQ(chained, std::vector<uint16_t>{ax});
    }
    EXPECT_EQ(pc.nowUs(), before);
}

struct RefusingHost : MultiplexTest {
    // A host clipboard whose copy command fails and whose paste finds
    // nothing.
    RefusingHost() : MultiplexTest(true, {{"refusing", "", {"false"}, {"false"}}}) {}
};

TEST_F(RefusingHost, ASetTheHostRefusesFailsYetCanBePastedBack) {
    call(0x1701);
    EXPECT_EQ(set(std::string("lost?\0", 6)), 0);
    call(0x1708);
    call(0x1701);
    EXPECT_EQ(get().second, std::string("lost?\0", 6));
    call(0x1708);
}

}  // namespace
}  // namespace vpc
