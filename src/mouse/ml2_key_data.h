// The library's state for the keyboard hook: the pending mapped key, the
// first-key and navigation flags, help mode with its pointer delay, its
// search step counter and the clicked cell, and the macro being played.
#pragma once

#include "binding/views.h"

namespace mouse {

struct KeyData : bind::Group<KeyData> {
    using Group::Group;
    bind::Short PENDING{this};         // the word the next read returns, 0 none
    bind::Byte PENDINGGENERATED{this}; // it came from the library: not recorded
    bind::Byte HEADGENERATED{this};    // the word moved into the BIOS buffer was the library's
    bind::Byte NAVIGATION{this};
    bind::Byte HELPMODE{this};
    bind::Short HELPDELAY{this, -1};   // ticks until the pointer shows again
    bind::Short SEARCHSTEP{this, -1};  // the search step counter, -1: no search running
    bind::Short CELLROW{this};         // the clicked cell of the search
    bind::Short CELLCOL{this};
    bind::Byte CELLATTR{this};
    bind::Long MACROSIZE{this};
    bind::Long MACROPLAYED{this};
};

}  // namespace mouse
