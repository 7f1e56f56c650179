// The "Spelling" dialog's loop: one pass of the field loop at a time
// through ACCEPT_TEST, the suggestion under the cursor filling the
// replacement, and the buttons, keys and double clicks that answer.
#include "editor/editor.h"
#include "runtime/key_codes.h"
#include "runtime/memory_services.h"
#include "runtime/strings.h"
#include "spell/dialog_check.h"

namespace spell {

namespace {

namespace key = rt::key;

// The part of the mouse control group each pass starts afresh (the key
// and the hit, so HOTKIND is 0 unless this pass clicked).
constexpr uint32_t kFreshBytes = 31;
// The suggestion under the cursor, shown as a selection bar.
constexpr uint8_t kChoiceAttr = 0x1F;
// The help window of the dialog in the editor's help file.
constexpr const char* kHelpWindow = "QVE11";

// While the dialog is open, F1 (and the Help button, which types it)
// shows the dialog's help: the editor maps F1 to a key of its own, so the
// mapping and the help file and window are set for the dialog and put
// back however it is left.
class DialogHelp {
public:
    DialogHelp(rt::Runtime& rt, const std::string& file) : rt_(rt), file_(rt.helpFile()), window_(rt.helpWindow()) {
        f1_ = rt.keys().remapped(key::F1);
        rt.keys().remap(key::F1, key::F1);
        rt.setHelpFile(file);
        rt.setHelpWindow(kHelpWindow);
    }
    ~DialogHelp() {
        rt_.keys().remap(key::F1, f1_);
        rt_.setHelpFile(file_);
        rt_.setHelpWindow(window_);
    }
    DialogHelp(const DialogHelp&) = delete;
    DialogHelp& operator=(const DialogHelp&) = delete;

private:
    rt::Runtime& rt_;
    std::string file_, window_;
    int f1_ = key::F1;
};

bool isSuggestionField(int field) { return field >= kFirstSuggestionField && field <= kLastSuggestionField; }

}  // namespace

bool SpellCheck::replacementChanged() {
    return g().ed.Q_E.REPLACEMENT.clipped() != g().spell.SPELLWORD.clipped();
}

Answer SpellCheck::ask(Run& run, const std::string& asWritten) {
    DialogGlobals& gl = g();
    mouse::MouseGroup& mg = gl.mouse;
    rt::ScreenStack& stack = rt().screens().stack;
    gl.ed.EDITRESULT = 1;
    editor_->status().close();
    writeHotList();
    calls().openScreen(screen_, 0, gl.spell.SPELLHOT);
    gl.spell.SPELLWORD = asWritten;
    gl.ed.Q_E.REPLACEMENT = asWritten;
    if (!asWritten.empty() && asWritten[0] >= 'A' && asWritten[0] <= 'Z')
        for (int i = 1; i <= kSuggestions; ++i) gl.spell.SUGGESTION[i] = capitalised(gl.spell.SUGGESTION[i].str());
    stack.display();
    const std::string helpName = gl.ed.HELPNAME.clipped();
    DialogHelp help(rt(), helpName.empty() ? std::string(editor::kHelpFile) : helpName);
    const rt::Rect window = *stack.screenRect(screen_.id());

    Answer answer = Answer::Ignore;
    for (;;) {
        beginPass(window);
        followCursor();
        run.own.JUMP = 0;
        const int64_t r = calls().acceptTest(run.own.JUMP);
        const int k = mg.KEY;
        if (r == 1 || k == key::Esc) {
            answer = Answer::Stop;
            break;
        }
        if (r == 2) continue;
        // Two clicks on suggestions within half a second replace the word
        // with the one clicked last.
        if (isSuggestionField(mg.HOTKIND)) {
            const int32_t now = rt::timeOfDay(rt().machine());
            if (isDoubleClick(now, run.own.CLICKED != 0 ? int32_t(run.own.LASTCLICK) : -1)) {
                const std::string chosen = gl.spell.SUGGESTION[mg.HOTKIND - kReplacementField].str();
                if (!rt::clip(chosen).empty()) gl.ed.Q_E.REPLACEMENT = chosen;
                run.own.CLICKED = 0;
                answer = Answer::Replace;
                break;
            }
            run.own.LASTCLICK = now;
            run.own.CLICKED = 1;
        }
        if (k == key::NamedKey) {
            if (const std::optional<Answer> a = button(rt::clip(mg.HOTWORD.str()))) {
                answer = *a;
                break;
            }
            continue;
        }
        if ((k == key::Enter || k == key::CtrlEnter) && replacementChanged()) {
            answer = Answer::Replace;
            break;
        }
    }
    stack.close(screen_.id());
    calls().setClmGroup("", 0, 0);
    gl.ed.EDITRESULT = int16_t(int(answer));
    return answer;
}

// The start of a pass: no alert keys of an earlier screen, the fields
// shown, the window's size and hot list given to the mouse library, the
// last hit forgotten, and a click on a field going straight to it.
void SpellCheck::beginPass(const rt::Rect& window) {
    DialogGlobals& gl = g();
    mouse::MouseGroup& mg = gl.mouse;
    rt().screens().loop.clearAlerts();
    rt().screens().stack.display();
    mg.SCREENHEIGHT = int16_t(window.height);
    mg.SCREENWIDTH = int16_t(window.width);
    calls().setClmGroup(gl.spell.SPELLHOT, window.row, window.col);
    rt().memory().fill(mg.address(), 0, kFreshBytes);
    mg.DIRECTJUMP = 1;
}

// The suggestion under the cursor is the current choice: it fills the
// replacement (an empty slot leaves the replacement as it is, so passing
// over it never blanks the word) and shows as a bar.
void SpellCheck::followCursor() {
    const int field = rt().screens().loop.fieldUnderCursor();
    if (!isSuggestionField(field)) return;
    DialogGlobals& gl = g();
    const std::string shown = gl.spell.SUGGESTION[field - kReplacementField].str();
    if (!rt::clip(shown).empty()) {
        gl.ed.Q_E.REPLACEMENT = shown;
        rt().screens().stack.display(kReplacementField);
    }
    if (const std::optional<rt::Rect> r = rt().screens().stack.fieldRect(field))
        rt().screen().recolour(r->row, r->col, 1, kSuggestionChars, kChoiceAttr);
}

// A button, by its caption in upper case; none for a word that is no
// button of the dialog (the pass starts again).  Replace and Replace all
// with the word unchanged act as Ignore and Ignore all: they would change
// nothing, or cut a word longer than the field.
std::optional<Answer> SpellCheck::button(const std::string& word) {
    const std::string replacement = g().ed.Q_E.REPLACEMENT.str();
    if (word == "IGNORE") return Answer::Ignore;
    if (word == "IGNORE ALL") {
        addWord("", 1);
        return Answer::Ignore;
    }
    if (word == "REPLACE ALL") {
        if (!replacementChanged()) {
            addWord("", 1);
            return Answer::Ignore;
        }
        addWord(replacement, 1);
        return Answer::Replace;
    }
    if (word == "ADD\xFFTO DICT") {
        addWord(replacementChanged() ? replacement : std::string(), 0);
        return Answer::Ignore;
    }
    if (word == "REPLACE") return replacementChanged() ? Answer::Replace : Answer::Ignore;
    return std::nullopt;
}

}  // namespace spell
