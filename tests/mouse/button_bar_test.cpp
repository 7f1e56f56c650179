// Button-bar mode: an Alt tap highlights the first button and the keys
// move, select or end; Alt letters select by hot letter; a pan request
// steps along the list last used, from the button last selected by key
// or click; a mouse event ends the mode.
#include "ml2_fixture.h"

namespace mouse::testing {
namespace {

constexpr int kRow = 3;
const std::vector<ZoneBytes> kBar = {
    {4, 3, 1, 0, 1, 10},        // a field first: skipped by the mode
    {4, 15, 0x60, 0, 2, 6},     // " OK "
    {4, 25, 0x60, 0, 2, 8},     // " Print"
    {4, 35, 0x60, 0, 2, 8},     // " Save"
};

struct ButtonBar : Ml2Fixture {
    ButtonBar() {
        start();
        write(kRow, 13, " OK   ", 0x70);
        write(kRow, 23, " Print  ", 0x70);
        write(kRow, 33, " Save   ", 0x70);
        setList(kBar);
    }
    // A short tap of Alt, then CHECKBUTTON runs the mode.
    void altTap() {
        setShift(vpc::bda::shift1::Alt);
        call("CHECKBUTTON");
        ticks(1);
        setShift(0);
        call("CHECKBUTTON");
    }
};

TEST_F(ButtonBar, AnAltTapLetsKeysChooseAButton) {
    struct Case {
        const char* what;
        std::vector<uint16_t> typed;
        uint16_t key;
        const char* hotName;
    };
    const Case cases[] = {
        {"Enter on the first button", {0x1C0D}, 0x1C0A, "OK"},
        {"Right, then Enter", {0x4D00, 0x1C0D}, 0x000C, "Print"},
        {"Tab twice, then Down", {0x0F09, 0x0F09, 0x5000}, 0x000C, "Save"},
        {"Left wraps to the last", {0x4B00, 0x1C0D}, 0x000C, "Save"},
        {"a letter moves there, Enter selects", {0x1F73, 0x1C0D}, 0x000C, "Save"},
        {"other extended keys are ignored", {0x3F00, 0x1C0D}, 0x1C0A, "OK"},
        {"Esc ends with no zone", {0x011B}, 0x0003, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        group().HOTNAME = "";
        ml2().HOT.KEYBOARD.LENGTH = 0;   // a fresh start on the first button
        for (uint16_t k : c.typed) type(k);
        altTap();
        EXPECT_EQ(keysNow(), std::vector<uint16_t>{c.key});
        EXPECT_EQ(group().HOTNAME.clipped(), c.hotName);
        call("MOUSEHIDE");   // the selection's highlight goes, and no other is left
        EXPECT_EQ(attrAt(kRow, 16), 0x70);
    }
}

TEST_F(ButtonBar, ASecondTapStartsFromTheButtonChosenLast) {
    type(0x4D00);
    type(0x1C0D);
    altTap();
    EXPECT_EQ(group().HOTNAME.clipped(), "Print");
    call("MOUSEHIDE");
    type(0x1C0D);
    altTap();
    EXPECT_EQ(group().HOTNAME.clipped(), "Print");
}

TEST_F(ButtonBar, AMouseEventEndsTheMode) {
    fe.queue(vpc::MouseEvent{vpc::MouseEvent::Space::Cell, 8, 16, 1});
    altTap();
    EXPECT_EQ(keysNow(), std::vector<uint16_t>{0x0003});
    EXPECT_EQ(group().HOTKIND, 0);
    EXPECT_TRUE(ml2().DRIVER.EVENTREAD == ml2().DRIVER.EVENTWRITE);
}

TEST_F(ButtonBar, AltLettersSelectTheFirstZoneWithThatHotLetter) {
    type(0x1900);   // Alt-P
    EXPECT_EQ(check(), 0);
    call("CHECKBUTTON");
    EXPECT_EQ(keysNow(), std::vector<uint16_t>{0x000C});
    EXPECT_EQ(group().HOTNAME.clipped(), "Print");
    call("MOUSEHIDE");
    // A pan request then steps from there along the same list.
    call("PANMENU", {value(int64_t(266))});
    call("CHECKBUTTON");
    EXPECT_EQ(keysNow(), std::vector<uint16_t>{0x000C});
    EXPECT_EQ(group().HOTNAME.clipped(), "Save");
    call("MOUSEHIDE");
    // A letter without a zone chirps and gives a click on nothing.
    type(0x2C00);   // Alt-Z
    check();
    fe.tones.clear();
    call("CHECKBUTTON");
    EXPECT_EQ(keysNow(), std::vector<uint16_t>{0x0003});
    EXPECT_FALSE(fe.tones.empty());
}

TEST_F(ButtonBar, APanGoesOnFromTheButtonClickedLast) {
    // Buttons without a table word, so that a pan only selects.
    write(kRow, 13, " Load ", 0x70);
    setList({{4, 3, 1, 0, 1, 10}, {4, 15, 0x60, 0, 2, 6}, {4, 25, 0x60, 0, 2, 8}, {4, 35, 0x60, 0, 2, 8}});
    type(0x1F00);   // Alt-S: the keyboard's selection is Save
    check();
    call("CHECKBUTTON");
    call("MOUSEHIDE");
    EXPECT_EQ(group().HOTNAME.clipped(), "Save");
    struct Case {
        const char* what;
        int col;           // the button clicked
        int pan;           // PANMENU's key code
        const char* then;  // the zone the pan selects
    };
    const Case cases[] = {
        {"Load clicked, Right", 15, 266, "Print"},
        {"Print clicked, Left", 25, 265, "Load"},
        {"Save clicked, Right: wraps past the field", 35, 266, "Load"},
        {"Load clicked, Left: wraps", 15, 265, "Save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clickAt(kRow, c.col);
        call("CHECKBUTTON");
        call("CHECKBUTTON");
        call("MOUSEHIDE");
        keysNow();
        call("PANMENU", {value(int64_t(c.pan))});
        call("CHECKBUTTON");
        EXPECT_EQ(keysNow(), std::vector<uint16_t>{0x000C});
        EXPECT_EQ(group().HOTNAME.clipped(), c.then);
        call("MOUSEHIDE");
    }
}

}  // namespace
}  // namespace mouse::testing
