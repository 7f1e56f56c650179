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
// (every point needs a letter of each word, at most two a pair).
constexpr int scoreBound(int n, int m) {
    const int bound = 2 * (n < m ? n : m) - (m > n ? m - n : 0);
    return bound > 0 ? bound : 0;
}

class SuggestionTable {
public:
    void clear();
    // Offers a candidate that passed the threshold with `score`: it takes
    // the next free slot, or else the first slot of a lower score; none
    // lower, it is dropped.  The first of the highest scores is the best.
    void offer(const Candidate& c, int score);
    // Whether a candidate scoring at most `score` would be dropped.
    bool wouldDrop(int score) const { return count_ == kSlots && score <= lowest_; }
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
