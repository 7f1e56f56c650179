// Scoring and the suggestion table; see suggestions.h.
#include "spell/suggestions.h"

#include <algorithm>

namespace spell {

LetterSet LetterSet::of(std::string_view word) {
    LetterSet set;
    std::array<uint8_t, kStrayCode + 1> seen{};
    for (char ch : word) {
        const int code = letterCode(ch);
        // Anything else never equals a dictionary letter: it pairs with nothing.
        if (code < 1 || code > kStrayCode) continue;
        const uint32_t bit = 1u << (code - 1);
        // A letter's first occurrence sets its bit in once, its second sets twice as well, and
        // later ones only count: four of a letter give both bits and beyond = 2.
        switch (seen[size_t(code)]++) {
            case 0: set.once |= bit; break;
            case 1: set.twice |= bit; break;
            default: ++set.beyond;
        }
    }
    return set;
}

Candidate Candidate::of(std::string_view word) {
    Candidate c;
    // Longer words are cut to kMaxWord, so the zeroed text keeps the NUL that score reads at c[m].
    c.length = uint8_t(std::min(word.size(), size_t(kMaxWord)));
    std::copy_n(word.begin(), c.length, c.text.begin());
    return c;
}

// For "cat" against "cart", c and a earn 4, stepping over r lets t earn 1, and the extra letter
// costs 1, giving 4.
int score(const char* w, int n, const char* c, int m) {
    int s = 0;
    int i = 0, j = 0;
    while (i < n && j < m) {
        if (w[i] == c[j]) {
            s += 2;
        } else if (w[i] == c[j + 1] && w[i + 1] == c[j]) {
            s += 4;   // two letters swapped
            ++i;
            ++j;
        } else {
            if (w[i] == c[j + 1]) ++j;   // a letter too many in the candidate
            if (w[i + 1] == c[j]) ++i;   // a letter missing
            if (w[i] == c[j]) s += 1;
        }
        ++i;
        ++j;
    }
    if (m > n) s = std::max(0, s - (m - n));
    return s;
}

void SuggestionTable::clear() {
    count_ = 0;
    bestScore_ = 0;
    bestSlot_ = 0;
    lowest_ = 0;
}

void SuggestionTable::offer(const Candidate& c, int score) {
    int at = count_;
    if (count_ < kSlots) {
        ++count_;
    } else {
        // The slot taken is the first with a lower score, not necessarily the lowest; equal scores
        // never displace one another.
        at = 0;
        while (at < kSlots && scores_[size_t(at)] >= score) ++at;
        if (at == kSlots) return;
    }
    slots_[size_t(at)] = c;
    scores_[size_t(at)] = int16_t(score);
    // Overwriting the best slot takes a higher score, so bestSlot_ moves with it and never goes
    // stale.
    if (score > bestScore_) {
        bestScore_ = score;
        bestSlot_ = at;
    }
    if (count_ == kSlots) lowest_ = *std::min_element(scores_.begin(), scores_.end());
}

void SuggestionTable::bestToFront() {
    if (count_ == 0 || bestSlot_ == 0) return;
    std::swap(slots_[0], slots_[size_t(bestSlot_)]);
    std::swap(scores_[0], scores_[size_t(bestSlot_)]);
    bestSlot_ = 0;
}

}  // namespace spell
