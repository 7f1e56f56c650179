// The shell's global variables: the start-up and idle state, the demo data
// file's record buffer and memo, and the hot lists of the shell's screens.
// A field of the program's globals (program_globals.h).
#pragma once

#include "binding/arrays.h"
#include "binding/views.h"
#include "shell/demo_file.h"

namespace shell {

// The character codes handed to the floating pointer's start routine:
// the arrow's six cells, then the halves of the check-box "set" and
// "clear" and the radio "on" and "off" glyphs, then the arrow flag.
inline constexpr char kZulGlyphs[] = "\xCF\xD0\xE1\xCE\xD8\xE2\xD5\xE4\xD3\xE5\xD1\xE6\xC6\xE7\x01";

// Hot lists: 6-byte zone records (row, column, kind, class, height, width).
// The demo menu's five button words and its two menu items.
inline constexpr char kMainHotList[] =
    "\x17\x0A\x60\x00\x02\x08"    // Quit
    "\x17\x17\x60\x00\x02\x09"    // Windows
    "\x17\x25\x60\x00\x02\x09"    // Support
    "\x17\x33\x60\x00\x02\x0A"    // Products
    "\x17\x41\x60\x00\x02\x08"    // Help
    "\x14\x08\x03\x01\x01\x1C"    // menu item 1
    "\x14\x2E\x03\x02\x01\x1A";   // menu item 2
// The information screen's Exit and Help words and its memo area.
inline constexpr char kAboutHotList[] =
    "\x01\x45\x63\x00\x01\x04"    // Exit
    "\x01\x4B\x63\x00\x01\x04"    // Help
    "\x03\x03\x02\x00\x16\x4C";   // the memo area, 22 x 76
// The pointer test's Ok button.
inline constexpr char kPointerTestHotList[] = "\x15\x23\x60\x00\x02\x08";

inline constexpr int kZoneBytes = 6;
inline constexpr int kMainZones = 7;

struct ShellGlobals : bind::Group<ShellGlobals> {
    using Group::Group;
    // Where the program runs, found at start-up.
    bind::Short INWINDOWS{this};
    bind::Short INOS2{this};
    bind::Short INDESQVIEW{this};
    // The floating pointer may start; TALLROWS once it has.
    bind::Byte ZULWANTED{this, 1};
    bind::Byte ZULTALL{this, 1};
    bind::Str<15> ZULGLYPHS{this, kZulGlyphs};
    // What the floating pointer's start answered (0: it is not on).
    bind::Long ZULSTARTED{this};
    // The smallest free conventional memory seen while idle.
    bind::Long MINMEMORY{this, 1048576};
    // One-second checks in a row with both Shift keys held.
    bind::Short SHIFTSECONDS{this};
    // The BIOS keyboard flag byte as last read, and where it lies.
    bind::Byte KBDFLAGS{this};
    bind::Short KBDFLAGS_ADDR{this, 1047};
    // The demo data file's record buffer and memo.
    DemoRecord DEMO{this};
    DemoMemo DEMOMEMO{this};
    // The demo menu's item under the bar (kept by the menu field).
    bind::Short MAINITEM{this, 1};
    // The screens' hot lists, and the demo menu's seen as zones x bytes.
    bind::Str<42> MAINHOT{this, kMainHotList};
    bind::Array<bind::Byte, 42> MAINZONES{over(MAINHOT)};
    bind::Str<18> ABOUTHOT{this, kAboutHotList};
    bind::Str<6> CKZULHOT{this, kPointerTestHotList};
    // The text file the command line asked to edit: its DOS name, and the
    // DOS memory block of its line array with the array's line count.
    bind::Str<80> EDITNAME{this};
    bind::Short EDITSEG{this};
    bind::Short EDITLINES{this};
};

}  // namespace shell
