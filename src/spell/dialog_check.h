// The spell check's private pieces: the object behind QVESPELL, the
// routines it calls through the procedure table (resolved on first use),
// its screen and data file (declared on first use), and its own variables.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "binding/activation.h"
#include "binding/routine.h"
#include "runtime/structures.h"
#include "spell/dialog.h"
#include "spell/dialog_words.h"

namespace spell {

// QVESPELL's own variables, kept between calls.
struct SpellVars : bind::Group<SpellVars> {
    using Group::Group;
    bind::Long SPELLCOUNT{this};   // words checked in this spell check
    bind::Long LASTCLICK{this};    // time of day of the last click on a suggestion ...
    bind::Short CLICKED{this};     // ... when this is 1
    bind::Short JUMP{this};        // ACCEPT_TEST's jump field
};

// What the dialog decided (EDITRESULT).
enum class Answer { Stop = -1, Replace = 0, Ignore = 1 };

class SpellCheck {
public:
    SpellCheck(rt::ProgramHost& host, std::shared_ptr<editor::Editor> editor, DialogGlobalsSource globals,
               DialogSettings settings);
    ~SpellCheck();
    SpellCheck(const SpellCheck&) = delete;
    SpellCheck& operator=(const SpellCheck&) = delete;

    void qvespell(bind::Activation& a);

private:
    struct Calls;
    // One running check: the caller's lines and the check's variables.
    struct Run {
        bind::Activation& activation;
        SpellVars own;
        bind::Arg lines() const { return activation.arg(1); }
        bind::ArrayView<bind::StrRef> memo() const { return activation.strings(1); }
    };

    // ---- the procedure (dialog.cpp) ----
    bool start();
    void findDictionary();
    void walk(Run& run);
    bool checkWord(Run& run, int line, const WordSpan& w, WordCursor& cursor, std::string& copy);
    void showWord(Run& run, int line, const WordSpan& w);
    void replace(Run& run, int line, const WordSpan& w, WordCursor& cursor, std::string& copy);
    void stop(Run& run);
    std::string memoLine(Run& run, int line);
    void spelling();

    // ---- the dialog (dialog_ask.cpp) ----
    Answer ask(Run& run, const std::string& asWritten);
    void beginPass(const rt::Rect& window);
    void followCursor();
    std::optional<Answer> button(const std::string& word);
    bool replacementChanged();

    // ---- the user word list (dialog_word_list.cpp) ----
    void openWordList();
    void purge();
    bool lookUp(const std::string& word);
    void addWord(const std::string& replacement, int temp);

    // ---- the screen (dialog_screen.cpp) ----
    void declare();
    void writeHotList();

    rt::Runtime& rt() { return host_.runtime(); }
    DialogGlobals& g();
    Calls& calls();

    rt::ProgramHost& host_;
    std::shared_ptr<editor::Editor> editor_;
    DialogGlobalsSource source_;
    DialogSettings settings_;
    std::optional<DialogGlobals> globals_;
    std::unique_ptr<Calls> calls_;
    rt::ScreenRef screen_;
    rt::FileRef wordList_;
    bool declared_ = false;
};

// The routines the check calls, resolved once.
struct SpellCheck::Calls {
    explicit Calls(bind::Binder& b)
        : existFile(b, "EXISTFILE"), init(b, "QVSPELLINIT"), word(b, "QVSPELLWORD"), exit(b, "QVSPELLEXIT"),
          warn(b, "QVWARN"), open1File(b, "OPEN1FILE"), openScreen(b, "OPENSCREEN"), acceptTest(b, "ACCEPT_TEST"),
          setClmGroup(b, "SETCLMGROUP"), page(b, "QVESPAGE"), format(b, "QVEFORMAT") {}
    bind::Function<int64_t> existFile;
    bind::Routine init;
    bind::Function<int64_t> word;
    bind::Routine exit, warn, open1File, openScreen;
    bind::Function<int64_t> acceptTest;
    bind::Routine setClmGroup, page;
    bind::Function<int64_t> format;
};

// The dialog's fields (their numbers are the hot list's zone kinds).
inline constexpr int kEntryPoint = 1, kReplacementField = 2, kFirstSuggestionField = 3,
                     kLastSuggestionField = kFirstSuggestionField + kSuggestions - 1, kLastEntryPoint = 15;

// The dialog's hot list: 6-byte zones (row, column, kind, class, height,
// width) for the seven buttons, the replacement and the suggestions.
std::string dialogHotList();

// The user word list's file and keys.
inline constexpr const char* kWordListFile = "QVDICT.DAT";
inline constexpr const char* kWordListPrefix = "Q_E";
inline constexpr const char* kTargetKey = "Q_E:KREPTARGET";
inline constexpr const char* kTempKey = "Q_E:KTEMP";

}  // namespace spell
