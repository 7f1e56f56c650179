// Forms and fields: opening a pop-up with its frame, shadow and optional
// "Ok" button (OPENSCREEN), keeping a pop-up on the screen
// (ADJUSTWINDOW), its title (WINDOWTITLE), one pass of the field loop
// classified (ACCEPT_TEST), the required-field check (REQUIRED), the
// add/change/delete message (FORMMESSAGE), restarting an add form
// (REPEATFORM) and the last pass over a form's fields (CKJUMP2FIELD).
#include "framework/forms.h"
#include "framework/framework_core.h"
#include "runtime/key_codes.h"
#include "runtime/memory_services.h"
#include "runtime/strings.h"

namespace framework {

namespace {

using bind::Activation;
using bind::Kind;
namespace key = rt::key;

// Window flags (OPENSCREEN, WINDOWTITLE; SHADOW takes them on).
constexpr int kRightShadow = 0x01, kBottomShadow = 0x02, kOkButton = 0x40;

// ACCEPT_TEST's results.
constexpr int kCarryOn = 0, kFinished = 1, kRestart = 2;

// The BIOS keyboard buffer's head and tail (0040:001A), as one word pair.
constexpr uint32_t kKeyBufferHeadTail = 0x41A;
// A click in a text area (the zone class the mouse library reports).
constexpr int kTextAreaClass = 0x5B;
// The high byte is the Enter key's scan code, 1C, and the low byte its character, 0D: the form in
// which the BIOS keeps a key in its buffer.
constexpr int16_t kEnterWord = 0x1C0D;

// The part of MOUSEGROUP a new window starts afresh: offsets 31-147.
constexpr uint32_t kPopupStateFirst = 31, kPopupStateLast = 147;

// INACCEPT is 1 exactly while the field loop runs, however it is left.
class InAccept {
public:
    explicit InAccept(bind::Short flag) : flag_(flag) { flag_ = 1; }
    ~InAccept() { flag_ = 0; }
    // A copy's destructor would clear the flag while the loop was still running.
    InAccept(const InAccept&) = delete;
    InAccept& operator=(const InAccept&) = delete;

private:
    bind::Short flag_;
};

}  // namespace

// Offsets are counted from KEY's address, so the constants hold as long as the group's layout does
// not change.
void Forms::clearPopupState(mouse::MouseGroup mg) {
    const uint32_t base = mg.KEY.ref().addr;
    vpc::Memory& m = fw_->rt().memory();
    // Both ends are included, hence the + 1: offsets 31 to 147 make 117 bytes.
    m.fill(base + kPopupStateFirst, 0, kPopupStateLast - kPopupStateFirst + 1);
    for (long i = 1; i <= 32; ++i) mg.TOGGLESTATE[i] = "";
    mg.WINDOWTITLETEXT = "";
}

// While HOTLISTLOCK is set nothing happens at all, and the window is not opened. Otherwise the old
// pop-up's state is cleared first, the window opened, the optional button placed from the window's
// real position, and the shadow drawn last with the finished hot list.
void Forms::openScreen(rt::ScreenId id, int flags, std::optional<bind::VarRef> hotList, std::optional<int> row,
                       std::optional<int> col) {
    GlobalViews g = fw_->g();
    if (g.mouse.HOTLISTLOCK != 0) return;
    clearPopupState(g.mouse);
    if (g.markedRowColour) *g.markedRowColour = uint8_t(g.mouse.MARKCOLOUR);
    rt::Runtime& rt = fw_->rt();
    rt.screen().hideCursor();
    const size_t depth = fw_->binder().depth();
    // The window is opened one call level up, so it belongs to the procedure that called and does
    // not vanish when this one returns. The test keeps the unsigned depth from wrapping below 0.
    fw_->stack().open(id, rt::OpenOptions{depth > 0 ? depth - 1 : 0, row, col});
    const rt::Rect r = *fw_->stack().screenRect(id);
    // Both positions count from 1 inside the window. A window 11 high and 40 wide without shadows
    // gets row 10 and column 20 - 3 = 17; with both shadow flags it gets row 8 and column 19 - 3 =
    // 16.
    const int buttonRow = r.height - ((flags & kBottomShadow) ? 3 : 1);
    const int buttonCol = (r.width - ((flags & kRightShadow) ? 1 : 0)) / 2 - 3;
    // A window too small for the button gets none.
    if ((flags & kOkButton) && hotList && hotList->size >= kZoneBytes && buttonRow >= 1 && buttonCol >= 1) {
        // Row, column, kind, class, height and width; the width of 8 must match the button's text
        // written below.
        const uint8_t zone[kZoneBytes] = {uint8_t(buttonRow), uint8_t(buttonCol), 0x60, 0, 1, 8};
        vpc::Memory& m = rt.memory();
        // The caller's whole hot list is wiped first, so zones left from an earlier use cannot
        // answer clicks beside the new button.
        m.fill(hotList->addr, hotList->kind == Kind::String ? ' ' : 0, hotList->size);
        for (int i = 0; i < kZoneBytes; ++i) m.write8(hotList->addr + uint32_t(i), zone[i]);
        rt.screen().write(r.row + buttonRow - 1, r.col + buttonCol - 1, "   Ok   ", rt.colour());
    }
    Library& lib = fw_->lib();
    if (hotList) lib.shadow(r.row, r.col, r.height, r.width, flags, *hotList);
    else lib.shadow(r.row, r.col, r.height, r.width, flags, "");
}

// Changes HOTROW and HOTCOL, not the window itself; the caller must open the window with them, as
// required() does.
void Forms::adjustWindow(rt::ScreenId id) {
    mouse::MouseGroup mg = fw_->g().mouse;
    fw_->rt().screen().hideCursor();
    const std::optional<rt::Rect> r = fw_->stack().screenRect(id);
    if (!r) return;
    // On 25 rows a window 7 high wanted at row 22 gives 29, so HOTROW becomes 25 + 1 - 7 = 19 and
    // the window ends exactly on row 25.
    if (r->height + mg.HOTROW >= mg.SCREENROWS) mg.HOTROW = int16_t(mg.SCREENROWS + 1 - r->height);
    if (r->width + mg.HOTCOL >= mg.SCREENCOLS) mg.HOTCOL = int16_t(mg.SCREENCOLS + 1 - r->width);
}

void Forms::windowTitle(const std::string& title, rt::ScreenId id, int flags, int fg, int bg) {
    mouse::MouseGroup mg = fw_->g().mouse;
    mg.WINDOWTITLETEXT = title;
    // The title text is kept even when it is not drawn. Drawing stops once the loop is past field
    // 1, so later passes do not write it again.
    if (mg.HOTLISTLOCK != 0 || fw_->loop().field() > 1) return;
    const std::optional<rt::Rect> r = fw_->stack().screenRect(id);
    if (!r) return;
    rt::Runtime& rt = fw_->rt();
    rt.setColour(fg, bg);
    // The title goes on the window's bottom row: row 14 for a window at row 4 that is 11 high, or
    // row 13 when the flags count a bottom shadow.
    const int row = r->row + r->height - 1 - ((flags & kBottomShadow) ? 1 : 0);
    rt.screen().write(row, r->col + 2, " " + rt::clip(title) + " ", rt.colour());
    rt.restoreDefaultColour();
}

// The order matters: the state before the loop is noted, one field is accepted, a waiting jump is
// settled, then the mouse's result and finally the ending keys are judged. The caller reads the
// key from KEY and, when the second parameter is set, tells Ok from cancel by EXITSTATE 0 or 255.
int Forms::acceptTest(Activation& a) {
    GlobalViews g = fw_->g();
    mouse::MouseGroup mg = g.mouse;
    rt::FieldLoop& loop = fw_->loop();
    rt::ScreenStack& stack = fw_->stack();
    vpc::Memory& mem = fw_->rt().memory();
    auto flag = [&](int i) { return a.passed(i) && a.shortInt(i) != 0; };
    const bool okEnds = flag(2), listEnter = flag(3), noChoice = flag(4);
    // Refers to the caller's variable where one is passed, so a jump started in this pass can be
    // finished in a later one.
    bind::Short jump = a.passed(1) ? a.shortInt(1) : a.locals<AcceptVars>().JUMP;

    g.own.LASTCHOICE = int16_t(noChoice ? -1 : loop.choice());
    loop.alert({{key::CtrlEnter, key::CtrlEnter}, {key::CtrlEsc, key::CtrlEsc}, {key::NamedKey, key::NamedKey},
                {key::FieldClick, key::Quit}, {key::Private14, key::Private14}});

    // Must be read before the loop runs; comparing it afterwards shows whether a key went through
    // the buffer.
    const uint32_t headTail = rt::peekLong(mem, kKeyBufferHeadTail);
    mg.CURSORFIELD = int16_t(loop.fieldUnderCursor());
    {
        // The inner block ends the flag's life right after the loop, before the results are worked
        // on.
        InAccept inside(g.own.INACCEPT);
        loop.accept();
    }
    const int done = loop.field();
    mg.DONEFIELD = int16_t(done);

    fw_->lib().hilightMenu("");
    mg.REPLAYED = 0;
    mg.HOTWORD = rt::leftJustify(rt::upper(mg.HOTNAME.str()));

    // A jump to field 5 started on field 2 waits here while the fields between complete, and ends
    // when field 5 or a later one is reached.
    if (jump != 0 && (done >= jump || mg.CURSORFIELD >= jump)) {
        loop.select(done);   // ends complete-through
        loop.select(jump);
        jump = 0;
    }
    // A field can complete without a key, as in complete-through. The loop's key code would then
    // be an old one, so 0 is reported instead.
    const bool keyRead = rt::peekLong(mem, kKeyBufferHeadTail) != headTail;
    const int k = keyRead ? loop.keycode() : 0;
    mg.KEY = int16_t(k);

    // Class -1 selects the same field again and returns before any key is judged, leaving
    // EXITSTATE alone.
    if (mg.HOTCLASS == -1) {
        loop.select(done);
        return kRestart;
    }
    if (mg.HOTCLASS == 0 && loop.choice() != 0) mg.HOTCLASS = int16_t(loop.choice());
    if (mg.HOTCLASS == kTextAreaClass && listEnter) fw_->lib().keyStuff(kEnterWord);
    // A key the user pressed cancels the waiting jump. This must come before the click is handled,
    // since that may start a new one.
    if (k != 0) jump = 0;

    // The value is taken as a field number. A click on the completed field or an earlier one goes
    // there directly. The field just after needs no selection because the loop reaches it next,
    // and numbers beyond the last field are ignored.
    const int clicked = mg.HOTKIND;
    if (clicked >= 1 && clicked <= done) {
        stack.update(done);
        stack.display(done);
        loop.select(clicked);
    } else if (k != key::Drag) {
        stack.update(done);
        if (clicked >= done + 2 && clicked <= stack.fieldCount()) {
            if (mg.DIRECTJUMP != 0) {
                loop.select(clicked);
            } else {
                // Forward field by field, each with its checks, until the
                // jump above reaches the clicked field.
                loop.select(done);
                loop.completeThrough();
                jump = int16_t(clicked);
            }
        }
    }

    if (k == key::Quit) fw_->bailout();
    // When Ctrl-Enter does not end the form, what was typed is stored and the remaining fields are
    // completed in turn, so their checks still run.
    if (k == key::CtrlEnter) {
        if (okEnds) {
            g.own.EXITSTATE = 0;
            return kFinished;
        }
        stack.update();
        loop.selectRelative(1);
        loop.completeThrough();
        return kCarryOn;
    }
    // Esc cancels from field 1 or 2 and only while NOESCCANCEL is 0; on later fields it is left to
    // the caller through KEY. The example's list takes its keys in field 2, so Esc leaves it.
    if (k == key::CtrlEsc || k == key::Cancel || (k == key::Esc && (done == 1 || done == 2) && mg.NOESCCANCEL == 0)) {
        if (okEnds) g.own.EXITSTATE = 255;
        return kFinished;
    }
    return kCarryOn;
}

// The text the completed field shows on the screen.
std::string Forms::shownText(int field) const {
    // Reads the screen's cells row by row, so the check sees what the user sees and needs no
    // access to the field's variable.
    const std::optional<rt::Rect> r = fw_->stack().fieldRect(field);
    std::string text;
    if (!r) return text;
    for (int row = r->row; row < r->row + r->height; ++row)
        for (int col = r->col; col < r->col + r->width; ++col) text += char(fw_->stack().cellAt(row, col).ch);
    return text;
}

// A field without cells (a pause field) shows nothing to be missing.
bool Forms::isMissing(int field) const {
    const std::optional<rt::Rect> r = fw_->stack().fieldRect(field);
    if (!r || r->width == 0) return false;
    const std::string text = rt::clip(shownText(field));
    if (text.empty()) return true;
    // A number that shows as zero, such as 0 or 0.00, counts as not filled in.
    return rt::isNumeric(text) && rt::numericValue(text) == 0;
}

// Returns 1 after showing the message and selecting the field again, 0 when there is nothing to
// complain about.
int Forms::required(const std::string& list, RequiredVars own) {
    rt::FieldLoop& loop = fw_->loop();
    const int done = loop.field();
    if (done < 1) return 0;
    const bool all = rt::clip(list).empty();
    // Each character of the list is a field number: the bytes 2 and 5 name fields 2 and 5. An
    // empty list means every field.
    const bool listed = list.find(char(done)) != std::string::npos;
    // Listed fields are not checked when the user moves back, but an empty list checks even then.
    // Leaving the last field never counts as going back.
    const bool wentBack = loop.nextField() < done && done != fw_->stack().fieldCount();
    if (!(all || (listed && !wentBack)) || !isMissing(done)) return 0;

    rt::Runtime& rt = fw_->rt();
    mouse::MouseGroup mg = fw_->g().mouse;
    rt.screen().beep();
    const rt::Rect field = *fw_->stack().fieldRect(done);
    // The window is wanted just below and right of the field, (6, 29) for a field at (5, 28), and
    // is then pulled in if it would cross the screen's edge.
    mg.HOTROW = int16_t(field.row + 1);
    mg.HOTCOL = int16_t(field.col + 1);
    const rt::ScreenId window = requiredWindow();
    adjustWindow(window);
    // Its hot list: the Help and Ok buttons.
    const uint8_t zones[2][kZoneBytes] = {{5, 10, 0x60, 0, 1, 8}, {5, 28, 0x60, 0, 1, 8}};
    for (int z = 0; z < 2; ++z)
        for (int i = 0; i < kZoneBytes; ++i) rt.memory().write8(own.HOTLIST.address() + uint32_t(z * kZoneBytes + i), zones[z][i]);
    // kOkButton is left out on purpose: with it openScreen would wipe the two zones just written.
    openScreen(window, kRightShadow | kBottomShadow, own.HOTLIST.ref(), int(mg.HOTROW), int(mg.HOTCOL));
    const rt::Rect r = *fw_->stack().screenRect(window);
    fw_->lib().setClmGroup(own.HOTLIST, r.row, r.col);
    fw_->lib().shadow(r.row, r.col, r.height, r.width, 0, own.HOTLIST);
    const int k = rt.keys().waitKey();
    // Closed by hand, because openScreen ties the window to an outer call level and it would
    // outlive this procedure.
    fw_->stack().close(window);
    loop.select(done);
    if (k == key::F1) rt.showHelp();
    return 1;
}

// The two buttons' places and widths must agree with the zones in required().
rt::ScreenId Forms::requiredWindow() {
    rt::ScreenDecl d;
    d.row = 10, d.col = 18, d.height = 7, d.width = 45, d.attr = 0x4F;
    d.boxes = {{1, 1, 7, 45, rt::FrameStyle::Single, {}}};
    d.texts = {{2, 3, "This field is Required.   You must enter", {}},
               {3, 3, "a valid response to complete this screen.", {}},
               {5, 10, "  Help  ", 0x70},
               {5, 28, "   Ok   ", 0x70}};
    return fw_->declareOnce(required_, d);
}

void Forms::formMessage(const std::string& name) {
    GlobalViews g = fw_->g();
    const std::string n = rt::clip(name);
    // States 1, 2 and 3 are add, change and delete; with others the message stays as it was.
    switch (g.own.EXITSTATE) {
        case 1: g.formMsg = rt::centre(n + " will be Added", 30); break;
        case 2: g.formMsg = rt::centre(n + " will be Changed", 30); break;
        case 3: g.formMsg = rt::centre("Press Enter to Delete " + n, 30); break;
        default: break;
    }
}

// Works only while adding (EXITSTATE 1). The first parameter is the field to restart at, the
// second a counter raised by one, and the rest are variables to empty.
void Forms::repeatForm(Activation& a) {
    GlobalViews g = fw_->g();
    if (g.own.EXITSTATE != 1) return;
    int first = 1;
    if (a.passed(1)) {
        first = a.shortInt(1);
        if (first < 1 || first > fw_->stack().fieldCount()) {
            fw_->rt().stop("INVALID SELECT IN FORMREPEAT");
            first = 1;
        }
    }
    fw_->loop().select(first);
    if (a.passed(2)) a.set(2, bind::Value(a.get(2).asInteger() + 1));
    for (int i = 3; i <= a.declared(); ++i) {
        if (!a.passed(i)) continue;
        const bind::VarRef v = a.ref(i);
        // Numbers become 0; other variables are filled with blanks over their whole size.
        if (bind::isNumeric(v.kind)) a.set(i, bind::Value(int64_t(0)));
        else fw_->rt().memory().fill(v.addr, ' ', v.size);
    }
}

// A flag of 1 starts the last pass from field 2, and clearing it makes that pass happen once.
int Forms::ckJump2Field(Activation& a) {
    if (a.get(1).asInteger() != 1) return 0;
    fw_->loop().select(2);
    fw_->loop().completeThrough();
    a.set(1, bind::Value(int64_t(0)));
    return 1;
}

void registerForms(bind::Code& code, const std::shared_ptr<Framework>& fw) {
    // One object is shared by all the procedures, and their captured pointers keep it alive after
    // this function returns.
    auto forms = std::make_shared<Forms>(fw);
    code.function("ACCEPT_TEST", Kind::Short,
                  {bind::byAddress(Kind::Short), bind::byValue(Kind::Short), bind::byValue(Kind::Short),
                   bind::byValue(Kind::Short)},
                  [forms](Activation& a) { a.result(int64_t(forms->acceptTest(a))); })
        .locals<Forms::AcceptVars>();
    code.procedure("ADJUSTWINDOW", {bind::byAddress(Kind::Screen)}, [forms, fw](Activation& a) {
        forms->adjustWindow(fw->rt().structures().screen(a, 1).id());
    });
    code.procedure("FORMMESSAGE", {bind::byValue(Kind::String, 255)},
                   [forms](Activation& a) { forms->formMessage(a.str(1).str()); });
    code.procedure("OPENSCREEN", {bind::byAddress(Kind::Screen), bind::byValue(Kind::Short), bind::anyKind()},
                   [forms, fw](Activation& a) {
                       const rt::ScreenId id = fw->rt().structures().screen(a, 1).id();
                       const int flags = a.passed(2) ? int(a.shortInt(2)) : 0;
                       forms->openScreen(id, flags, a.passed(3) ? std::optional(a.ref(3)) : std::nullopt);
                   });
    code.function("REQUIRED", Kind::Short, {bind::byValue(Kind::String, 255)}, [forms](Activation& a) {
            const std::string list = a.passed(1) ? a.str(1).str() : std::string();
            a.result(int64_t(forms->required(list, a.locals<Forms::RequiredVars>())));
        }).locals<Forms::RequiredVars>();
    std::vector<bind::ParamDecl> repeat = {bind::byValue(Kind::Short), bind::anyKind()};
    // With the field and the counter this makes twelve parameters, so one call can empty up to ten
    // variables.
    for (int i = 0; i < 10; ++i) repeat.push_back(bind::anyKind());
    code.procedure("REPEATFORM", repeat, [forms](Activation& a) { forms->repeatForm(a); });
    code.function("CKJUMP2FIELD", Kind::Short, {bind::anyKind()},
                  [forms](Activation& a) { a.result(int64_t(forms->ckJump2Field(a))); });
    code.procedure("WINDOWTITLE",
                   {bind::byValue(Kind::String, 40), bind::byAddress(Kind::Screen), bind::byValue(Kind::Short),
                    bind::byValue(Kind::Short), bind::byValue(Kind::Short)},
                   [forms, fw](Activation& a) {
                       auto num = [&](int i) { return a.passed(i) ? int(a.shortInt(i)) : 0; };
                       const rt::ScreenId id = a.passed(2) ? fw->rt().structures().screen(a, 2).id() : 0;
                       forms->windowTitle(a.str(1).str(), id, num(3), num(4), num(5));
                   });
}

}  // namespace framework
