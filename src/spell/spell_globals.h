// The spell check's global variables: a field of the program's globals
// (shell::ProgramGlobals), laid out and given its initial values by the
// program image.
#pragma once

#include "binding/arrays.h"
#include "binding/views.h"

namespace spell {

inline constexpr int kSuggestions = 12;
inline constexpr int kSuggestionChars = 25;
// The dialog's hot list: seven buttons, the replacement field and the
// twelve suggestions, 6 bytes each.
inline constexpr int kDialogZones = 7 + 1 + kSuggestions;

struct SpellGlobals : bind::Group<SpellGlobals> {
    using Group::Group;
    // Where the dictionary's main data file was found; blank until the
    // first spell check looks for it (the demo menu blanks it when it
    // starts), then kept from one check to the next.
    bind::Str<30> SPELLPATH{this};
    // The engine's suggestion string, which it keeps and writes on every
    // check: twelve slots of 25 characters.  300 characters are more than
    // a string holds, so it is a group seen as the twelve strings.
    bind::Bytes<kSuggestions * kSuggestionChars> SUGGESTIONS{this};
    bind::Array<bind::Str<kSuggestionChars>, kSuggestions> SUGGESTION{over(SUGGESTIONS)};
    // The word questioned, as the memo writes it (the dialog shows it).
    bind::Str<kSuggestionChars> SPELLWORD{this};
    // The dialog's hot list, written when the dialog is first used.
    bind::Str<kDialogZones * 6> SPELLHOT{this};
};

}  // namespace spell
