// The spell check's plain steps; see dialog_words.h.
#include "spell/dialog_words.h"

#include <algorithm>
#include <cstdint>

namespace spell {

namespace {

constexpr const char* kParent = "..\\";
// The length limit ends the parent search before this count does: the plain name has 8 characters
// and each parent adds 3, so seven parents give 29 and an eighth would give 32, over SPELLPATH's
// 30.
constexpr int kMaxParents = 10;
constexpr int32_t kHundredthsPerDay = 24 * 60 * 60 * 100;

// The characters a word runs over: a-z, "{" (which the engine reads as
// the apostrophe's letter code) and the apostrophe; a word's first
// character in a line is one of the first two kinds.
bool startsWord(char c) { return c >= 'a' && c <= '{'; }
bool inWord(char c) { return startsWord(c) || c == '\''; }

// The character at position p, a blank past the end.
char at(std::string_view s, int p) { return p >= 1 && size_t(p) <= s.size() ? s[size_t(p - 1)] : ' '; }

int clippedLength(std::string_view s) {
    const size_t end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? 0 : int(end + 1);
}

}  // namespace

std::vector<std::string> dictionaryCandidates(std::string_view programFolder) {
    std::vector<std::string> names;
    std::string name = kDictionaryFile;
    for (int parents = 0; parents < kMaxParents && name.size() <= kSpellPathChars; ++parents) {
        names.push_back(name);
        name = kParent + name;
    }
    if (!programFolder.empty()) {
        const std::string inFolder = std::string(programFolder) + kDictionaryFile;
        if (inFolder.size() <= kSpellPathChars) names.push_back(inFolder);
    }
    return names;
}

std::string dictionaryBase(std::string_view spellPath) {
    const int n = clippedLength(spellPath);
    // A path of two characters or fewer gives an empty base; "..\QVDICT.D" has 11 characters and
    // keeps its first 9.
    return n <= 2 ? std::string() : std::string(spellPath.substr(0, size_t(n - 2)));
}

// The length stays the same, so a position found in the copy is valid in the line too.
std::string lowerCopy(std::string_view line) {
    std::string s(line);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// In "it's  a dog" (n = 11) the first call gives 1 to 5. The next passes over an empty word at 6
// and the "a" at 7, then gives 9 to 12; after that, start 13 is beyond n + 1 and the line is done.
std::optional<WordSpan> nextWord(std::string_view copy, WordCursor& cursor) {
    const int n = clippedLength(copy);
    for (;;) {
        int start = 0;
        if (!cursor.started) {
            cursor.started = true;
            for (int p = 1; p <= n + 1 && start == 0; ++p)
                if (startsWord(at(copy, p))) start = p;
            if (start == 0) {
                // Leaves the cursor so far on that a further call for this line returns none as
                // well.
                cursor.end = n + 1;
                return std::nullopt;
            }
        } else {
            start = cursor.end + 1;
            if (start > n + 1) return std::nullopt;
        }
        int end = start;
        while (end <= n && inWord(at(copy, end))) ++end;
        // Stored before the length test, so that a word passed over still moves the walk on.
        cursor.end = end;
        const WordSpan w{start, end};
        if (w.length() >= 2) return w;
    }
}

std::optional<std::string> replacementWorkLine(std::string_view line, int start, int length,
                                               std::string_view replacement, int marginIndent, char bulletMark,
                                               size_t capacity) {
    const size_t from = size_t(std::max(start, 1) - 1);
    std::string text(line.substr(0, std::min(from, line.size())));
    text += replacement;
    const size_t after = from + size_t(std::max(length, 0));
    if (after < line.size()) text += line.substr(after);
    const size_t lead = std::min(text.find_first_not_of(' '), text.size());
    // Replacing "teh" at 3 in "  teh cat" by "the", with an indent of 1, drops one of the two
    // leading blanks. That leaves 8 characters, which need a capacity of 9 with the mark.
    text.erase(0, std::min(lead, size_t(std::max(marginIndent, 0))));
    text.resize(size_t(clippedLength(text)));
    if (text.size() + 1 > capacity) return std::nullopt;
    return std::string(1, bulletMark) + text;
}

std::string capitalised(std::string_view suggestion) {
    std::string s(suggestion);
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = char(s[0] - 'a' + 'A');
    return s;
}

bool isDoubleClick(int32_t now, int32_t last) {
    if (last < 0) return false;
    // The second remainder brings a negative difference back into the day: a click at 8639990 and
    // one at 20 after midnight are 30 apart.
    const int32_t apart = ((now - last) % kHundredthsPerDay + kHundredthsPerDay) % kHundredthsPerDay;
    return apart < kDoubleClickHundredths;
}

}  // namespace spell
