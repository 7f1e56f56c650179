// Parsing of key chords; see chord_parser.h.
#include "frontend/headless/chord_parser.h"

#include <cctype>
#include <charconv>

namespace headless {

namespace {

// Turns the text of a key chord into a key, a set of modifier bits and a repeat count, or into an
// error text. The text is consumed from both ends: modifier prefixes come off the front, then a
// repeat count off the back, and what remains must be one character or a key name. Single
// characters go through the keyboard layout, which may add Shift; longer names are looked up
// exactly first and then without regard to case.
struct Prefix {
    std::string_view text;
    uint8_t bit;
};

// Modifier prefixes, matched without regard to case.
using namespace frontend::modkey;
constexpr Prefix kPrefixes[] = {
    {"Shift-", LShift}, {"LShift-", LShift}, {"RShift-", RShift}, {"Ctrl-", LCtrl}, {"LCtrl-", LCtrl},
    {"RCtrl-", RCtrl},  {"Alt-", LAlt},      {"LAlt-", LAlt},     {"RAlt-", RAlt},
};

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A named key, exactly as pc_keys spells it or in any case.
std::optional<vpc::Key> namedKey(std::string_view name) {
    if (auto k = vpc::keyFromName(name)) return k;
    // The fallback tries every key code in turn. Codes whose name is empty or a single character
    // are passed over.
    for (unsigned v = 1; v <= (vpc::kExtended | 0xFF); ++v) {
        std::string_view n = vpc::keyName(vpc::Key(v));
        if (n.size() > 1 && equalsNoCase(n, name)) return vpc::Key(v);
    }
    return std::nullopt;
}

}  // namespace

std::variant<Chord, std::string> parseChord(std::string_view text) {
    Chord chord;
    std::string_view rest = text;
    // Passes repeat until one strips nothing, so prefixes may come in any order: "Ctrl-Shift-Left"
    // loses "Ctrl-" in the first pass and "Shift-" in the second.
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (const Prefix& p : kPrefixes) {
            // The strict size test leaves at least one character for the key, so "Ctrl--" is Ctrl
            // with the minus key.
            if (rest.size() > p.text.size() && equalsNoCase(rest.substr(0, p.text.size()), p.text)) {
                chord.mods |= p.bit;
                rest.remove_prefix(p.text.size());
                stripped = true;
            }
        }
    }

    size_t star = rest.rfind('*');
    // A star counts as a repeat sign only with text on both sides: "*" alone is the star key, and
    // "**3" is that key three times.
    if (star != std::string_view::npos && star > 0 && star + 1 < rest.size()) {
        std::string_view digits = rest.substr(star + 1);
        unsigned n = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        if (ec == std::errc() && end == digits.data() + digits.size()) {
            if (n < 1 || n > kMaxRepeat) return "repeat count *" + std::string(digits) + " is not 1 to 10000";
            chord.repeat = n;
            rest = rest.substr(0, star);
        }
    }

    if (rest.size() == 1) {
        auto stroke = vpc::keyForChar(uint8_t(rest[0]));
        if (!stroke) return "unknown key '" + std::string(rest) + "'";
        chord.key = stroke->key;
        bool letter = std::isalpha(static_cast<unsigned char>(rest[0])) != 0;
        bool ctrlOrAlt = (chord.mods & (AnyCtrl | AnyAlt)) != 0;
        // "A" gains LShift, "Ctrl-A" does not, and "RShift-A" keeps just the right Shift it names.
        if (stroke->shift && !(letter && ctrlOrAlt) && !(chord.mods & AnyShift)) chord.mods |= LShift;
        return chord;
    }
    auto key = namedKey(rest);
    if (!key) return "unknown key '" + std::string(rest) + "' (see docs/headless.md for the names)";
    chord.key = *key;
    return chord;
}

}  // namespace headless
