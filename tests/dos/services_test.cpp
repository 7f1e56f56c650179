// The INT 21h services that are not about files: vectors, version, the
// multitasker probe, date and time from the machine clock, drives, the
// DTA, terminate, and functions nobody models.
#include <gtest/gtest.h>

#include "dos_fixture.h"

namespace vpc::testing {
namespace {

using namespace vpc::dos;

using Services = DosTest;

// The two halves check each other's storage: the vector set through AH=25h is read straight from
// the machine, and the one got through AH=35h must be the DOS entry point for INT 21h.
TEST_F(Services, VectorsAreSetAndReadThroughDos) {
    Regs set;
    set.ax = 0x2560;
    set.ds = 0x1234;
    set.dx = 0x5678;
    int21(set);
    EXPECT_EQ(machine->vector(0x60), FarPtr(0x1234, 0x5678));
    Regs get;
    get.ax = 0x3521;
    get = int21(get);
    EXPECT_EQ(FarPtr(get.es, get.bx), dos->entry());
}

// BX and CX go in as FFFFh, so the zeros afterwards prove that the call wrote them. Each pass
// boots again because the version comes from the settings.
TEST_F(Services, VersionIsTheSetting) {
    for (uint8_t major : {5, 20}) {
        Settings s;
        s.dosMajor = major;
        s.dosMinor = 2;
        boot(s);
        Regs r;
        r.ax = 0x3000;
        r.bx = 0xFFFF;
        r.cx = 0xFFFF;
        r = int21(r);
        EXPECT_EQ(r.al(), major);
        EXPECT_EQ(r.ah(), 2);
        EXPECT_EQ(r.bx, 0);
        EXPECT_EQ(r.cx, 0);
    }
}

TEST_F(Services, DateAndTimeFollowTheMachineClockAndCannotBeSet) {
    auto dateTime = [&] {
        Regs d;
        d.ax = 0x2A00;
        d = int21(d);
        Regs t;
        t.ax = 0x2C00;
        t = int21(t);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d w%d %02d:%02d:%02d.%02d", d.cx, d.dh(), d.dl(), d.al(),
                      t.ch(), t.cl(), t.dh(), t.dl());
        return std::string(buf);
    };
    EXPECT_EQ(dateTime(), "1994-06-01 w3 12:00:00.00");   // a Wednesday
    // 3723450000 microseconds are 3600 + 120 + 3.45 seconds, so DL, which counts hundredths, reads
    // 45.
    fe.virtualClock().advanceBy(3723450000ull);            // 1 h 2 min 3.45 s
    EXPECT_EQ(dateTime(), "1994-06-01 w3 13:02:03.45");
    // 13:02:03.45 plus 11 hours passes midnight, so the date and the weekday must move on with the
    // time. The ull keeps the product, 39600000000, from overflowing an int.
    fe.virtualClock().advanceBy(11ull * 3600 * 1000000);
    EXPECT_EQ(dateTime(), "1994-06-02 w4 00:02:03.45");

    // The multitasker probe and a real attempt to set the date alike:
    // refused, nothing changed.
    for (uint16_t cx : {0x4445, 0x07D0}) {
        Regs r;
        r.ax = 0x2B01;
        r.cx = cx;
        r.dx = 0x5351;
        r = int21(r);
        EXPECT_EQ(r.al(), 0xFF);
        EXPECT_EQ(r.cx, cx);
    }
    EXPECT_EQ(dateTime(), "1994-06-02 w4 00:02:03.45");
}

// AL=3 is the drive count, which the select call returns even for a drive it does not switch to.
// The current drive then still reads 2, counting from A: as 0.
TEST_F(Services, DriveCIsTheOnlyDrive) {
    Regs r;
    r.ax = 0x0E00;   // select A:
    r.dx = 0;
    r = int21(r);
    EXPECT_EQ(r.al(), 3);
    r.ax = 0x1900;
    EXPECT_EQ(int21(r).al(), 2);
}

TEST_F(Services, TheDtaStartsInThePspAndMoves) {
    Regs r;
    r.ax = 0x2F00;
    r = int21(r);
    EXPECT_EQ(FarPtr(r.es, r.bx), FarPtr(dos->pspSegment(), 0x80));
    Regs s;
    s.ax = 0x1A00;
    s.ds = scratch;
    s.dx = 0x100;
    int21(s);
    r.ax = 0x2F00;
    r = int21(r);
    EXPECT_EQ(FarPtr(r.es, r.bx), FarPtr(scratch, 0x100));
    Regs p;
    p.ax = 0x6200;
    EXPECT_EQ(int21(p).bx, dos->pspSegment());
}

// INT 20h carries no exit code, so the 09h left in AL must come out as 0. ADD_FAILURE, unlike
// FAIL, lets the remaining cases run when one call returns.
TEST_F(Services, TerminateEndsTheMachineWithItsCode) {
    struct Case {
        uint8_t intNo;
        uint16_t ax;
        int code;
    };
    for (Case c : {Case{0x21, 0x4C07, 7}, Case{0x21, 0x4C00, 0}, Case{0x21, 0x0000, 0}, Case{0x20, 0x4C09, 0}}) {
        Regs r;
        r.ax = c.ax;
        try {
            machine->interrupt(c.intNo, r);
            ADD_FAILURE() << "returned: " << c.ax;
        } catch (const MachineExit& e) {
            EXPECT_EQ(e.code, c.code) << c.ax;
        }
    }
}

TEST_F(Services, UnmodelledFunctionsSetCarryAndAreTraced) {
    Regs r;
    r.ax = 0x9912;
    r.bx = 0x3456;
    Regs before = r;
    r = int21(r);
    EXPECT_TRUE(r.carry());
    // With carry cleared again, the comparison shows that the refused call left the caller's
    // registers as they were.
    r.setCarry(false);
    EXPECT_EQ(r, before);
    EXPECT_NE(traced().find("INT 21h AH=99h"), std::string::npos);
}

}  // namespace
}  // namespace vpc::testing
