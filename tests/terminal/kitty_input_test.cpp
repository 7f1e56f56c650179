// Input through the kitty keyboard protocol: real presses, repeats and
// releases, the modifier keys themselves, the lock states, and the
// host's layout where it types something the PC key would not.
#include <gtest/gtest.h>

#include "event_notation.h"

namespace terminal {
namespace {

using testing::Pipeline;

using Case = testing::InputCase;
using testing::expectEvents;

TEST(KittyInput, PressesRepeatsAndReleases) {
    // Every first report brings the lock states ("lock:-").
    const Case cases[] = {
        {"\x1b[97u\x1b[97;1:2u\x1b[97;1:3u", "lock:- +a *a -a"},
        {"\x1b[13u\x1b[13;1:3u", "lock:- +Enter -Enter"},
        {"\x1b[27u\x1b[27;1:3u", "lock:- +Esc -Esc"},
        {"\x1b[A\x1b[1;1:3A", "lock:- +Up -Up"},
        {"\x1b[15~\x1b[15;1:3~", "lock:- +F5 -F5"},
        {"\x1b[P\x1b[1;1:3P", "lock:- +F1 -F1"},
        {"\x1b[57399u\x1b[57414u", "lock:- +KP0 +KPEnter"},
        {"\x1b[97;1:3u", "lock:-"},                          // a release of a key never pressed
        {"\x1b[57444u\x1b[57376u\x1b[57428u", ""},           // Super, F13, a media key
        {"\x1b[233u", "lock:- c82"},                         // é: no key, typed as a character
        {"\x1b[8364u", "lock:-"},                            // €: not in code page 437
    };
    expectEvents(cases, true);
}

TEST(KittyInput, ModifierKeysAreKeysOfTheirOwn) {
    const Case cases[] = {
        // Shift-a: Shift goes down first, up last, as the fingers did.
        {"\x1b[57441u\x1b[97;2u\x1b[97;2:3u\x1b[57441;2:3u", "+LShift lock:- +a -a -LShift"},
        // A lone tap of Alt is seen.
        {"\x1b[57443u\x1b[57443;3:3u", "+Alt -Alt"},
        {"\x1b[57448u\x1b[57449u\x1b[57447u", "+RCtrl +RAlt +RShift"},
        // Repeats of a held modifier are no events; a second press is none either.
        {"\x1b[57442u\x1b[57442;5:2u\x1b[57442;5u", "+Ctrl"},
        // The report's modifiers mend a press or release never reported.
        {"\x1b[97;5u", "lock:- +Ctrl +a"},
        {"\x1b[57442u\x1b[98u", "+Ctrl lock:- -Ctrl +b"},
    };
    expectEvents(cases, true);
}

TEST(KittyInput, LockStatesFollowTheHost) {
    const Case cases[] = {
        // Mods 65 carries Caps Lock (64), 129 Num Lock (128).
        {"\x1b[97;65u\x1b[97;65:3u", "lock:C +a -a"},
        {"\x1b[57417;129u", "lock:N +KP4"},
        {"\x1b[57417u", "lock:- +KP4"},   // keypad Left: the same key, Num Lock off
        // The lock key itself toggles its state on the press, whatever
        // the lock bits of its own reports still say.
        {"\x1b[97u\x1b[57358u\x1b[57358;65:3u", "lock:- +a lock:C"},
        {"\x1b[97u\x1b[57358u\x1b[57358;1:3u", "lock:- +a lock:C"},
        {"\x1b[97;65u\x1b[57358;65u\x1b[57358;65:3u", "lock:C +a lock:-"},
        {"\x1b[97u\x1b[57360u\x1b[57360;1:3u\x1b[57399;129u", "lock:- +a lock:N +KP0"},
        {"\x1b[57358;1:2u", ""},                               // a repeat toggles nothing
        {"\x1b[57358u", "lock:C"},                             // the first report of all
        {"\x1b[97;129u\x1b[98;129u", "lock:N +a +b"},
    };
    expectEvents(cases, true);
}

TEST(KittyInput, TextTheUsLayoutWouldNotGiveIsTyped) {
    const Case cases[] = {
        // US layout, Shift-1 types '!': the PC key, as it is.
        {"\x1b[57441u\x1b[49;2;33u\x1b[49;2:3u", "+LShift lock:- +1 -1"},
        // A German layout's Shift-7 types '/': typed as '/' with Shift let
        // go around it; its release is no event.
        {"\x1b[57441u\x1b[55;2;47u\x1b[55;2:3u", "+LShift lock:- -LShift +/ -/ +LShift"},
        // Caps Lock on and Shift: the small letter, as the PC gives too.
        {"\x1b[57441;65u\x1b[97;66;97u", "+LShift lock:C +a"},
        // Caps Lock and a layout's capital: typed with Caps Lock in mind.
        {"\x1b[233;65;201u", "lock:C c90"},
        // Shift-Space stays Shift-Space.
        {"\x1b[57441u\x1b[32;2;32u", "+LShift lock:- +Space"},
        // Text of two characters (a dead key's result and a letter).
        {"\x1b[97;1;96:97u", "lock:- +` -` +a -a"},
    };
    expectEvents(cases, true);
}

TEST(KittyInput, PlainBytesStillGoThroughTheLatch) {
    Pipeline p(true);
    EXPECT_EQ(p.feed("A"), "+LShift +a -a");
    EXPECT_EQ(p.feed("\x1b[98u"), "-LShift lock:- +b");
}

}  // namespace
}  // namespace terminal
