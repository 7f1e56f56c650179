// The field loop driven by real keys: entry editing through pictures,
// completion with FIELD and KEYCODE, moving between fields, alert keys,
// help, complete-through, SELECT, menus and what the idle procedure sees
// while the loop waits.
#include "screens_fixture.h"

namespace rt::screens_test {
namespace {

// A form at row 5, column 10: its fields stand at screen column 19,
// rows 6 to 9, and a pause field at row 10, column 49.
struct Loops : ScreensFixture {
    bind::VarRef name = str(0, 10);
    bind::VarRef amount = var(16, bind::Kind::Real);
    bind::VarRef label = str(32, 8);
    bind::VarRef count = var(40, bind::Kind::Byte);
    ScreenId form = 0;

    Loops() {
        ScreenDecl d;
        d.row = 5;
        d.col = 10;
        d.height = 10;
        d.width = 50;
        d.attr = 0x1F;
        d.texts = {{2, 2, "Name:", {}}};
        d.fields = {FieldDecl::entry(2, 10, "@S10", name), FieldDecl::entry(3, 10, "@N-9.2", amount),
                    FieldDecl::display(4, 10, "@S8", label), FieldDecl::entry(5, 10, "@N3", count),
                    FieldDecl::pause(6, 40)};
        form = stack().declare(d);
        set(name, "Smith");
        set(count, 7);
        set(label, "shown");
        stack().open(form);
        stack().display();
    }

    void ctrlHome() { tap(Key::Home, Key::LCtrl); }
    bool beeped() const { return std::find(fe.tones.begin(), fe.tones.end(), 800u) != fe.tones.end(); }
};

TEST_F(Loops, EntryFieldsAreTypedIntoThroughTheirPictures) {
    EXPECT_EQ(textAt(6, 19, 10), "Smith     ");
    EXPECT_EQ(textAt(7, 19, 9), "     0.00");
    EXPECT_EQ(textAt(8, 19, 8), "shown   ");
    EXPECT_EQ(textAt(9, 19, 3), "  7");
    EXPECT_EQ(attrAt(6, 19), 0x1F);

    // Overwrite first; Ins inserts (with the taller cursor); Backspace and Del.
    tap(Key::End);
    type("y");
    tap(Key::Home);
    tap(Key::Delete);
    tap(Key::Insert);
    type("Sch");
    tap(Key::Left);
    tap(Key::Backspace);
    tap(Key::Enter);
    AcceptResult r = loop().accept();
    EXPECT_EQ(r.field, 1);
    EXPECT_EQ(r.key, key::Enter);
    EXPECT_EQ(loop().keycode(), key::Enter);
    EXPECT_EQ(get(name), bind::Value("Shmithy   "));
    EXPECT_EQ(textAt(6, 19, 10), "Shmithy   ");
    EXPECT_TRUE(loop().insertMode());
    EXPECT_EQ(mem().read16(vpc::memory_map::bda(vpc::bda::kCursorShape)), 0x0407);
    loop().setInsertMode(false);

    // A number: Ctrl-Home clears the field, and it is shown through its
    // picture once completed.  The display field is passed over.
    ctrlHome();
    type("-12.5");
    tap(Key::Enter);
    r = loop().accept();
    EXPECT_EQ(r.field, 2);
    EXPECT_EQ(get(amount), bind::Value(-12.5));
    EXPECT_EQ(textAt(7, 19, 9), "   -12.50");
    EXPECT_EQ(loop().nextField(), 4);

    // A byte refuses 300: a beep, and the field stays open until it fits.
    ctrlHome();
    type("300");
    tap(Key::Enter);
    tap(Key::Backspace);
    tap(Key::Backspace);
    type("5");
    tap(Key::Enter);
    r = loop().accept();
    EXPECT_EQ(r.field, 4);
    EXPECT_TRUE(beeped());
    EXPECT_EQ(get(count), bind::Value(int64_t(35)));
    EXPECT_EQ(textAt(9, 19, 3), " 35");
}

TEST_F(Loops, PassingThroughAFieldStoresNothing) {
    // A variable changed since it was shown, and one too large for its
    // field: Enter through both leaves them and shows them again.
    set(name, "Jones");
    set(amount, 1e9);
    stack().display(2);
    ASSERT_EQ(textAt(7, 19, 9), "#########");
    tap(Key::Enter);
    tap(Key::Enter);
    loop().accept();
    EXPECT_EQ(loop().accept().field, 2);
    EXPECT_EQ(get(name), bind::Value("Jones     "));
    EXPECT_EQ(textAt(6, 19, 10), "Jones     ");
    EXPECT_EQ(get(amount), bind::Value(1e9));
}

TEST_F(Loops, EnterDownUpEscAndTabMoveBetweenFields) {
    // Each step: keys typed, then what ACCEPT returns and where the next begins.
    struct Step {
        std::function<void()> keys;
        int field, key, next;
    };
    const Step steps[] = {
        {[&] { tap(Key::Up), tap(Key::Down); }, 1, key::Down, 2},         // Up on the first field stays
        {[&] { tap(Key::Up), tap(Key::Tab); }, 1, key::Tab, 2},           // Tab unmapped acts as Down
        {[&] { tap(Key::Tab, Key::LShift), tap(Key::Enter); }, 1, key::Enter, 2},   // Shift-Tab as Up
        {[&] { tap(Key::Esc); }, 2, key::Esc, 2},                         // Esc completes and stays
        {[&] { tap(Key::Down); }, 2, key::Down, 4},
        {[&] { tap(Key::Up), tap(Key::Up), tap(Key::Enter); }, 1, key::Enter, 2},   // Up skips the display field
        {[&] { loop().select(5), tap(Key::Enter); }, 5, key::Enter, 1},   // past the last field: field 1 again
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(&s - steps);
        s.keys();
        AcceptResult r = loop().accept();
        EXPECT_EQ(r.field, s.field);
        EXPECT_EQ(r.key, s.key);
        EXPECT_EQ(loop().field(), s.field);
        EXPECT_EQ(loop().nextField(), s.next);
        EXPECT_FALSE(r.alert);
    }
    // With the program's remapping Tab arrives as Down.
    rt.keys().remap(key::Tab, key::Down);
    tap(Key::Tab);
    EXPECT_EQ(loop().accept().key, key::Down);
}

TEST_F(Loops, AlertKeysEndTheLoopWhereItStands) {
    ASSERT_TRUE(loop().alert({{key::f(2), key::f(4)}, {key::Esc, key::Esc}}));
    ASSERT_TRUE(loop().alert(key::f(4), key::f(2)));   // already there: not added twice
    EXPECT_EQ(loop().alerts().size(), 2u);

    type("ab");
    tap(Key::F3);
    AcceptResult r = loop().accept();
    EXPECT_TRUE(r.alert);
    EXPECT_EQ(r.field, 1);
    EXPECT_EQ(r.key, key::f(3));
    EXPECT_EQ(loop().nextField(), 1);
    EXPECT_EQ(get(name), bind::Value("Smith     ")) << "an alert key stores nothing";
    EXPECT_EQ(textAt(6, 19, 10), "abith     ");

    // The next ACCEPT goes on typing where it stopped; Esc is an alert now.
    type("c");
    tap(Key::Esc);
    r = loop().accept();
    EXPECT_TRUE(r.alert);
    EXPECT_EQ(r.key, key::Esc);
    tap(Key::Enter);
    EXPECT_EQ(loop().accept().field, 1);
    EXPECT_EQ(get(name), bind::Value("abcth     "));

    // Sixteen ranges at most; cleared, F3 is an ordinary (ignored) key.
    for (int k = 0; k < 14; ++k) EXPECT_TRUE(loop().alert(600 + k));
    EXPECT_FALSE(loop().alert(700));
    EXPECT_TRUE(loop().alert(std::vector<KeyRange>{}));   // an empty list clears them all
    EXPECT_TRUE(loop().alerts().empty());
    tap(Key::F3);
    tap(Key::Enter);
    r = loop().accept();
    EXPECT_FALSE(r.alert);
    EXPECT_EQ(r.key, key::Enter);
}

TEST_F(Loops, AnIdleWatcherSeesUpMoveTheCursorToAnotherField) {
    // As the program's idle procedure does: note the field under the
    // cursor before ACCEPT, and when it changes while a key is awaited,
    // type the field-click key, which the screen has made an alert key.
    loop().alert(key::FieldClick);
    loop().select(4);
    const int cursorField = loop().fieldUnderCursor();
    ASSERT_EQ(cursorField, 4);
    bool stuffed = false;
    onIdle([&] {
        if (stuffed || loop().fieldUnderCursor() == cursorField) return;
        stuffed = true;
        vpc::Regs r;
        r.ax = 0x0500;
        r.cx = 0x0003;
        pc.machine().interrupt(0x16, r);
    });
    tap(Key::Up);
    AcceptResult r = loop().accept();
    EXPECT_TRUE(r.alert);
    EXPECT_EQ(r.key, key::FieldClick);
    EXPECT_EQ(r.field, 2) << "the loop went back over the display field";
    EXPECT_EQ(loop().nextField(), 2);
}

TEST_F(Loops, F1ShowsHelpUnlessItIsAnAlertKey) {
    int shown = 0;
    rt.setHelpViewer([&](Runtime&) { ++shown; });
    tap(Key::F1);
    tap(Key::Enter);
    EXPECT_EQ(loop().accept().key, key::Enter);
    EXPECT_EQ(shown, 1);

    // Help opens for the remapped code: F2 mapped to F1 opens it, F1
    // mapped away does not.
    rt.keys().remap(key::f(2), key::F1);
    rt.keys().remap(key::F1, key::f(3));
    tap(Key::F2);
    tap(Key::F1);
    tap(Key::Enter);
    EXPECT_EQ(loop().accept().key, key::Enter);
    EXPECT_EQ(shown, 2);
    rt.keys().clearRemap();

    loop().alert(key::F1);
    tap(Key::F1);
    AcceptResult r = loop().accept();
    EXPECT_TRUE(r.alert);
    EXPECT_EQ(shown, 2);
}

TEST_F(Loops, CompleteThroughWalksForwardWithoutReadingKeys) {
    loop().select(2);
    loop().completeThrough();
    const uint32_t headTail = bufferHeadTail();
    for (int expected : {2, 4, 5}) {
        SCOPED_TRACE(expected);
        AcceptResult r = loop().accept();
        EXPECT_EQ(r.field, expected);
        EXPECT_FALSE(r.keyRead);
        EXPECT_EQ(loop().keycode(), key::Enter);
    }
    EXPECT_EQ(bufferHeadTail(), headTail) << "no key was read";
    EXPECT_FALSE(loop().completingThrough()) << "the walk ends past the last field";
    EXPECT_EQ(loop().nextField(), 1);
    tap(Key::Enter);
    EXPECT_TRUE(loop().accept().keyRead);

    // Selecting another field keeps the walk going; naming the field
    // being processed ends it.
    loop().select(1);
    loop().completeThrough();
    EXPECT_EQ(loop().accept().field, 1);
    loop().select(4);
    EXPECT_TRUE(loop().completingThrough());
    EXPECT_EQ(loop().accept().field, 4);
    loop().select(4);
    EXPECT_FALSE(loop().completingThrough());
    tap(Key::Down);
    AcceptResult r = loop().accept();
    EXPECT_EQ(r.field, 4);
    EXPECT_TRUE(r.keyRead);
}

TEST_F(Loops, SelectAbsoluteAndRelative) {
    int row = 0, col = 0;
    struct Case {
        std::function<bool()> select;
        bool named;
        int next;
    };
    const Case cases[] = {
        {[&] { return loop().select(4); }, true, 4},
        {[&] { return loop().select(3); }, true, 4},      // a display field: the next to enter
        {[&] { return loop().select(99); }, false, 1},    // no such field: field 1
        {[&] { return loop().select(4); }, true, 4},
        {[&] { return loop().select(0); }, false, 1},     // nor is 0...
        {[&] { return loop().select(4); }, true, 4},
        {[&] { return loop().select(-3); }, false, 1},    // ...or a negative number
        {[&] { return loop().selectRelative(+1); }, true, 2},   // from field 1, being processed
        {[&] { return loop().selectRelative(+10); }, true, 1},  // past the end: field 1
        {[&] { return loop().select(4); }, true, 4},
        {[&] { return loop().selectRelative(-10); }, true, 1},  // before the first: field 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(c.select(), c.named);
        EXPECT_EQ(loop().nextField(), c.next);
        const Rect at = *stack().fieldRect(c.next);
        cursor(row, col);
        EXPECT_EQ(row, at.row);
        EXPECT_EQ(col, at.col);
    }
    loop().select(2);
    tap(Key::Enter);
    EXPECT_EQ(loop().accept().field, 2);
    loop().selectRelative(+1);   // from 2: field 3 is shown only, so 4
    EXPECT_EQ(loop().nextField(), 4);

    stack().closeAll();
    EXPECT_FALSE(loop().select(1));
    EXPECT_EQ(loop().field(), 0);
}

// A screen like the demo menu: two pause fields on one cell and a menu of
// two items on row 20, then a three-item pull-down.
struct Menus : ScreensFixture {
    bind::VarRef chosen = var(0, bind::Kind::Short);
    ScreenId main = 0, pulldown = 0;

    Menus() {
        ScreenDecl d;
        d.fields = {FieldDecl::pause(23, 73), FieldDecl::pause(23, 73),
                    FieldDecl::menu({{20, 8, " Full Screen "}, {20, 46, " Windowed "}}, chosen)};
        main = stack().declare(d);
        ScreenDecl p;
        p.row = 3;
        p.col = 5;
        p.height = 5;
        p.width = 12;
        p.attr = 0x30;
        p.fields = {FieldDecl::menu({{2, 2, "Done"}, {3, 2, "Open"}, {4, 2, "Undo"}}).bar(0x4E)};
        pulldown = stack().declare(p);
    }
};

TEST_F(Menus, TheBarMovesWithTheArrowsAndEnterChooses) {
    stack().open(main);
    EXPECT_EQ(attrAt(20, 8), 0x70);
    EXPECT_EQ(attrAt(20, 46), 0x07);
    EXPECT_EQ(loop().choice(), 0) << "no menu entered yet";

    loop().select(3);
    tap(Key::Right);
    tap(Key::Enter);
    AcceptResult r = loop().accept();
    EXPECT_EQ(r.field, 3);
    EXPECT_EQ(loop().choice(), 2);
    EXPECT_EQ(get(chosen), bind::Value(int64_t(2)));
    EXPECT_EQ(attrAt(20, 46), 0x70);
    EXPECT_EQ(attrAt(20, 8), 0x07);
    EXPECT_EQ(loop().nextField(), 1);
    EXPECT_EQ(loop().choice(), 2) << "the menu last stood on";

    // A menu on one row: Right wraps, Down completes it, Up goes back.
    loop().select(3);
    tap(Key::Right);
    tap(Key::Down);
    r = loop().accept();
    EXPECT_EQ(r.key, key::Down);
    EXPECT_EQ(loop().choice(), 1);
    loop().select(3);
    tap(Key::Up);
    tap(Key::Enter);
    EXPECT_EQ(loop().accept().field, 2);

    // DISPLAY puts the bar on the variable's item.
    set(chosen, 2);
    stack().display(3);
    EXPECT_EQ(stack().menuItem(3), 2);
    EXPECT_EQ(attrAt(20, 46), 0x70);
}

TEST_F(Menus, APullDownWrapsUpAndDown) {
    stack().open(pulldown);
    EXPECT_EQ(attrAt(4, 6), 0x4E);
    EXPECT_EQ(textAt(5, 6, 4), "Open");
    struct Step {
        Key key;
        int item;
    };
    const Step steps[] = {{Key::Down, 2}, {Key::Down, 3}, {Key::Down, 1}, {Key::Up, 3}, {Key::Home, 1}, {Key::End, 3}};
    std::vector<int> seen;
    onIdle([&] { seen.push_back(loop().choice()); });
    for (const Step& s : steps) tap(s.key);
    tap(Key::Enter);
    EXPECT_EQ(loop().accept().field, 1);
    EXPECT_EQ(loop().choice(), 3);
    // The idle procedure saw the bar on every item it stood on.
    for (const Step& s : steps) EXPECT_NE(std::find(seen.begin(), seen.end(), s.item), seen.end()) << s.item;
    int row = 0, col = 0;
    cursor(row, col);
    EXPECT_EQ(row, 6) << "the cursor stands at the bar";
}

TEST_F(Menus, TheIdleProcedureSeesTheFieldUnderTheCursor) {
    stack().open(main);
    EXPECT_EQ(loop().fieldUnderCursor(), 1);
    tap(Key::Enter);
    loop().accept();
    // Fields 1 and 2 share a cell: the one the loop stands on counts.
    EXPECT_EQ(loop().fieldUnderCursor(), 2);
    EXPECT_EQ(loop().field(), 1);

    // An entry field filled to its end keeps the cursor its own.
    ScreenDecl d;
    d.fields = {FieldDecl::entry(2, 2, "@S3"), FieldDecl::pause(2, 5)};
    stack().open(stack().declare(d));
    std::vector<int> under;
    onIdle([&] { under.push_back(loop().fieldUnderCursor()); });
    type("abc");
    tap(Key::Enter);
    EXPECT_EQ(loop().accept().field, 1);
    EXPECT_EQ(std::count(under.begin(), under.end(), 1), long(under.size()));
    EXPECT_EQ(loop().fieldUnderCursor(), 2);
}

TEST_F(Menus, AScreenClosedWhileTheLoopWaitsEndsIt) {
    stack().open(main);
    onIdle([&] { stack().close(main); });
    tap(Key::Enter);
    AcceptResult r = loop().accept();
    EXPECT_EQ(r.field, 0);
    EXPECT_EQ(r.key, key::Enter);
    EXPECT_FALSE(stack().isOpen(main));
}

TEST_F(Menus, WithoutAFieldToEnterAcceptTakesOneKey) {
    ScreenDecl d;
    bind::VarRef text = str(20, 4);
    d.fields = {FieldDecl::display(1, 1, "@S4", text)};
    stack().open(stack().declare(d));
    type("x");
    AcceptResult r = loop().accept();
    EXPECT_EQ(r.field, 0);
    EXPECT_EQ(r.key, 'x');
    EXPECT_FALSE(loop().select(1));
}

}  // namespace
}  // namespace rt::screens_test
