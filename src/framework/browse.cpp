// Browse tables and locators: list screens over a data file.  BUILDTABLE
// positions a list when it is built, EMPTYTABLE shows the window of an
// empty list, TABLESCROLL scrolls with the scroll bar's arrows, LOCATOR
// jumps to the first record that starts with what the user types (with a
// 0.35 s type-ahead), LOOKUP and REQLOOKUP read a related record.
#include <algorithm>
#include <cstdlib>

#include "binding/error_codes.h"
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

// The EXITSTATE value that asks a list for a selection: reqLookup stores it and buildTable tests
// for it.
constexpr int kSelectRequest = 4;
constexpr size_t kLocatorLength = 40;           // the locator's buffer
constexpr int kTypeAheadHundredths = 35;
constexpr int kEmptyWindowFlags = 35;           // right and bottom shadow, frame on a blank corner
// The built-in empty-table window and its "  Add  " button (screen places).
constexpr int kButtonTop = 14, kButtonBottom = 16, kButtonLeft = 35, kButtonRight = 47;

// One object serves every list routine registered below. Results travel back through the
// activation's numbered parameters and the shared globals, and the return code tells the caller
// which way to go on. The typed locator text is the state kept between calls, beside the built-in
// window's id.
class Browse {
public:
    explicit Browse(std::shared_ptr<Framework> fw) : fw_(std::move(fw)), forms_(fw_) {}

    int buildTable(Activation& a);
    int emptyTable(Activation& a);
    int tableScroll(Activation& a);
    void initLocator(Activation& a);
    int locator(Activation& a);
    void lookup(Activation& a);
    int reqLookup(Activation& a);

private:
    rt::ScreenId emptyWindow();
    // The name is clipped first because it may arrive padded. The result is empty when there is no
    // such key, so callers test it before positioning or reading.
    std::optional<size_t> keyOf(rt::DataFile& f, const Activation& a, int i) {
        return f.key(rt::clip(a.str(i).str()));
    }
    // Shows `text` in field `n` of the current screen, cut or padded to it.
    void showInField(int n, const std::string& text);
    void cursorTo(int n, int offset);
    // Step 2 of LOCATOR for one key; the buffer's length afterwards.
    int take(int k, int length, int displayWidth);

    std::shared_ptr<Framework> fw_;
    Forms forms_;
    std::optional<rt::ScreenId> empty_;
    std::string buffer_;   // the characters typed so far (one buffer for all lists)
};

// Returns 1 when the list should start from the pointer put in parameter 1, 2 for redraw request
// 3, and 3 otherwise. Parameter 4 receives TABLEMODE in every case.
int Browse::buildTable(Activation& a) {
    GlobalViews g = fw_->g();
    rt::FileRef file = fw_->rt().structures().file(a, 2);
    const std::optional<size_t> k = keyOf(*file, a, 3);
    a.set(4, bind::Value(int64_t(g.own.TABLEMODE)));
    if (g.mouse.USECACHE != 0 && k) file->cacheKey(*k, 0.25);
    const int redraw = g.mouse.REDRAWREQUEST;
    const bool selecting = g.own.EXITSTATE == kSelectRequest;
    if ((redraw == 0 && selecting) || redraw == 5) {
        a.set(1, bind::Value(file->pointer()));
        // A file that already has a current record keeps it, unless a selection was requested;
        // then, or with pointer 0, the key decides where the list starts.
        if ((file->pointer() == 0 || selecting) && k) {
            file->positionKey(*k);
            file->next();
            a.set(1, bind::Value(file->pointer()));
        }
        return 1;
    }
    return redraw == 3 ? 2 : 3;
}

rt::ScreenId Browse::emptyWindow() {
    rt::ScreenDecl d;
    d.row = 8, d.col = 25, d.height = 10, d.width = 31, d.attr = 0x4F;
    // Boxes and texts count from the window's own corner, while the button constants are screen
    // places. With the window at row 8, column 25, screen row 14 becomes 14 - 7 = 7 and column 35
    // becomes 35 - 24 = 11. Moving the window means changing these offsets too.
    d.boxes = {{1, 1, 10, 31, rt::FrameStyle::Double, {}},
               {kButtonTop - 7, kButtonLeft - 24, 3, kButtonRight - kButtonLeft + 1, rt::FrameStyle::Single, {}}};
    d.texts = {{2, 6, "This table is empty.", {}},
               {3, 6, "Press INS to add", {}},
               {4, 6, "the first record.", {}},
               {5, 6, "Press ESC to exit.", {}},
               {8, 14, "  Add  ", 0x70}};
    return fw_->declareOnce(empty_, d);
}

// Shows the window until an accepted key arrives: 0 to add a record, 1 for a named key, 2 to
// leave, 3 for Ctrl-Enter where parameter 3 allows it. Any other key chirps and opens the window
// again.
int Browse::emptyTable(Activation& a) {
    GlobalViews g = fw_->g();
    mouse::MouseGroup mg = g.mouse;
    Library& lib = fw_->lib();
    const rt::ScreenId list = fw_->rt().structures().screen(a, 1).id();
    const bind::VarRef hotList = a.ref(2);
    const bool okAllowed = a.passed(3) && a.shortInt(3) != 0;
    const rt::ScreenId window = a.passed(4) ? fw_->rt().structures().screen(a, 4).id() : emptyWindow();
    for (;;) {
        // Saved on each pass and put back after the window closes, so the "N" set for this window
        // does not outlast it.
        const std::string ghost = mg.GHOSTON.str();
        mg.GHOSTON = "N";
        mg.PLAINCLICKS = 1;
        forms_.openScreen(window, kEmptyWindowFlags, std::nullopt);
        // Empty when the list is not on the screen; the hot group and the shadow are then left
        // out, as both need its place.
        const std::optional<rt::Rect> lr = fw_->stack().screenRect(list);
        if (lr) lib.setClmGroup(hotList, lr->row, lr->col);
        lib.mouseAsk();
        fw_->stack().close(window);
        mg.GHOSTON = ghost;

        const int k = fw_->rt().keys().lastCode();
        mg.KEY = int16_t(k);
        mg.HOTWORD = rt::upper(rt::leftJustify(mg.HOTNAME.str()));
        if (lr) lib.shadow(lr->row, lr->col, lr->height, lr->width, 0, hotList);
        // Enter or a field click counts as Add only with the mouse inside the button's rectangle.
        // These are fixed screen places, also applied when the caller passes its own window in
        // parameter 4.
        const bool onButton = mg.MOUSEROW >= kButtonTop && mg.MOUSEROW <= kButtonBottom && mg.MOUSECOL >= kButtonLeft &&
                              mg.MOUSECOL <= kButtonRight && (k == key::Enter || k == key::FieldClick);
        if (k == key::Ins || mg.HOTWORD == "ADD" || onButton) {
            // Ins, the ADD hot word and the button all leave the same key behind, so the caller
            // has one case to handle.
            mg.KEY = key::Add;
            return 0;
        }
        if (k == key::NamedKey) return 1;
        if (k == key::Esc || k == key::CtrlEsc || k == key::Cancel) return 2;
        if (k == key::CtrlEnter && okAllowed) return 3;
        if (k == key::Quit) fw_->bailout();
        lib.chirp();
    }
}

// Has two modes. With parameter 9 non-zero it scrolls the rectangle, shifts the bits in parameter
// 10, loads a table entry and returns 1. Otherwise it just moves the line number in parameter 7
// and returns 0.
int Browse::tableScroll(Activation& a) {
    mouse::MouseGroup mg = fw_->g().mouse;
    if (a.shortInt(9) != 0) {
        const int shift = a.shortInt(11);
        // Unsigned, so a right shift brings in zeros. A positive shift goes left and a negative
        // one right: 6 shifted by -1 gives 3.
        const uint32_t bits = uint32_t(a.get(10).asInteger());
        // A shift of 32 bits or more leaves nothing.
        const uint32_t moved = std::abs(shift) >= 32 ? 0 : shift >= 0 ? bits << shift : bits >> -shift;
        a.set(10, bind::Value(int64_t(moved)));
        // The rectangle is kept on the screen, whatever the caller asks.
        const int row = std::clamp<int>(a.shortInt(1), 1, rt::TextScreen::kRows);
        const int col = std::clamp<int>(a.shortInt(2), 1, rt::TextScreen::kCols);
        const int rows = std::clamp<int>(a.shortInt(3), 0, rt::TextScreen::kRows + 1 - row);
        const int cols = std::clamp<int>(a.shortInt(4), 0, rt::TextScreen::kCols + 1 - col);
        // An empty rectangle skips the scroll, but the table entry in parameter 12 is still
        // loaded.
        if (rows > 0 && cols > 0) fw_->rt().screen().scroll(row, col, rows, cols, a.shortInt(5), fw_->rt().colour());
        fw_->table(a.ref(6)).get(a.get(12).asInteger());
        return 1;
    }
    // A step that would go below 1 or past the last line beeps and leaves the number unchanged.
    const int64_t line = a.get(7).asInteger(), last = a.get(8).asInteger();
    if (mg.KEY == key::CtrlRight) {
        if (line > 1) a.set(7, bind::Value(line - 1));
        else fw_->rt().screen().beep();
    } else if (mg.KEY == key::CtrlLeft) {
        if (line < last) a.set(7, bind::Value(line + 1));
        else fw_->rt().screen().beep();
    }
    return 0;
}

void Browse::showInField(int n, const std::string& text) {
    const std::optional<rt::Rect> r = fw_->stack().fieldRect(n);
    if (!r || r->width <= 0) return;
    rt::TextScreen& screen = fw_->rt().screen();
    // Padding to the full width wipes what a longer earlier text left behind, so an empty text
    // clears the field. The colour is taken from the field's first cell.
    std::string shown = text.substr(0, size_t(r->width));
    shown.resize(size_t(r->width), ' ');
    screen.write(r->row, r->col, shown, screen.cell(r->row, r->col).attr);
}

// Offset 0 is the field's first column, so passing the text's length puts the cursor just after
// it. Nothing happens when the field has no place on the screen.
void Browse::cursorTo(int n, int offset) {
    const std::optional<rt::Rect> r = fw_->stack().fieldRect(n);
    if (!r) return;
    fw_->rt().screen().setCursor(r->row, r->col + offset);
    fw_->rt().screen().showCursor();
}

void Browse::initLocator(Activation& a) {
    const int display = a.shortInt(2);
    if (fw_->loop().keycode() == key::Esc) {
        showInField(display, "");
        fw_->rt().screen().hideCursor();
        return;
    }
    // The zero length is enough to start a new search: buffer_ may still hold old text, but take
    // cuts it to this length at the next key.
    a.set(1, bind::Value(int64_t(0)));
    cursorTo(display, 0);
}

int Browse::take(int k, int length, int displayWidth) {
    // At most as many characters as the display shows and the buffer holds.
    const int room = std::min(displayWidth, int(kLocatorLength));
    if (k >= 32 && k <= 254) {
        if (length < room) {
            // Cutting to the length first drops text left from another search: with "SMI" in the
            // buffer and length 0, typing J gives "J".
            buffer_ = buffer_.substr(0, size_t(length)) + char(k);
            ++length;
        }
    } else if (k == key::Backspace) {
        if (length > 0) buffer_.resize(size_t(--length));
    } else {
        // Any key that is neither a character nor Backspace abandons the search.
        buffer_.clear();
        length = 0;
    }
    // Keeps the buffer's size equal to the returned length, also when a character found no room or
    // Backspace came at length 0.
    buffer_.resize(size_t(length));
    return length;
}

// Returns 1 when the file has been positioned for the typed text, with the record's pointer in
// parameter 7, and 0 when there is nothing to search for. Parameter 1 carries the typed length
// from call to call.
int Browse::locator(Activation& a) {
    mouse::MouseGroup mg = fw_->g().mouse;
    rt::Runtime& rt = fw_->rt();
    const int display = a.shortInt(2), fieldNumber = a.shortInt(4);
    rt::FileRef file = rt.structures().file(a, 5);
    const std::optional<size_t> k = keyOf(*file, a, 6);
    const bind::VarRef keyField = a.ref(8);
    const std::optional<rt::Rect> dr = fw_->stack().fieldRect(display);
    const int displayWidth = dr ? dr->width : 0;
    // A new search empties everything and takes no key. Parameter 3 receives the key field's size.
    if (mg.NEWSEARCH != 0) {
        buffer_.clear();
        showInField(display, "");
        a.set(1, bind::Value(int64_t(0)));
        a.set(3, bind::Value(int64_t(keyField.size)));
        const int under = fw_->loop().fieldUnderCursor();
        if (under >= 1 && under <= fieldNumber - 2) rt.screen().hideCursor();
        else cursorTo(display, 0);
        return 0;
    }
    // The caller's length is held within the buffer because all lists share it and another one may
    // have shortened it.
    int length = int(std::min<int64_t>(std::max<int64_t>(a.get(1).asInteger(), 0), int64_t(buffer_.size())));
    int typed = fw_->loop().keycode();
    for (;;) {
        length = take(typed, length, displayWidth);
        a.set(1, bind::Value(int64_t(length)));
        bind::store(rt.memory(), keyField, bind::Value(buffer_));
        showInField(display, buffer_);
        cursorTo(display, length);
        if (length == 0) return 0;
        // Type-ahead: a key typed within 0.35 s extends the search first.
        const int32_t start = rt::timeOfDay(rt.machine());
        // The absolute difference also ends the wait if the clock falls back to a small value at
        // midnight.
        while (!rt.keys().keyWaiting() && std::abs(rt::timeOfDay(rt.machine()) - start) <= kTypeAheadHundredths) {
        }
        // The key is only peeked at, so one that does not extend the search stays waiting for the
        // caller.
        const int next = rt.keys().keyWaiting() ? rt.keys().peekKey() : 0;
        if (!((next >= 32 && next <= 254) || next == key::Backspace)) break;
        typed = rt.keys().waitKey();
    }
    bind::store(rt.memory(), keyField, bind::Value(buffer_));
    // A lone "0" is shown as an empty field, though the key field still holds it.
    showInField(display, buffer_ == "0" ? "" : buffer_);
    if (!k) return 0;
    file->positionKey(*k);
    // When no record follows the position, as with text beyond the last key, the search settles on
    // the last record in key order.
    if (file->next() != 0) {
        file->positionKeyEnd(*k);
        file->previous();
    }
    // The pointer is taken before the skip, so parameter 7 names the record found and not the one
    // the file is left on.
    a.set(7, bind::Value(file->pointer()));
    file->skip(-5);
    return 1;
}

void Browse::lookup(Activation& a) {
    GlobalViews g = fw_->g();
    fw_->stack().update();
    a.set(3, a.get(4));
    rt::FileRef file = fw_->rt().structures().file(a, 5);
    const std::optional<size_t> k = keyOf(*file, a, 6);
    // An unknown key name takes the same path as a missing record: LOOKUPERROR is set and
    // parameters 1 and 2 are blanked.
    const int rc = k ? file->get(*k) : bind::err::RecordNotFound;
    g.own.LOOKUPERROR = int16_t(rc);
    if (rc != 0) {
        a.set(1, bind::Value(""));
        a.set(2, bind::Value(""));
    } else {
        // Copied after the read, so parameter 2 can be a field of the record just fetched.
        a.set(1, a.get(2));
    }
}

// Returns 0 when the entry matches a record, and 1 when the user must choose from a list, with
// EXITSTATE set so that buildTable positions it for a selection.
int Browse::reqLookup(Activation& a) {
    GlobalViews g = fw_->g();
    a.set(1, a.get(2));
    rt::FileRef file = fw_->rt().structures().file(a, 3);
    const std::optional<size_t> k = keyOf(*file, a, 4);
    int rc = 0;
    // The LookUp key asks for the list even if the entry is valid, and a blank entry needs it as
    // well; neither case reads by key. The two negative codes differ from 0 and are not passed on.
    if (g.mouse.KEY == key::LookUp) rc = -1;
    else if (rt::clip(a.get(2).asString()).empty()) rc = -2;
    else rc = k ? file->get(*k) : bind::err::RecordNotFound;
    if (rc == 0) return 0;
    file->getRecord(0);
    // The old state goes to parameter 5 before it is overwritten, which lets the caller put it
    // back after the list.
    a.set(5, bind::Value(int64_t(g.own.EXITSTATE)));
    g.own.EXITSTATE = kSelectRequest;
    return 1;
}

}  // namespace

void registerBrowse(bind::Code& code, const std::shared_ptr<Framework>& fw) {
    // The handlers share this object and keep it alive, so typed text survives between LOCATOR
    // calls. The methods read parameters by position, so each list below must keep its order.
    auto b = std::make_shared<Browse>(fw);
    const bind::ParamDecl file = bind::byAddress(Kind::File), keyName = bind::byValue(Kind::String, 40),
                          number = bind::byValue(Kind::Short), var = bind::anyKind();
    code.function("BUILDTABLE", Kind::Short, {var, file, keyName, var},
                  [b](Activation& a) { a.result(int64_t(b->buildTable(a))); });
    code.function("EMPTYTABLE", Kind::Short,
                  {bind::byAddress(Kind::Screen), var, number, bind::byAddress(Kind::Screen)},
                  [b](Activation& a) { a.result(int64_t(b->emptyTable(a))); });
    code.procedure("INITLOCATOR", {var, number}, [b](Activation& a) { b->initLocator(a); });
    code.function("LOCATOR", Kind::Short, {var, number, var, number, file, keyName, var, var},
                  [b](Activation& a) { a.result(int64_t(b->locator(a))); });
    code.procedure("LOOKUP", {var, var, var, var, file, keyName}, [b](Activation& a) { b->lookup(a); });
    code.function("REQLOOKUP", Kind::Short, {var, var, file, keyName, var},
                  [b](Activation& a) { a.result(int64_t(b->reqLookup(a))); });
    code.function("TABLESCROLL", Kind::Short,
                  {number, number, number, number, number, var, var, var, number, var, number, var},
                  [b](Activation& a) { a.result(int64_t(b->tableScroll(a))); });
}

}  // namespace framework
