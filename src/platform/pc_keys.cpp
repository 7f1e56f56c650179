// Names of the PC's keys and the US layout's characters; see pc_keys.h.
#include "platform/pc_keys.h"

#include <array>
#include <cctype>

namespace vpc {

namespace {

// Translates between keys, their names and the characters they type, by searching two constant
// tables from the top, where the first match wins. keyName() tries the named keys before the
// character keys. keyFromName() hands a name of one character to keyForChar(), which knows only
// the character table, and looks up longer names among the named keys. Space is the one key in
// both tables.
struct NamedKey {
    Key key;
    std::string_view name;
};

// Named keys as scripts and documentation spell them.  Letter, digit and
// punctuation keys are named by their unshifted character instead.
constexpr NamedKey kNamedKeys[] = {
    {Key::Esc, "Esc"},         {Key::Enter, "Enter"},     {Key::Tab, "Tab"},
    {Key::Backspace, "Backspace"}, {Key::Space, "Space"}, {Key::Up, "Up"},
    {Key::Down, "Down"},       {Key::Left, "Left"},       {Key::Right, "Right"},
    {Key::Home, "Home"},       {Key::End, "End"},         {Key::PageUp, "PgUp"},
    {Key::PageDown, "PgDn"},   {Key::Insert, "Ins"},      {Key::Delete, "Del"},
    {Key::F1, "F1"},           {Key::F2, "F2"},           {Key::F3, "F3"},
    {Key::F4, "F4"},           {Key::F5, "F5"},           {Key::F6, "F6"},
    {Key::F7, "F7"},           {Key::F8, "F8"},           {Key::F9, "F9"},
    {Key::F10, "F10"},         {Key::F11, "F11"},         {Key::F12, "F12"},
    {Key::Kp0, "KP0"},         {Key::Kp1, "KP1"},         {Key::Kp2, "KP2"},
    {Key::Kp3, "KP3"},         {Key::Kp4, "KP4"},         {Key::Kp5, "KP5"},
    {Key::Kp6, "KP6"},         {Key::Kp7, "KP7"},         {Key::Kp8, "KP8"},
    {Key::Kp9, "KP9"},         {Key::KpPeriod, "KP."},    {Key::KpPlus, "KP+"},
    {Key::KpMinus, "KP-"},     {Key::KpMultiply, "KP*"},  {Key::KpDivide, "KP/"},
    {Key::KpEnter, "KPEnter"}, {Key::LShift, "LShift"},   {Key::RShift, "RShift"},
    {Key::LCtrl, "Ctrl"},      {Key::RCtrl, "RCtrl"},     {Key::LAlt, "Alt"},
    {Key::RAlt, "RAlt"},       {Key::CapsLock, "CapsLock"}, {Key::NumLock, "NumLock"},
    {Key::ScrollLock, "ScrollLock"}, {Key::PrintScreen, "PrtSc"}, {Key::Pause, "Pause"},
    {Key::SysReq, "SysReq"},   {Key::Key102, "Key102"},
};

// The US layout: for each key that types a character, the character
// without and with Shift.
struct CharKey {
    Key key;
    char plain;
    char shifted;
};

// Keypad keys are absent, so '+' leads to the Equals key with Shift and '1' to the digit row.
// Control characters are absent too: keyForChar() finds no key for a CR or a Tab.
constexpr CharKey kCharKeys[] = {
    {Key::Backquote, '`', '~'}, {Key::D1, '1', '!'}, {Key::D2, '2', '@'},
    {Key::D3, '3', '#'},        {Key::D4, '4', '$'}, {Key::D5, '5', '%'},
    {Key::D6, '6', '^'},        {Key::D7, '7', '&'}, {Key::D8, '8', '*'},
    {Key::D9, '9', '('},        {Key::D0, '0', ')'}, {Key::Minus, '-', '_'},
    {Key::Equals, '=', '+'},    {Key::Q, 'q', 'Q'},  {Key::W, 'w', 'W'},
    {Key::E, 'e', 'E'},         {Key::R, 'r', 'R'},  {Key::T, 't', 'T'},
    {Key::Y, 'y', 'Y'},         {Key::U, 'u', 'U'},  {Key::I, 'i', 'I'},
    {Key::O, 'o', 'O'},         {Key::P, 'p', 'P'},  {Key::LBracket, '[', '{'},
    {Key::RBracket, ']', '}'},  {Key::Backslash, '\\', '|'}, {Key::A, 'a', 'A'},
    {Key::S, 's', 'S'},         {Key::D, 'd', 'D'},  {Key::F, 'f', 'F'},
    {Key::G, 'g', 'G'},         {Key::H, 'h', 'H'},  {Key::J, 'j', 'J'},
    {Key::K, 'k', 'K'},         {Key::L, 'l', 'L'},  {Key::Semicolon, ';', ':'},
    {Key::Quote, '\'', '"'},    {Key::Z, 'z', 'Z'},  {Key::X, 'x', 'X'},
    {Key::C, 'c', 'C'},         {Key::V, 'v', 'V'},  {Key::B, 'b', 'B'},
    {Key::N, 'n', 'N'},         {Key::M, 'm', 'M'},  {Key::Comma, ',', '<'},
    {Key::Period, '.', '>'},    {Key::Slash, '/', '?'}, {Key::Space, ' ', ' '},
};

}  // namespace

// The order of the tables decides the name of Space, which is "Space" and not a blank. A letter
// key gives its small letter, "a" for Key::A.
std::string_view keyName(Key k) {
    for (const NamedKey& n : kNamedKeys)
        if (n.key == k) return n.name;
    for (const CharKey& c : kCharKeys)
        if (c.key == k) {
            // Points into the table, which lives as long as the program.
            return std::string_view(&c.plain, 1);
        }
    // This answer does not lead back to the key: keyFromName() reads "?" as the character and
    // returns Key::Slash.
    return "?";
}

// Names must match exactly, so "esc" finds nothing, and neither does an empty name.
std::optional<Key> keyFromName(std::string_view name) {
    if (name.size() == 1) {
        // The Shift state is dropped, as only the key is asked for: "a" and "A" both give Key::A,
        // and "!" gives Key::D1.
        if (auto s = keyForChar(uint8_t(name[0]))) return s->key;
        return std::nullopt;
    }
    for (const NamedKey& n : kNamedKeys)
        if (n.name == name) return n.key;
    // Second spellings, accepted here but not produced: keyName() calls these keys "Ctrl" and
    // "Alt".
    if (name == "LCtrl") return Key::LCtrl;
    if (name == "LAlt") return Key::LAlt;
    return std::nullopt;
}

// Gives the key and whether Shift must be held: '5' is D5 without Shift, '%' is D5 with it. The
// table holds ASCII characters only, so a code from 80h up finds no key.
std::optional<KeyStroke> keyForChar(uint8_t cp437) {
    for (const CharKey& c : kCharKeys) {
        // Both sides are compared as unsigned bytes, so the result does not depend on whether char
        // is signed.
        if (uint8_t(c.plain) == cp437) return KeyStroke{c.key, false};
        if (uint8_t(c.shifted) == cp437) return KeyStroke{c.key, c.key != Key::Space};
    }
    return std::nullopt;
}

}  // namespace vpc
