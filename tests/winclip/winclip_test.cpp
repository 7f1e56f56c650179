// WINCLIP through the real binding on the assembled PC: every command
// with its result and its globals, the buffer in the page frame, the
// round trip through the DOS box's clipboard services to this run's own
// host clipboard, the gating on INWINDOWS, too little expanded memory, a
// page that cannot be mapped, reading past the end, a clipboard text
// longer than the buffer, and bytes the clipboard holds as they are.
#include <gtest/gtest.h>

#include "winclip_program.h"

namespace winclip::test {
namespace {

const bool kNoDesktop = noDesktop();

bool shows(const std::vector<std::string>& stops, const std::string& text) {
    for (const std::string& s : stops)
        if (s.find(text) != std::string::npos) return true;
    return false;
}

TEST(Winclip, EachCommandGivesItsResultAndLeavesItsGlobals) {
    WinclipProgram p;
    const unsigned free = p.freePages();
    struct Step {
        const char* command;
        std::string text;     // for W
        std::string result;
        bool holds;           // a buffer is held afterwards
        int count;            // WCCOUNT afterwards
    };
    const Step steps[] = {
        {"T", "", "X", false, 0},
        {"O", "", "X", true, 0},
        {"W", "one\r\n", "X", true, 5},
        {"W", "two", "X", true, 8},
        {"S", "", "", false, 10},   // the two NULs counted, the buffer released
        {"Q", "", "", false, 10},   // any other letter does nothing
        {"G", "", "X", true, 0},
        {"C", "", "", false, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string("command ") + s.command);
        const std::string r = s.text.empty() ? p(s.command) : p(s.command, s.text);
        EXPECT_EQ(r, s.result);
        EXPECT_EQ(p.g->WC.WCHANDLE != 0, s.holds);
        EXPECT_EQ(p.freePages(), s.holds ? free - 4 : free);
        EXPECT_EQ(p.g->WC.WCCOUNT, s.count);
    }
    EXPECT_EQ(p.pc().clipboard().text(), "one\ntwo");
    EXPECT_TRUE(p.stops.empty());
}

TEST(Winclip, OpeningPointsAtTheFramesStartAndWritingMovesOn) {
    WinclipProgram p;
    ASSERT_EQ(p("O"), "X");
    EXPECT_EQ(double(p.g->WC.WCADDRESS), double(p.g->EMSFRAME) * 65536);
    ASSERT_EQ(p("W", std::string("abc")), "X");
    EXPECT_EQ(p.addressOffset(), 3);
    char in[3];
    p.pc().memory().read(p.frameLinear(), in, 3);
    EXPECT_EQ(std::string(in, 3), "abc");
    p("C");
}

TEST(Winclip, PiecesAreReadUpToTheNulAndThenTheEndKeepsComing) {
    WinclipProgram p;
    p.pc().clipboard().setText("first line\nsecond");
    ASSERT_EQ(p("G"), "X");
    EXPECT_EQ(p("R", p.g->SHORTPIECE), "X");
    EXPECT_EQ(p.g->SHORTPIECE.str(), "first li");
    EXPECT_EQ(p.addressOffset(), 8);
    EXPECT_EQ(p("R", p.g->PIECE), "X");
    EXPECT_EQ(p.g->PIECE.clipped(), "ne\r\nsecond");   // cut before the NUL, blanks after
    EXPECT_EQ(p.addressOffset(), 168);                 // moved by the declared length all the same
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p("R", p.g->PIECE), "");
        EXPECT_EQ(p.g->WC.WCCOUNT, -1);
        EXPECT_EQ(p.g->PIECE.clipped(), "");
    }
    p("C");
    EXPECT_TRUE(p.stops.empty());
}

TEST(Winclip, OutsideTheDosBoxNothingHappens) {
    WinclipProgram p;
    p.g->INWINDOWS = 0;
    const unsigned free = p.freePages();
    for (const char* c : {"T", "O", "W", "R", "S", "G", "C"}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(p(c, p.g->PIECE), "");
        EXPECT_EQ(p.g->WC.WCHANDLE, 0);
        EXPECT_EQ(p.freePages(), free);
    }
    EXPECT_TRUE(p.stops.empty());
}

TEST(Winclip, TooLittleExpandedMemoryGivesAnEmptyTestAndOpen) {
    for (unsigned pages : {0u, 3u}) {
        SCOPED_TRACE(pages);
        WinclipProgram p(pages);
        EXPECT_EQ(p("T"), "");
        EXPECT_EQ(p("O"), "");
        EXPECT_EQ(p("G"), "");
        EXPECT_EQ(p.g->WC.WCHANDLE, 0);
        EXPECT_TRUE(p.stops.empty());
    }
}

TEST(Winclip, APageThatCannotBeMappedStopsAndReleasesTheBuffer) {
    WinclipProgram p;
    const unsigned free = p.freePages();
    // The manager refuses to map physical page 2.
    vpc::Machine& m = p.pc().machine();
    const vpc::FarPtr manager = m.vector(0x67);
    const uint16_t seg = m.allocateSystemSegment(1);
    m.setVector(0x67, m.defineNative(vpc::FarPtr(seg, 0), [&m, manager](vpc::Regs& r) {
        if (r.ah() == 0x44 && r.al() == 2) {
            r.setAh(0x8B);
            return;
        }
        m.callFar(manager, r);
    }));
    EXPECT_EQ(p("O"), "");
    EXPECT_EQ(p.g->WC.WCHANDLE, 0);
    EXPECT_EQ(p.freePages(), free);
    ASSERT_EQ(p.stops.size(), 1u);
    EXPECT_TRUE(shows(p.stops, "Mapping Error in EMS 139"));
}

TEST(Winclip, MovesWithoutABufferStop) {
    WinclipProgram p;
    for (const char* c : {"W", "R"}) {
        SCOPED_TRACE(c);
        p.stops.clear();
        EXPECT_EQ(p(c, p.g->PIECE), "");
        EXPECT_TRUE(shows(p.stops, kMoveError));
    }
    // Released buffers are no buffers either, and sending one does nothing.
    ASSERT_EQ(p("O"), "X");
    p("C");
    p.stops.clear();
    EXPECT_EQ(p("W", std::string("late")), "");
    EXPECT_TRUE(shows(p.stops, kMoveError));
    p.stops.clear();
    p("S");
    EXPECT_TRUE(p.stops.empty());
}

TEST(Winclip, AWriteThatDoesNotFitIsRefusedAndAShorterOneStillFits) {
    WinclipProgram p;
    ASSERT_EQ(p("O"), "X");
    ASSERT_EQ(p("W", std::string(65530, 'a')), "X");
    EXPECT_EQ(p("W", std::string(4, 'b')), "");   // 65,534: no room left for the two NULs
    EXPECT_EQ(p.g->WC.WCCOUNT, 65530);
    EXPECT_EQ(p.addressOffset(), 65530);
    EXPECT_EQ(p("W", std::string(3, 'c')), "X");
    p("S");
    const std::optional<std::string> sent = p.pc().clipboard().text();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->size(), 65533u);
    EXPECT_EQ(sent->substr(65528), "aaccc");
}

TEST(Winclip, AClipboardTextLongerThanTheBufferIsCutAndReadToItsEnd) {
    WinclipProgram p;
    std::string text;
    for (int i = 0; text.size() < 70000; ++i) text += "word" + std::to_string(i % 10) + " ";
    p.pc().clipboard().setText(text);
    ASSERT_EQ(p("G"), "X");
    char ends[3];
    p.pc().memory().read(p.frameLinear() + 65533, ends, 3);
    EXPECT_EQ(std::string(ends, 3), std::string(3, '\0'));
    // Reading on piece after piece yields exactly the first 65,533 bytes;
    // the piece that reaches the buffer's end stops there.
    std::string read;
    int pieces = 0;
    while (p("R", p.g->PIECE) == "X" && pieces < 1000) {
        read += p.g->PIECE.str().substr(0, std::min<size_t>(160, 65533 - read.size()));
        ++pieces;
    }
    EXPECT_EQ(read, text.substr(0, 65533));
    EXPECT_EQ(p.g->WC.WCCOUNT, -1);
    p("C");
}

TEST(Winclip, ReadingFromTheBuffersLastBytesEndsInsideIt) {
    WinclipProgram p;
    p.pc().clipboard().setText(std::string(65533, 'x'));
    ASSERT_EQ(p("G"), "X");
    p.g->WC.WCADDRESS = double(p.g->WC.WCADDRESS) + 65500;
    EXPECT_EQ(p("R", p.g->PIECE), "X");
    EXPECT_EQ(p.g->PIECE.clipped(), std::string(33, 'x'));
    EXPECT_EQ(p("R", p.g->PIECE), "");   // at 65,660: past the end
    EXPECT_EQ(p.g->WC.WCCOUNT, -1);
    p("C");
}

TEST(Winclip, BytesTheClipboardHoldsArriveAsTheyAre) {
    struct Case {
        std::string written;   // what a copy sends
        std::string pasted;    // what a paste reads back
    };
    const Case cases[] = {
        {"tab\there\x01\x1F\x7F|", "tab\there\x01\x1F\x7F|"},
        {std::string("ab\0cd", 5), "ab"},            // the first NUL ends the text
        {"a\rb\r\nc", "a\rb\r\nc"},
        {"\xFF\xFE\x80", "\xFF\xFE\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        WinclipProgram p;
        ASSERT_EQ(p("O"), "X");
        ASSERT_EQ(p("W", c.written), "X");
        p("S");
        ASSERT_EQ(p("G"), "X");
        EXPECT_EQ(p("R", p.g->PIECE), "X");
        EXPECT_EQ(p.g->PIECE.clipped(), c.pasted);
        p("C");
    }
}

TEST(Winclip, AnEmptyClipboardGivesZAndReleasesTheBuffer) {
    WinclipProgram p;
    const unsigned free = p.freePages();
    EXPECT_EQ(p("G"), "Z");
    EXPECT_EQ(p.g->WC.WCHANDLE, 0);
    EXPECT_EQ(p.freePages(), free);
    EXPECT_TRUE(p.stops.empty());
    // With no clipboard tool to read the desktop's clipboard, the get
    // says that only this run's copies could have been pasted.
    EXPECT_EQ(p.g->WC.WCUNREADABLE, 1);
    p.pc().clipboard().setText("copied here");
    EXPECT_EQ(p("G"), "X");
    EXPECT_EQ(p.g->WC.WCUNREADABLE, 0);
    p("C");
}

// The clipboard services refuse one function (AX = 0), as they do when
// the clipboard is held elsewhere or the host does not take the text.
void refuse(WinclipProgram& p, uint16_t function) {
    vpc::Machine& m = p.pc().machine();
    const vpc::FarPtr services = m.vector(0x2F);
    const uint16_t seg = m.allocateSystemSegment(1);
    m.setVector(0x2F, m.defineNative(vpc::FarPtr(seg, 0), [&m, services, function](vpc::Regs& r) {
        if (r.ax == function) {
            r.ax = 0;
            return;
        }
        m.callFar(services, r);
    }));
}

TEST(Winclip, AClipboardThatCannotBeOpenedStopsAndCountsAsNoText) {
    WinclipProgram p;
    const unsigned free = p.freePages();
    p.pc().clipboard().setText("waiting");
    refuse(p, 0x1701);
    EXPECT_EQ(p("G"), "Z");
    EXPECT_TRUE(shows(p.stops, kOpenError));
    EXPECT_EQ(p.freePages(), free);
    p.stops.clear();
    ASSERT_EQ(p("O"), "X");
    p("W", std::string("lost"));
    p("S");
    EXPECT_TRUE(shows(p.stops, kOpenError));
    EXPECT_EQ(p.freePages(), free);
}

TEST(Winclip, ASetTheServicesRefuseStopsAndReleasesTheBuffer) {
    WinclipProgram p;
    const unsigned free = p.freePages();
    refuse(p, 0x1703);
    ASSERT_EQ(p("O"), "X");
    p("W", std::string("refused"));
    p("S");
    EXPECT_TRUE(shows(p.stops, kTransferError));
    EXPECT_EQ(p.freePages(), free);
    EXPECT_EQ(p.g->WC.WCHANDLE, 0);
}

}  // namespace
}  // namespace winclip::test
