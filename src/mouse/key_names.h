// The key-name table KEYNAMES (the program's, handed to MOUSERESET): 32
// records of a 7-character upper-case name and a keystroke word, and the
// look-up every part of the library shares (KEYSTUFF2, EXEC, the keyboard
// hook's function keys, button clicks and help-window clicks).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "binding/arrays.h"
#include "binding/views.h"
#include "platform/core/memory.h"

namespace mouse {

inline constexpr std::string_view kKeyNameTexts[] = {
    "ADD",  "CHANGE", "DELETE", "COPY", "OK",  "YES",    "ACCEPT", "SELECT", "VIEW",   "CANCEL", "NO",
    "EXIT", "DONE",   "QUIT",   "HELP", "F1",  "F2",     "F3",     "F4",     "LOOKUP", "CTRL_F1", "ESC",
    "SKIP", "PGUP",   "PGDN",   "TAG",  "TAG_ALL", "UNTAG", "F1_KEY", "F2_KEY", "F3_KEY", "F4_KEY"};
inline constexpr int kKeyNameWords[] = {
    0x0009, 0x000A, 0x000B, 0x372A, 0x1C0A, 0x1C0A, 0x1C0A, 0x1C0D, 0x1C0D, 0x0004, 0x0004,
    0x0004, 0x0004, 0x0006, 0x3B00, 0x3B00, 0x0118, 0x0004, 0x0005, 0x0005, 0x5E00, 0x011B,
    0x011B, 0x4900, 0x5100, 0x1414, 0x1E01, 0x1615, 0x3B00, 0x0118, 0x0004, 0x0005};

struct KeyName : bind::Group<KeyName, 9> {
    using Group::Group;
    bind::Str<7> NAME{this, kKeyNameTexts};
    bind::Short WORD{this, kKeyNameWords};
};

struct KeyNames : bind::Group<KeyNames, 288> {
    using Group::Group;
    bind::Array<KeyName, 32> ENTRY{this};
};
static_assert(bind::kLayout<KeyNames>.size == 288);

// A key-name table as the library keeps it: where it lies and how long
// its argument was (records of 9 bytes up to that length).
struct KeyNameTable {
    uint32_t address = 0;
    uint16_t length = 0;
};

// The word the first 20 characters of `text` name: leading blanks
// skipped, then up to 8 characters (a-z upper-cased) up to ".", blank,
// "=" or "-"; a word of 8 characters without a stop, or none at all, is
// not found; otherwise the first record whose name begins with it wins.
std::optional<uint16_t> lookupKeyName(const vpc::Memory& m, KeyNameTable table, std::string_view text);

}  // namespace mouse
