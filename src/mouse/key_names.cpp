// The key-name look-up; see key_names.h.
#include "mouse/key_names.h"

#include <string>

namespace mouse {

namespace {
constexpr size_t kScanned = 20;     // characters of the text looked at
constexpr size_t kMaxWord = 8;      // a word this long is never a name
constexpr uint16_t kRecordBytes = 9;
constexpr uint16_t kNameBytes = 7;

bool stops(char c) { return c == '.' || c == ' ' || c == '=' || c == '-'; }
}  // namespace

std::optional<uint16_t> lookupKeyName(const vpc::Memory& m, KeyNameTable table, std::string_view text) {
    text = text.substr(0, std::min(text.size(), kScanned));
    size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos) return std::nullopt;
    std::string word;
    bool stopped = false;
    for (; at < text.size(); ++at) {
        char c = text[at];
        if (stops(c)) {
            stopped = true;
            break;
        }
        if (word.size() == kMaxWord) break;
        word += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
    // The end of the text stops the word as well, unless it already holds
    // eight characters.
    if (!stopped && word.size() == kMaxWord) return std::nullopt;
    if (word.empty() || word.size() > kNameBytes) return std::nullopt;
    for (uint32_t r = 0; r + kRecordBytes <= table.length; r += kRecordBytes) {
        const uint32_t rec = table.address + r;
        bool same = true;
        for (size_t i = 0; i < word.size() && same; ++i) same = char(m.read8(rec + uint32_t(i))) == word[i];
        if (same) return m.read16(rec + kNameBytes);
    }
    return std::nullopt;
}

}  // namespace mouse
