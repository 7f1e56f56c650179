// The clipboard link's global state: the expanded-memory buffer WINCLIP
// holds, where its next piece is written or read, and how much it holds.
// The editor's paste loop moves WCADDRESS back after each piece, so the
// next read starts right after the characters it used.
#pragma once

#include "binding/views.h"

namespace winclip {

struct LinkGlobals : bind::Group<LinkGlobals> {
    using Group::Group;
    bind::Long WCHANDLE{this};    // the buffer's expanded-memory handle; 0 = no buffer
    // A far address as segment * 65536 + offset (a number, as the segment
    // of the page frame does not fit a signed 32-bit word); 0 = none.
    bind::Real WCADDRESS{this};
    bind::Long WCCOUNT{this};     // bytes written into the buffer; -1 once reading reached the end
    // 1 after a get found no text because the host's clipboard cannot be
    // read at all (a terminal that can only be copied to): a paste then
    // sees only what was copied in this run.
    bind::Short WCUNREADABLE{this};
};

}  // namespace winclip
