// The spell check's plain steps: the words a line gives the walk, the work
// line of a replacement, the names tried for the dictionary, and the
// double click.
#include <gtest/gtest.h>

#include "spell/dialog_words.h"

namespace spell {
namespace {

// The words the walk checks in `line`, as the line copy holds them.
std::vector<std::string> wordsOf(const std::string& line) {
    const std::string copy = lowerCopy(line);
    std::vector<std::string> words;
    WordCursor cursor;
    while (const std::optional<WordSpan> w = nextWord(copy, cursor))
        words.push_back(copy.substr(size_t(w->start - 1), size_t(w->length())));
    return words;
}

std::string joined(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words) s += (s.empty() ? "" : "|") + w;
    return s;
}

TEST(SpellWalk, TheWordsOfALine) {
    struct Case {
        const char* line;
        const char* words;   // as checked, "|" between them
    };
    const Case cases[] = {
        {"Hello World", "hello|world"},
        {"Don't stop", "don't|stop"},
        {"'Tis the season", "tis|the|season"},            // a first word starts at a letter
        {"it 'tis so", "it|'tis|so"},                     // a later one right after the blank
        {"a b cd e", "cd"},                               // one-letter words are never checked
        {"Hello,   world!", "hello|world"},               // runs of other characters: empty words
        {"12 ab3cd", "ab|cd"},
        {"one-two", "one|two"},
        {"ends here.\xFF", "ends|here"},                  // the paragraph mark ends a word
        {"caf\x82 ok", "caf|ok"},                         // so does any character above z
        {"{ab} x{y", "{ab|x{y"},                          // "{" is a letter to the walk
        {"", ""},
        {"     ", ""},
        {"1234 ++", ""},
        {"  indented line  ", "indented|line"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCD", "abcdefghijklmnopqrstuvwxyzabcd"},
    };
    for (const Case& c : cases) EXPECT_EQ(joined(wordsOf(c.line)), c.words) << "line \"" << c.line << "\"";
}

TEST(SpellWalk, AReplacementMovesTheRestOfTheWalk) {
    // "teh" (1-3) replaced by "the house" (nine characters): the walk goes
    // on right after the replacement, in the line as it is now.
    std::string copy = "teh cat sat";
    WordCursor cursor;
    const std::optional<WordSpan> first = nextWord(copy, cursor);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (WordSpan{1, 4}));
    copy = "the house cat sat";
    cursor.end = cursor.end - first->length() + 9;
    std::vector<std::string> rest;
    while (const std::optional<WordSpan> w = nextWord(copy, cursor)) rest.push_back(copy.substr(size_t(w->start - 1), size_t(w->length())));
    EXPECT_EQ(joined(rest), "cat|sat");
}

TEST(SpellReplacement, TheWorkLineKeepsTheTextAroundTheWord) {
    constexpr char kMark = '\xFD';
    struct Case {
        const char* what;
        std::string line;
        int start, length;
        const char* replacement;
        int marginIndent;
        std::optional<std::string> expected;
    };
    const std::string wide(150, 'x');
    const Case cases[] = {
        {"first word", "Teh cat sat\xFF    ", 1, 3, "The", 0, "\xFDThe cat sat\xFF"},
        {"last word", "the cta", 5, 3, "cat", 0, "\xFDthe cat"},
        {"longer", "a teh b", 3, 3, "there", 0, "\xFD" "a there b"},
        {"the margins' indent is left to the formatter", "   indented teh end   ", 13, 3, "the", 3,
         "\xFDindented the end"},
        {"blanks beyond it stay", "     indented teh", 15, 3, "the", 3, "\xFD  indented the"},
        {"without an indent every blank stays", "  two", 3, 3, "one", 0, "\xFD  one"},
        {"an empty replacement takes the word out", "a teh", 3, 3, "", 0, "\xFD" "a"},
        {"fits the work line exactly", std::string(150, 'y') + " ab", 152, 2, "12345678", 0,
         std::string(1, kMark) + std::string(150, 'y') + " 12345678"},
        {"one character more does not", wide + " ab", 152, 2, "123456789", 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replacementWorkLine(c.line, c.start, c.length, c.replacement, c.marginIndent, kMark, 160), c.expected)
            << c.what;
}

TEST(SpellDictionary, TheNamesTriedAndTheBasePath) {
    const std::vector<std::string> names = dictionaryCandidates("C:\\VELDEMO\\");
    // Seven parents still fit the 30 characters of SPELLPATH; an eighth
    // would be cut and no longer name the file.
    const std::vector<std::string> expected = {
        "QVDICT.D",
        "..\\QVDICT.D",
        "..\\..\\QVDICT.D",
        "..\\..\\..\\QVDICT.D",
        "..\\..\\..\\..\\QVDICT.D",
        "..\\..\\..\\..\\..\\QVDICT.D",
        "..\\..\\..\\..\\..\\..\\QVDICT.D",
        "..\\..\\..\\..\\..\\..\\..\\QVDICT.D",
        "C:\\VELDEMO\\QVDICT.D",
    };
    EXPECT_EQ(names, expected);
    EXPECT_EQ(dictionaryCandidates("").size(), 8u);
    EXPECT_EQ(dictionaryCandidates(std::string(25, 'x') + "\\").size(), 8u) << "a folder too long for SPELLPATH";

    struct Base {
        const char* path;
        const char* base;
    };
    const Base bases[] = {{"QVDICT.D                      ", "QVDICT"}, {"..\\QVDICT.D", "..\\QVDICT"}, {"", ""}, {"D", ""}};
    for (const Base& b : bases) EXPECT_EQ(dictionaryBase(b.path), b.base) << '"' << b.path << '"';
}

TEST(SpellDialog, CapitalisedSuggestionsAndTheDoubleClick) {
    EXPECT_EQ(capitalised("this                     "), "This                     ");
    EXPECT_EQ(capitalised("'tis"), "'tis");
    EXPECT_EQ(capitalised(""), "");

    struct Click {
        int32_t now, last;
        bool doubled;
    };
    const Click clicks[] = {
        {100, 60, true},   {100, 51, true},   {100, 50, false}, {100, 100, true},
        {100, -1, false},  // no click before
        {20, 8639990, true},   // across midnight
        {8639990, 20, false},
    };
    for (const Click& c : clicks) EXPECT_EQ(isDoubleClick(c.now, c.last), c.doubled) << c.now << " after " << c.last;
}

}  // namespace
}  // namespace spell
