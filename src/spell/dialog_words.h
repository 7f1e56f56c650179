// The spell check's plain steps, without a PC: where the dictionary is
// looked for, the walk over the words of one memo line, and the work line
// that puts a replacement into the line for the paragraph formatter.
//
// Positions are 1-based, as the memo's columns are counted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spell {

// ---- the dictionary ----

// The main data file's name, and the characters SPELLPATH holds.
inline constexpr const char* kDictionaryFile = "QVDICT.D";
inline constexpr size_t kSpellPathChars = 30;

// The names tried for the dictionary, in order: "QVDICT.D" in the current
// directory, then in each parent up to the tenth as long as the name still
// fits SPELLPATH (seven parents), then in the program's own folder
// (`programFolder`, ending in a backslash; none when empty).
std::vector<std::string> dictionaryCandidates(std::string_view programFolder);

// The base path the engine is given: the path found, less its trailing
// blanks and its last two characters (".D").
std::string dictionaryBase(std::string_view spellPath);

// ---- the walk over a line ----

// The line as the walk reads it: A-Z in lower case, nothing else changed.
std::string lowerCopy(std::string_view line);

// A word of the line: its first position and the position of the
// character that ended it.
struct WordSpan {
    int start = 0;
    int end = 0;
    int length() const { return end - start; }
    friend bool operator==(const WordSpan&, const WordSpan&) = default;
};

// Where the walk stands in one line.  `end` is moved by a replacement so
// that the walk goes on right after it.
struct WordCursor {
    bool started = false;   // the line's first word was looked for
    int end = 0;            // where the last word ended
};

// The next word of two characters or more in the line copy, or none when
// the line is done.  The first word of a line starts at the first letter
// (a-z or "{"); it and every later word run over letters, "{" and the
// apostrophe.  A later word starts right after the character that ended
// the one before, whatever it is, so it may begin with an apostrophe;
// runs of other characters give empty words, which are passed over, and
// one-character words are never checked.
std::optional<WordSpan> nextWord(std::string_view copy, WordCursor& cursor);

// ---- the replacement ----

// The work line handed to the formatter for replacing the word at
// `start`, `length` characters, by `replacement`: the bullet mark, then
// the line's text before the word, the replacement and the rest, without
// its trailing blanks.  The formatter indents such a line by its margins
// (`marginIndent` blanks, as after Bullet), so that many of the line's own
// leading blanks are left out rather than added twice; blanks beyond them
// stay, as the formatter keeps a first line's own extra indent.  None
// when the text would not fit the work line's `capacity` characters: the
// word then stays as it is rather than lose the end of the line.
std::optional<std::string> replacementWorkLine(std::string_view line, int start, int length,
                                               std::string_view replacement, int marginIndent, char bulletMark,
                                               size_t capacity);

// The suggestions shown for a word written with a capital first letter
// take one too.
std::string capitalised(std::string_view suggestion);

// Two clicks on suggestions less than half a second apart make a double
// click; the times are hundredths since midnight (so they wrap), and a
// negative `last` stands for no earlier click.
inline constexpr int kDoubleClickHundredths = 50;
bool isDoubleClick(int32_t now, int32_t last);

}  // namespace spell
