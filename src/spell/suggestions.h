// Scoring a dictionary word against a misspelt one, and the table of the
// twelve best suggestions.
//
// The score walks both words from the start: a matching letter earns 2,
// two letters swapped 4 (and both are passed), otherwise an extra letter
// in the candidate or a missing one is stepped over and a match after
// that earns 1.  A candidate longer than the word loses a point per extra
// letter.  Words shorter than the threshold (60 % of the word's length)
// and scores below it are dropped.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "spell/dictionary_format.h"

namespace spell {

inline constexpr int kSlots = 12;
inline constexpr int kSlotWidth = 25;
inline constexpr int kSuggestionLength = kSlots * kSlotWidth;   // 300

// Which letters a word holds and how often, for a bound on how many of
// two words' letters can pair off (equal letters, each used once): the
// letters it has, the letters it has twice or more, and how many
// occurrences lie beyond the second of their letter.
struct LetterSet {
    uint32_t once = 0;    // bit (code - 1) for each letter it holds
    uint32_t twice = 0;   // ... for each it holds two or more times
    uint8_t beyond = 0;

    static LetterSet of(std::string_view word);
};

// Bits set in `x`, in steps a compiler can run on several words at once
// with the base instruction set.
constexpr uint32_t bitCount(uint32_t x) {
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0Fu;
    x += x >> 8;
    x += x >> 16;
    return x & 0x3Fu;
}

// At least as many as the letters of the two words that pair off.
constexpr int pairsBound(const LetterSet& a, const LetterSet& b) {
    return int(bitCount(a.once & b.once) + bitCount(a.twice & b.twice)) + (a.beyond < b.beyond ? a.beyond : b.beyond);
}

// A word with room to read one place past its end (a NUL there).
struct Candidate {
    std::array<char, kMaxWord + 2> text{};
    uint8_t length = 0;

    static Candidate of(std::string_view word);
    std::string_view view() const { return std::string_view(text.data(), length); }
};

constexpr int threshold(int wordLength) { return wordLength * 6 / 10; }

// The score of candidate `c` (length m) for word `w` (length n); both are
// readable at their length (a NUL there).  Before the threshold applies.
int score(const char* w, int n, const char* c, int m);

// No score of a candidate of length m can pass this for a word of length n
// when at most `pairs` of their letters pair off: every point needs a
// letter of each word that equal each other, each letter used once, and a
// pair earns at most two.
constexpr int scoreBound(int n, int m, int pairs) {
    const int most = n < m ? n : m;
    const int bound = 2 * (pairs < most ? pairs : most) - (m > n ? m - n : 0);
    return bound > 0 ? bound : 0;
}
constexpr int scoreBound(int n, int m) { return scoreBound(n, m, n < m ? n : m); }

class SuggestionTable {
public:
    void clear();
    // Offers a candidate that passed the threshold with `score`: it takes
    // the next free slot, or else the first slot of a lower score; none
    // lower, it is dropped.  The first of the highest scores is the best.
    void offer(const Candidate& c, int score);
    // The least score a candidate needs to be stored: the threshold, or
    // more than the lowest of a full table.
    int scoreToStay(int threshold) const { return count_ == kSlots && lowest_ >= threshold ? lowest_ + 1 : threshold; }
    // Puts the best suggestion in slot 0 (by swapping).
    void bestToFront();

    int count() const { return count_; }
    std::string_view slot(int i) const { return slots_[size_t(i)].view(); }
    int scoreOf(int i) const { return scores_[size_t(i)]; }
    int bestSlot() const { return bestSlot_; }

private:
    std::array<Candidate, kSlots> slots_{};
    std::array<int16_t, kSlots> scores_{};
    int count_ = 0;
    int bestScore_ = 0;
    int bestSlot_ = 0;
    int lowest_ = 0;   // the lowest score held, once all slots are full
};

}  // namespace spell
