// Strict UTF-8, as the terminal's bytes and a script's text are read:
// overlong forms, surrogates and values above 10FFFFh are broken, each
// broken byte dropped on its own (or a '?' in text), the next one read
// afresh, and a character cut off by the end of the text is broken too.
#include <gtest/gtest.h>

#include "event_notation.h"
#include "platform/cp437.h"

namespace terminal {
namespace {

struct TextCase {
    const char* utf8;
    const char* cp437;   // fromUtf8Text with '?' for what is broken or missing
};

TEST(Utf8, OnlyWellFormedCharactersDecode) {
    const TextCase cases[] = {
        {"A\xc3\xa9", "A\x82"},                   // é
        {"\xe2\x94\x80", "\xc4"},                 // ─, three bytes
        {"\xf0\x9f\x98\x80", "?"},                // a four-byte character code page 437 lacks
        {"\xc0\x81", "??"},                       // overlong 'A' in two bytes
        {"\xc1\xbf", "??"},
        {"\xe0\x81\x81", "???"},                  // overlong 'A' in three bytes
        {"\xe0\x80\x9b", "???"},                  // overlong ESC
        {"\xe0\x9f\xbf", "???"},                  // overlong U+07FF
        {"\xf0\x8f\xbf\xbf", "????"},             // overlong U+FFFF
        {"\xed\xa0\x80", "???"},                  // a surrogate, U+D800
        {"\xed\xbf\xbf", "???"},                  // U+DFFF
        {"\xf4\x90\x80\x80", "????"},             // above U+10FFFF
        {"\xf5\x80\x80\x80", "????"},
        {"\xe2\x94", "??"},                       // cut off by the end of the text
        {"\xe2" "A", "?A"},                       // a missing continuation byte: the next is read afresh
        {"\x80" "A\xbf", "?A?"},                  // continuation bytes alone
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(vpc::cp437::fromUtf8Text(c.utf8), c.cp437) << ::testing::PrintToString(std::string(c.utf8));
}

TEST(Utf8, LimitsOfEachLengthDecode) {
    struct Limit {
        const char* utf8;
        char32_t c;
    };
    const Limit cases[] = {
        {"\x7f", 0x7F},         {"\xc2\x80", 0x80},     {"\xdf\xbf", 0x7FF},      {"\xe0\xa0\x80", 0x800},
        {"\xed\x9f\xbf", 0xD7FF}, {"\xee\x80\x80", 0xE000}, {"\xef\xbf\xbf", 0xFFFF}, {"\xf0\x90\x80\x80", 0x10000},
        {"\xf4\x8f\xbf\xbf", 0x10FFFF},
    };
    for (const Limit& c : cases) {
        size_t pos = 0;
        const std::string s = c.utf8;
        EXPECT_EQ(vpc::cp437::decodeUtf8(s, pos), std::optional<char32_t>(c.c)) << ::testing::PrintToString(s);
        EXPECT_EQ(pos, s.size()) << ::testing::PrintToString(s);
    }
}

TEST(Utf8, TheTerminalDropsBrokenBytesAndReadsOn) {
    const testing::InputCase cases[] = {
        {"\xe0\x81\x81", ""},          // overlong 'A': nothing typed
        {"\xc0\xaf", ""},            // overlong '/'
        {"\xed\xa0\x80x", "+x -x"},
        {"\xf4\x90\x80\x80x", "+x -x"},
        {"\xe2x", "+x -x"},            // broken at once: no wait for a third byte
        {"\x1b\xe0\x81", "+Esc -Esc"}, // ESC and a broken byte: the Esc key
    };
    testing::expectEvents(cases, false, true);
}

}  // namespace
}  // namespace terminal
