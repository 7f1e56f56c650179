// The two boxes of search and replace: QVES3, the dialog that takes the
// search text, the replacement and the two check toggles, and QVES2, the
// question "Replace This Occurrence?".  Both declare their mouse zones, so
// the buttons and the toggles answer clicks.
#include <algorithm>
#include <vector>

#include "editor/editor.h"
#include "editor/search_parts.h"
#include "editor/session.h"
#include "runtime/key_codes.h"

namespace editor {

namespace {

namespace key = rt::key;

constexpr uint8_t kBoxAttr = 0x70;

// The dialog's fields, in the order the field loop visits them.
enum SearchField { kTargetField = 1, kReplacementField, kCaseField, kBackField, kHelpField, kOkField, kCancelField };
constexpr int kLastEntryField = kReplacementField;
bool isToggle(int field) { return field == kCaseField || field == kBackField; }

// The help window of the dialog, in the editor's help file.
constexpr const char* kSearchHelpWindow = "QVESEARCH";

// The mouse control group's bytes a new wait starts without: the last key
// and the hit fields.
constexpr size_t kHitBytes = 31;

// A check toggle's value: non-blank is on.
bool isOn(const bind::StrRef& toggle) { return !toggle.clipped().empty(); }

// Yes for Enter, Ctrl-Enter (also what a click on "Yes" types), "y", "Y".
bool isYes(int k) { return k == key::Enter || k == key::CtrlEnter || k == 'y' || k == 'Y'; }

}  // namespace

Editor::SearchCalls& Editor::searchCalls() {
    calls();
    if (!searchCalls_) {
        searchCalls_ = std::make_unique<SearchCalls>(host_.binder());
        declareSearchScreens();
    }
    return *searchCalls_;
}

void Editor::declareSearchScreens() {
    rt::Structures& structures = rt().structures();
    EditorGlobals& e = g().ed;

    rt::ScreenDecl d;
    d.height = 11;
    d.width = 47;
    d.attr = kBoxAttr;
    d.boxes = {{1, 1, 11, 47, rt::FrameStyle::Double, {}}};
    d.texts = {{1, 14, " Search and Replace ", {}}, {3, 3, "Search  For :", {}}, {4, 3, "Replace With:", {}},
               {5, 18, "Case sensitive", {}},        {6, 18, "Search backward", {}}, {9, 8, "  Help  ", {}},
               {9, 21, "   Ok   ", {}},              {9, 34, " Cancel ", {}}};
    // The toggles and the buttons are stops of the field loop: the cursor
    // stands inside a toggle's indicator, or on a button's hot letter.
    d.fields = {rt::FieldDecl::entry(3, 18, "@S25", e.Q_E.REPTARGET.ref()),
                rt::FieldDecl::entry(4, 18, "@S25", e.Q_E.REPLACEMENT.ref()),
                rt::FieldDecl::pause(5, 15),
                rt::FieldDecl::pause(6, 15),
                rt::FieldDecl::pause(9, 10),
                rt::FieldDecl::pause(9, 24),
                rt::FieldDecl::pause(9, 35)};
    searchDialog_ = structures.declareScreen(d);

    rt::ScreenDecl q;
    q.height = 7;
    q.width = 34;
    q.attr = kBoxAttr;
    q.boxes = {{1, 1, 7, 34, rt::FrameStyle::Double, {}}};
    q.texts = {{3, 6, "Replace This Occurrence?", {}}, {5, 7, "  Yes  ", {}}, {5, 20, "   No   ", {}}};
    q.fields = {rt::FieldDecl::pause(1, 1)};
    replaceQuestion_ = structures.declareScreen(q);
}

// The toggles' check indicators, drawn by the mouse library from the
// toggle states of the mouse control group.
void Editor::toggleIndicators(bind::StrRef hotList, const rt::Rect& at) {
    EditorGlobals& e = g().ed;
    mouse::MouseGroup& mg = g().mouse;
    mg.TOGGLESTATE[kCaseField] = isOn(e.CASESENSITIVE) ? "X" : " ";
    mg.TOGGLESTATE[kBackField] = isOn(e.SEARCHBACK) ? "X" : " ";
    calls().setClmGroup(hotList, at.row, at.col);
    searchCalls().bullet(at.row, at.col);
}

// ---- QVES3 ----

void Editor::qves3(bind::Activation& a) {
    searchCalls();
    EditorGlobals& e = g().ed;
    mouse::MouseGroup& mg = g().mouse;
    rt::ScreenStack& stack = rt().screens().stack;
    rt::FieldLoop& loop = rt().screens().loop;
    const bind::StrRef hotList = a.locals<SearchDialogVars>().HOTLIST;
    e.EDITRESULT = 1;

    // The screen below gets its toggles and its alert keys back however
    // the dialog ends (the dialog's own screen closes with this call).
    struct Restore {
        mouse::MouseGroup& mg;
        rt::FieldLoop& loop;
        std::vector<rt::KeyRange> alerts = loop.alerts();
        uint8_t isCheck[2] = {mg.TOGGLEISCHECK[kCaseField], mg.TOGGLEISCHECK[kBackField]};
        std::string state[2] = {mg.TOGGLESTATE[kCaseField].str(), mg.TOGGLESTATE[kBackField].str()};
        ~Restore() {
            loop.clearAlerts();
            loop.alert(alerts);
            for (int i = 0; i < 2; ++i) {
                mg.TOGGLEISCHECK[kCaseField + i] = isCheck[i];
                mg.TOGGLESTATE[kCaseField + i] = state[i];
            }
        }
    } restore{mg, loop};
    mg.TOGGLEISCHECK[kCaseField] = 1;
    mg.TOGGLEISCHECK[kBackField] = 1;

    stack.open(searchDialog_.id());
    stack.display();
    const rt::Rect at = stack.screenRect(searchDialog_.id()).value_or(rt::Rect{1, 1, 11, 47});
    toggleIndicators(hotList, at);

    auto flip = [&](int field) {
        bind::StrRef toggle = field == kCaseField ? bind::StrRef(e.CASESENSITIVE) : bind::StrRef(e.SEARCHBACK);
        toggle = isOn(toggle) ? " " : "X";
        toggleIndicators(hotList, at);
    };
    // What was typed into the entries counts once the dialog leaves them
    // by an alert key (a click, Up, Ok).
    auto keepTyping = [&] { stack.update(kTargetField, kLastEntryField); };

    const std::string helpWindow = rt().helpWindow();
    for (;;) {
        rt().memory().fill(mg.address(), 0, kHitBytes);
        mg.HOTNAME = "";
        loop.clearAlerts();
        loop.alert(key::FieldClick, key::Quit);
        loop.alert(key::NamedKey);
        loop.alert(kHelpKey);
        loop.alert(key::CtrlEnter);
        loop.alert(key::CtrlEsc);
        // Up and Shift-Tab come back here, so every pass knows the field it
        // stands on: on a toggle Space flips it, in the entries it is a
        // blank.
        loop.alert(key::Up);
        loop.alert(key::ShiftTab);
        if (isToggle(loop.nextField())) loop.alert(' ');
        const rt::AcceptResult r = loop.accept();
        if (r.key == key::Esc || r.key == key::Cancel || r.key == key::CtrlEsc) break;
        if (r.key == key::CtrlEnter) {
            keepTyping();
            e.EDITRESULT = 0;
            break;
        }
        if (r.key == kHelpKey || (!r.alert && r.field == kHelpField)) {
            rt().setHelpFile(helpFileName());
            rt().setHelpWindow(kSearchHelpWindow);
            rt().showHelp();
            rt().setHelpWindow(helpWindow);
            if (!r.alert) loop.select(kHelpField);   // the Help button stays under the cursor
            continue;
        }
        if (r.alert && r.key == ' ' && isToggle(r.field)) {
            flip(r.field);
            continue;
        }
        if (r.alert && (r.key == key::Up || r.key == key::ShiftTab)) {
            keepTyping();
            loop.select(std::max(int(kTargetField), r.field - 1));
            continue;
        }
        if (r.key == key::FieldClick) {
            const int clicked = mg.HOTKIND;
            if (clicked < kTargetField || clicked > kBackField) continue;
            keepTyping();
            if (isToggle(clicked)) flip(clicked);
            loop.select(clicked);
            continue;
        }
        if (r.alert) continue;   // a click on nothing, a named key
        if (r.field == kOkField) {
            e.EDITRESULT = 0;
            break;
        }
        if (r.field == kCancelField) break;
    }
    stack.close(searchDialog_.id());
}

// ---- QVES2 ----

void Editor::qves2(bind::Activation& a) {
    searchCalls();
    EditorGlobals& e = g().ed;
    mouse::MouseGroup& mg = g().mouse;
    rt::ScreenStack& stack = rt().screens().stack;
    e.EDITRESULT = 1;
    stack.open(replaceQuestion_.id());
    stack.display();
    const rt::Rect at = stack.screenRect(replaceQuestion_.id()).value_or(rt::Rect{1, 1, 7, 34});
    rt().memory().fill(mg.address(), 0, kHitBytes);
    mg.HOTNAME = "";
    calls().setClmGroup(a.locals<ReplaceQuestionVars>().HOTLIST, at.row, at.col);
    if (isYes(rt().keys().waitKey())) e.EDITRESULT = 0;
    stack.close(replaceQuestion_.id());
}

}  // namespace editor
