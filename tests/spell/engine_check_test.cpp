// The engine's checks: found and not found, small words, apostrophes and
// case, the score's worked examples, the twelve slots and their order,
// the vowel neighbours, and the suggestion string it writes.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "spell/messages.h"

namespace spell {
namespace {

using testing::EngineFixture;
using Words = std::vector<std::string>;

TEST(Score, TheWorkedExamples) {
    struct Case {
        const char* word;
        const char* candidate;
        int score;
    };
    const Case cases[] = {
        {"recieve", "receive", 14},     {"acommodate", "accommodate", 18}, {"speling", "spelling", 12},
        {"speling", "spewing", 12},     {"abcdefgh", "abcdefgh", 16},      {"abcdefgh", "abcdefgzz", 13},
        {"abc", "abcdefghijk", 0},      // eight letters too many: not below 0
        {"abxcd", "abcd", 7},           // a letter missing
        {"abcd", "abxcd", 6},           // a letter too many, less one for the length
    };
    for (const Case& c : cases) {
        const Candidate w = Candidate::of(c.word), k = Candidate::of(c.candidate);
        EXPECT_EQ(score(w.text.data(), w.length, k.text.data(), k.length), c.score) << c.word << " / " << c.candidate;
        const int pairs = pairsBound(LetterSet::of(c.word), LetterSet::of(c.candidate));
        EXPECT_LE(c.score, scoreBound(w.length, k.length, pairs)) << c.word << " / " << c.candidate;
    }
}

class EngineCheck : public EngineFixture {
protected:
    void SetUp() override { boot(); }
    void startWith(const Words& words) {
        build(words);
        ASSERT_EQ(start(), "");
    }
};

TEST_F(EngineCheck, WordsInTheDictionaryAreCorrectAndOthersNot) {
    startWith({"a", "an", "ox", "abbey", "abbot", "about", "above", "abs", "don't", "'tis", "zz'z"});
    struct Case {
        std::string word;
        bool correct;
    };
    const Case cases[] = {
        {"abbey", true},  {"abs", true},      {"above", true},  {"abov", false},   {"aboves", false},
        {"a", true},      {"an", true},       {"ox", true},     {"ab", false},     {"i", false},
        {"don't", true},  {"'tis", true},     {"zz'z", true},   {"{tis", false},   {"don{t", false},
        {"Abbey", false}, {"ABBEY", false},   {"1abs", false},  {"", false},       {std::string(26, 'a'), false},
        {"A", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine->check(c.word), c.correct) << "\"" << c.word << "\"";
    }
}

TEST_F(EngineCheck, WordsWithoutSuggestionsLeaveTheStringBlank) {
    startWith({"an", "abbey", "abbot", "about", "above", "abs", "xyzzy"});
    const std::string blank(kSuggestionLength, ' ');
    const std::string words[] = {"abbey", "ab", "a", "Abbey", "9abbey", std::string(26, 'a'), "qqqqq"};
    for (const std::string& word : words) {
        // Whatever the caller left there goes, also when it starts with a blank.
        pc->memory().write(suggestionAddr, " stale text", 11);
        pc->memory().write(suggestionAddr + 200, "STALE", 5);
        engine->check(word);
        EXPECT_EQ(suggestionText(), blank) << word;
    }
    // A word not found, with candidates: 8, 6, 4, 5 and 4 points.
    EXPECT_FALSE(engine->check("abbez"));
    EXPECT_EQ(shown(), (Words{"abbey", "abbot", "about", "above", "abs"}));
}

TEST_F(EngineCheck, TwelveSlotsKeepTheHigherScoresAndTheBestGoesToSlotZero) {
    // Against "abcdefgh" each candidate scores 2 per leading letter it
    // shares (its fillers never match); "abcdefgzz" loses one for its length.
    startWith({"abaaaaaa", "abbbbbbb", "abcaaaaa", "abcbbbbb", "abcdaaaa", "abcdbbbb", "abcdeaaa", "abcdebbb",
               "abcdefaa", "abcdefbb", "abcdefga", "abcdefgb", "abcdefgz", "abcdefgzz", "abzzzzzz"});
    EXPECT_FALSE(engine->check("abcdefgh"));
    // 13th (14) replaces slot 0 (4); "abcdefgzz" (13) the first 4 left;
    // "abzzzzzz" (4) beats nothing; the first 14 was the best and swaps to slot 0.
    EXPECT_EQ(shown(), (Words{"abcdefga", "abcdefgzz", "abcaaaaa", "abcbbbbb", "abcdaaaa", "abcdbbbb", "abcdeaaa",
                              "abcdebbb", "abcdefaa", "abcdefbb", "abcdefgz", "abcdefgb"}));
    const SuggestionTable& t = engine->suggestions();
    ASSERT_EQ(t.count(), 12);
    EXPECT_EQ(t.scoreOf(0), 14);
    EXPECT_EQ(t.scoreOf(1), 13);
}

TEST_F(EngineCheck, EqualScoresKeepTheFirstAsBest) {
    startWith({"spelling", "spewing", "spieling"});
    EXPECT_FALSE(engine->check("speling"));
    const SuggestionTable& t = engine->suggestions();
    ASSERT_GE(t.count(), 2);
    EXPECT_EQ(shown()[0], "spelling");
    EXPECT_EQ(t.scoreOf(0), 12);
    EXPECT_EQ(shown()[1], "spewing");
    EXPECT_EQ(t.scoreOf(1), 12);
}

TEST_F(EngineCheck, CandidatesBelowTheThresholdAreDropped) {
    // "abcdefghij": threshold 6; "abcde" is shorter than that... no, 5 < 6.
    startWith({"abcde", "abcdef", "abxxxxxxxx", "abcxxxxxxx"});
    EXPECT_FALSE(engine->check("abcdefghij"));
    // "abcdef" scores 12; "abxxxxxxxx" 4 (below 6); "abcxxxxxxx" 6.
    EXPECT_EQ(shown(), (Words{"abcdef", "abcxxxxxxx"}));
}

TEST_F(EngineCheck, VowelsLookInTheirNeighboursCellsInTableOrder) {
    // Every candidate scores the same against its word, so the slots show
    // the order in which the cells were scanned.
    startWith({"ibbbc", "abbbb", "ebbbb", "obbbb", "ubbbb", "wbbbb", "ybbbb", "bibbc", "babbb", "bebbb", "bobbb",
               "bubbb", "bwbbb", "bybbb", "cbbbb", "bcbbb", "aaaaa", "aeaaa", "eaaaa"});
    struct Case {
        const char* word;
        Words slots;
    };
    const Case cases[] = {
        {"ibbbb", {"ibbbc", "obbbb", "ubbbb", "wbbbb", "ybbbb", "abbbb", "ebbbb"}},
        {"bibbb", {"bibbc", "bobbb", "bubbb", "bwbbb", "bybbb", "babbb", "bebbb"}},
        // consonants: their own cell only
        {"cbbbc", {"cbbbb"}},
        // both: the first character's neighbours, then the second's
        {"aaaab", {"aaaaa", "eaaaa", "aeaaa"}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(engine->check(c.word)) << c.word;
        EXPECT_EQ(shown(), c.slots) << c.word;
    }
}

TEST_F(EngineCheck, AShortSuggestionStringIsWrittenOnlyAsFarAsItGoes) {
    startWith({"abcdefga", "abcdefgb", "abcdefgc", "abcdefgd"});
    pc->memory().fill(suggestionAddr + 60, '#', 16);
    ASSERT_EQ(start("QVDICT", 60), "");
    EXPECT_FALSE(engine->check("abcdefgh"));
    EXPECT_EQ(suggestionText(76), "abcdefga                 abcdefgb                 abcdefgc  " + std::string(16, '#'));
}

TEST_F(EngineCheck, AWordIsFoundOnlyInItsOwnCell) {
    // "ebbey" is a neighbour of "abbey" for suggestions, never for the look-up.
    startWith({"ebbey"});
    EXPECT_FALSE(engine->check("abbey"));
    EXPECT_EQ(shown(), Words{"ebbey"});
    EXPECT_TRUE(engine->check("ebbey"));
}

}  // namespace
}  // namespace spell
