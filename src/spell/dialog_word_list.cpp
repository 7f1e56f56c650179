// The user word list "QVDICT.DAT": one record per word the user ignored
// for this check (Ignore all), replaced everywhere for this check (Replace
// all) or added for good (Add to Dict).  Its record buffer is the editor's
// Q_E group, whose two texts are also search and replace's; the check
// clears it before each look-up and when it ends.
#include "spell/dialog_check.h"

namespace spell {

// OPEN1FILE creates the file when it is missing (CREATEMISSING is set);
// a file it cannot open stops the program after its stop box.
void SpellCheck::openWordList() { calls().open1File(wordList_, kWordListFile); }

// Records of the previous check (TEMP not 0) go; they sort after the
// permanent ones on Q_E:KTEMP, so the walk back from its end stops at the
// first permanent record.
void SpellCheck::purge() {
    rt::DataFile& f = *wordList_;
    const std::optional<size_t> byTemp = f.key(kTempKey);
    if (!byTemp) return;
    f.positionKeyEnd(*byTemp);
    while (f.previous() == 0 && g().ed.Q_E.TEMP != 0)
        if (f.remove() != 0) break;
    rt().clearError();
    g().ed.Q_E.clear();
}

// Reads the record of `word` (lower case, cut to the target's 25
// characters); false when there is none.
bool SpellCheck::lookUp(const std::string& word) {
    editor::UserWordRecord rec = g().ed.Q_E;
    rt::DataFile& f = *wordList_;
    rec.clear();
    rec.REPTARGET = word;
    const std::optional<size_t> byTarget = f.key(kTargetKey);
    const bool found = byTarget && f.get(*byTarget) == 0;
    rt().clearError();
    return found;
}

// Adds the questioned word with `replacement` (blank: accept the word)
// and TEMP; a failed add is let go, the check goes on.
void SpellCheck::addWord(const std::string& replacement, int temp) {
    editor::UserWordRecord rec = g().ed.Q_E;
    rec.REPTARGET = lowerCopy(g().spell.SPELLWORD.str());
    rec.REPLACEMENT = replacement;
    rec.TEMP = int16_t(temp);
    wordList_->add();
    rt().clearError();
}

}  // namespace spell
