// The DESQview host's installation check on INT 21h, and every other call
// going on to the DOS that was there.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/machine.h"
#include "platform/multiplex/desqview.h"
#include "support/fake_frontend.h"

namespace vpc {
namespace {

struct DesqviewTest : ::testing::Test {
    DesqviewTest() {
        // The DOS below: refuses every date, as it refuses the probe's.
        uint16_t seg = pc.allocateSystemSegment(1);
        pc.setVector(0x21, pc.defineNative(FarPtr(seg, 0), [this](Regs& r) {
            chained.push_back(r.ax);
            r.setAl(0xFF);
        }));
        host.install();
    }

    Regs call(uint16_t ax, uint16_t cx, uint16_t dx) {
        Regs r;
        r.ax = ax;
        r.cx = cx;
        r.dx = dx;
        pc.interrupt(0x21, r);
        return r;
    }

    testing::FakeFrontend fe;
    Machine pc{fe, Settings{}};
    Desqview host{pc};
    std::vector<uint16_t> chained;
};

TEST_F(DesqviewTest, OnlyTheSignedInstallationCheckIsAnswered) {
    Regs r = call(0x2B01, 0x4445, 0x5351);
    EXPECT_NE(r.al(), 0xFF);
    EXPECT_EQ(r.bx, desqview::kVersion);
    EXPECT_TRUE(chained.empty());

    struct Case {
        uint16_t ax, cx, dx;
    };
    const Case others[] = {
        {0x2B01, 0x07CA, 0x0601},   // setting a real date
        {0x2B01, 0x4445, 0x0000},   // half the signature
        {0x2B00, 0x4445, 0x5351},   // another of the host's subfunctions: not modelled
        {0x3000, 0x4445, 0x5351},
    };
    for (const Case& c : others) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.ax << " " << c.cx << ":" << c.dx);
        chained.clear();
        EXPECT_EQ(call(c.ax, c.cx, c.dx).al(), 0xFF);
        EXPECT_EQ(chained, std::vector<uint16_t>{c.ax});
    }
}

}  // namespace
}  // namespace vpc
