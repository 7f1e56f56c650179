// Packing one cell's words; see block_encoder.h.
#include "block_encoder.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "spell/dictionary_format.h"

namespace dictbuild {

namespace code = spell::code;
using spell::letterCode;

namespace {

using Tail = std::string_view;   // a word without its cell's two characters

size_t commonPrefix(Tail a, Tail b) {
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

// Encodes one group: the tails sharing their first character.
class GroupEncoder {
public:
    GroupEncoder(std::vector<uint8_t>& out, std::span<const Tail> tails) : out_(out), tails_(tails) {}

    void encode() {
        out_.push_back(code::kGroupMarker);
        findBranchPoints();
        std::vector<int> levels;   // levels[l - 1]: the position level l remembers
        for (size_t k = 0; k < tails_.size(); ++k) writeWord(k, levels);
    }

private:
    // partsAt_[k]: the position word k rewrites from (its letters before
    // it are word k-1's).  needsBranch_[k][q]: the next later word that
    // goes back to q or before goes back to q exactly, so word k's letter
    // at q must remember its position.
    void findBranchPoints() {
        const size_t n = tails_.size();
        partsAt_.assign(n, 0);
        for (size_t k = 1; k < n; ++k) {
            const size_t p = commonPrefix(tails_[k - 1], tails_[k]);
            partsAt_[k] = int(p == tails_[k - 1].size() ? p - 1 : p);
        }
        needsBranch_.assign(n, {});
        std::array<int, spell::kMaxTail> nextBack;
        nextBack.fill(-1);
        for (size_t k = n; k-- > 0;) {
            for (size_t q = 0; q < nextBack.size(); ++q) needsBranch_[k][q] = nextBack[q] == int(q);
            if (k == 0) break;
            for (size_t q = size_t(partsAt_[k]); q < nextBack.size(); ++q) nextBack[q] = partsAt_[k];
        }
    }

    void writeWord(size_t k, std::vector<int>& levels) {
        const Tail t = tails_[k];
        size_t q = 0;
        if (k > 0) {
            const auto at = std::find(levels.begin(), levels.end(), partsAt_[k]);
            if (at != levels.end()) {
                // Back to the remembered position; the letters before it stay.
                const int level = int(at - levels.begin()) + 1;
                levels.resize(size_t(level));
                q = size_t(partsAt_[k]);
                out_.push_back(code::branch(level, letterCode(t[q])));
                if (++q == t.size()) out_.push_back(code::kEnd);
            } else {
                // Not remembered (the path ran out of levels): the word is
                // written whole, and a letter code after a word end starts
                // it at position 0 with no level.
                levels.clear();
                if (needsBranch_[k][0]) throw std::logic_error("a word written whole cannot branch at its first letter");
            }
        }
        for (; q < t.size(); ++q) {
            const int letter = letterCode(t[q]);
            const bool last = q + 1 == t.size();
            if (needsBranch_[k][q] && levels.size() < size_t(code::kMaxLevel)) {
                levels.push_back(int(q));
                out_.push_back(code::branch(int(levels.size()), letter));
                if (last) out_.push_back(code::kEnd);
            } else {
                out_.push_back(last ? code::lastLetter(letter) : code::letter(letter));
            }
        }
    }

    std::vector<uint8_t>& out_;
    std::span<const Tail> tails_;
    std::vector<int> partsAt_;
    std::vector<std::array<bool, spell::kMaxTail>> needsBranch_;
};

}  // namespace

bool wordOrder(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return letterCode(x) < letterCode(y); });
}

EncodedBlock encodeBlock(std::span<const std::string> words) {
    EncodedBlock block;
    if (words.empty()) return block;
    std::vector<Tail> tails;
    tails.reserve(words.size());
    for (const std::string& w : words) tails.push_back(Tail(w).substr(2));

    bool breakFound = false;
    for (size_t first = 0; first < tails.size();) {
        size_t end = first;
        while (end < tails.size() && tails[end][0] == tails[first][0]) ++end;
        if (!breakFound && letterCode(tails[first][0]) >= spell::kBreakCode) {
            block.breakOffset = uint32_t(block.bytes.size());
            breakFound = true;
        }
        GroupEncoder(block.bytes, std::span<const Tail>(tails).subspan(first, end - first)).encode();
        first = end;
    }
    if (!breakFound) block.breakOffset = uint32_t(block.bytes.size());
    return block;
}

}  // namespace dictbuild
