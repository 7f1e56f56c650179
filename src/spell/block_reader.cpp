// Reading a dictionary block; see block_reader.h.
#include "spell/block_reader.h"

namespace spell {

BlockReader::BlockReader(std::span<const uint8_t> block, char first, char second) : block_(block) {
    word_[0] = first;
    word_[1] = second;
}

// The position advances even when the letter is not stored, which is how end() recognises a word
// that is too long.
void BlockReader::put(int letterCode) {
    if (position_ < kMaxTail) word_[size_t(2 + position_)] = letterChar(letterCode);
    ++position_;
}

// ended_ is set even when no word is yielded, so a plain letter that follows still starts afresh.
bool BlockReader::end() {
    ended_ = true;
    if (position_ == 0 || position_ > kMaxTail) return false;
    length_ = 2 + position_;
    word_[size_t(length_)] = '\0';
    return true;
}

// Position, level and branch positions carry over between calls, because a later word may reuse
// the start of this one.
bool BlockReader::next() {
    while (at_ < block_.size()) {
        const uint8_t b = block_[at_++];
        if (b >= 1 && b <= kApostropheCode) {
            // The reset waits for a plain letter, since a branch after a word end still needs the
            // old letters and level.
            if (ended_) {
                position_ = 0;
                level_ = 0;
                ended_ = false;
            }
            put(b);
        } else if (b >= code::kFirstBranch && b <= code::kFinalBranch) {
            // After the marker, 01h 1Eh E3h yields letters 1, 2, 3, with level 1 branching at
            // position 1. A following 20h is level 1 again, so letter 4 overwrites position 1 and
            // letter 1 is kept.
            const int level = (b - 1) / code::kLevelStride;
            if (level > level_)
                branchAt_[size_t(level)] = position_;
            else
                position_ = branchAt_[size_t(level)];
            level_ = level;
            ended_ = false;
            put(b - code::kLevelStride * level);
        } else if (b >= code::kFirstLastLetter && b <= code::kFinalLastLetter) {
            put(b - code::kLastLetterBase);
            // A rejected word does not stop the scan; reading goes on to the next one.
            if (end()) return true;
        } else if (b == code::kEnd) {
            if (end()) return true;
        } else if (b == code::kGroupMarker) {
            position_ = 0;
            level_ = 0;
            ended_ = false;
        }
    }
    return false;
}

}  // namespace spell
