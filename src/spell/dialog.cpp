// QVESPELL: its registration, the start, the walk over the memo's words,
// the check of one word, the replacement and the stop; see dialog.h.
#include "spell/dialog.h"

#include <algorithm>

#include "runtime/key_codes.h"
#include "editor/text_line.h"
#include "runtime/strings.h"
#include "spell/dialog_check.h"

namespace spell {

using bind::Kind;

void registerDialog(bind::Code& code, rt::ProgramHost& host, std::shared_ptr<editor::Editor> editor,
                    DialogGlobalsSource globals, DialogSettings settings) {
    // The registered body keeps the check, which keeps the editor.
    auto check = std::make_shared<SpellCheck>(host, std::move(editor), std::move(globals), std::move(settings));
    code.procedure("QVESPELL", {bind::arrayOf(Kind::String)}, [check](bind::Activation& a) { check->qvespell(a); })
        .locals<SpellVars>();
}

SpellCheck::SpellCheck(rt::ProgramHost& host, std::shared_ptr<editor::Editor> editor, DialogGlobalsSource globals,
                       DialogSettings settings)
    : host_(host), editor_(std::move(editor)), source_(std::move(globals)), settings_(std::move(settings)) {}
SpellCheck::~SpellCheck() = default;

DialogGlobals& SpellCheck::g() {
    if (!globals_) globals_.emplace(source_());
    return *globals_;
}

SpellCheck::Calls& SpellCheck::calls() {
    if (!calls_) calls_ = std::make_unique<Calls>(host_.binder());
    return *calls_;
}

void SpellCheck::qvespell(bind::Activation& a) {
    calls();
    declare();
    Run run{a, a.locals<SpellVars>()};
    run.own.SPELLCOUNT = 0;
    editor_->status().open("Setup");
    if (!start()) return;
    g().framework.CREATEMISSING = 1;
    openWordList();
    purge();
    walk(run);
    stop(run);
}

// Finds the dictionary and starts the engine; false (after the warning,
// with nothing left open) when it would not start.
bool SpellCheck::start() {
    findDictionary();
    calls().init(dictionaryBase(g().spell.SPELLPATH.str()), "", g().spell.SUGGESTIONS);
    if (rt().errorCode() == 0) return true;
    calls().warn("SPELL LEM INIT ERROR:~" + rt().errorText());
    editor_->status().close();
    return false;
}

// SPELLPATH, once found, is kept; when nothing is found it keeps the last
// name tried, and the engine's start says that it cannot open it.
void SpellCheck::findDictionary() {
    bind::StrRef path = g().spell.SPELLPATH;
    if (!path.clipped().empty()) return;
    for (const std::string& name : dictionaryCandidates(settings_.programFolder)) {
        path = name;
        if (calls().existFile(name) != 0) return;
    }
}

void SpellCheck::spelling() { editor_->status().show("Spelling"); }

std::string SpellCheck::memoLine(Run& run, int line) { return run.memo()[line].str(); }

// Every word from the editor's current line to its last; the line count
// is read again at every line, since replacements may add lines.
void SpellCheck::walk(Run& run) {
    editor::EditorState& s = g().ed.STATE;
    rt::KeyInput& keys = rt().keys();
    for (int line = std::max<int>(1, s.CURLINE); line <= std::min<int>(s.LINECOUNT, run.memo().count()); ++line) {
        if (keys.peekKey() == rt::key::Esc) {
            keys.readKeyNoWait();
            return;
        }
        spelling();
        std::string copy = lowerCopy(memoLine(run, line));
        WordCursor cursor;
        while (const std::optional<WordSpan> w = nextWord(copy, cursor)) {
            spelling();
            if (!checkWord(run, line, *w, cursor, copy)) return;
        }
    }
}

// Checks one word; false when the user stopped the check.
bool SpellCheck::checkWord(Run& run, int line, const WordSpan& w, WordCursor& cursor, std::string& copy) {
    const std::string word = copy.substr(size_t(w.start - 1), size_t(w.length()));
    ++run.own.SPELLCOUNT;
    editor_->status().count(run.own.SPELLCOUNT);
    if (calls().word(word) == 1) return true;
    if (lookUp(word)) {
        // A word of the list: accepted, or replaced without asking.
        if (!g().ed.Q_E.REPLACEMENT.clipped().empty()) replace(run, line, w, cursor, copy);
        return true;
    }
    showWord(run, line, w);
    const std::string asWritten = memoLine(run, line).substr(size_t(w.start - 1), size_t(w.length()));
    switch (ask(run, asWritten)) {
        case Answer::Stop: return false;
        case Answer::Replace: replace(run, line, w, cursor, copy); return true;
        case Answer::Ignore: return true;
    }
    return true;
}

// The line at the top of the editor's window, the word in the selection
// colours (its characters stay, as a search hit shows).
void SpellCheck::showWord(Run& run, int line, const WordSpan& w) {
    editor::EditorState& s = g().ed.STATE;
    s.TOPOFFSET = int16_t(line - 1);
    s.CURROW = 1;
    calls().page(run.lines(), 1);
    const int first = std::max(1, int(w.start)), last = std::min(w.end - 1, int(s.WINCOLS));
    if (last < first) return;
    const uint8_t attr = uint8_t((s.BLOCKBG & 0x0F) << 4 | (s.BLOCKFG & 0x0F));
    rt().screen().recolour(s.WINTOP + s.CURROW, s.WINLEFT + first, 1, last - first + 1, attr);
}

// Puts Q_E:REPLACEMENT in place of the word and re-flows its paragraph;
// the walk goes on right after the replacement.  A replacement that is
// the word as written (the field holds 25 characters, so a longer word
// would be cut) changes nothing.
void SpellCheck::replace(Run& run, int line, const WordSpan& w, WordCursor& cursor, std::string& copy) {
    editor::EditorGlobals& e = g().ed;
    const std::string text = memoLine(run, line);
    const std::string r = e.Q_E.REPLACEMENT.clipped();
    const std::string asWritten = text.substr(size_t(w.start - 1), size_t(w.length()));
    if (r == rt::clip(asWritten.substr(0, kSuggestionChars))) return;
    editor_->status().close();
    const std::string bullet = e.BULLETMARK.str();
    // The formatter indents the line by the margins' first-line indent.
    const int indent = e.STATE.LEFTMARGIN - 1 + e.STATE.PARAMARGIN;
    const std::optional<std::string> work =
        replacementWorkLine(text, w.start, w.length(), r, indent, bullet.empty() ? editor::kBulletMark : bullet[0],
                            e.WORKLINE.length());
    if (!work) return;
    e.WORKLINE = *work;
    calls().format(line, run.lines());
    calls().format(line, run.lines());
    cursor.end = cursor.end - w.length() + int(r.size());
    copy = lowerCopy(memoLine(run, line));
    calls().page(run.lines(), line);
}

void SpellCheck::stop(Run& run) {
    editor_->status().close();
    calls().setClmGroup("", 0, 0);
    calls().exit();
    wordList_->close();
    g().ed.Q_E.clear();
    calls().page(run.lines(), 1);
}

}  // namespace spell
