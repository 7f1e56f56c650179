// The private pieces of search and replace: the routines it calls through
// the table, and the own variables of its two boxes, which hold their
// mouse zones (the mouse library keeps a hot list's address while the
// list is current, so a list lives in the PC's memory, not on the stack).
#pragma once

#include "binding/routine.h"
#include "binding/views.h"
#include "editor/editor.h"

namespace editor {

struct Editor::SearchCalls {
    explicit SearchCalls(bind::Binder& b) : dialog(b, "QVES3"), question(b, "QVES2"), bullet(b, "BULLET") {}
    bind::Routine dialog, question, bullet;
};

// The search dialog's zones: 6-byte records (row, column, kind, class,
// height, width), relative to the dialog.  Each check toggle is its field's
// cell (class 60h) followed by its label (class 1), whose first three cells
// take the check indicator; the buttons type their names' keys.
inline constexpr char kSearchHotList[] =
    "\x03\x12\x01\x00\x01\x19"    // field 1: the search text
    "\x04\x12\x02\x00\x01\x19"    // field 2: the replacement
    "\x05\x0F\x03\x60\x01\x01"    // field 3: Case sensitive, its cell
    "\x05\x0E\x03\x01\x01\x12"    //          and its label
    "\x06\x0F\x04\x60\x01\x01"    // field 4: Search backward, its cell
    "\x06\x0E\x04\x01\x01\x13"    //          and its label
    "\x09\x08\x60\x00\x02\x08"    // Help
    "\x09\x15\x60\x00\x02\x08"    // Ok
    "\x09\x22\x60\x00\x02\x08";   // Cancel
// The question box's Yes and No buttons.
inline constexpr char kReplaceHotList[] =
    "\x05\x07\x60\x00\x02\x07"    // Yes
    "\x05\x14\x60\x00\x02\x08";   // No

struct SearchDialogVars : bind::Group<SearchDialogVars> {
    using Group::Group;
    bind::Str<sizeof kSearchHotList - 1> HOTLIST{this, kSearchHotList};
};

struct ReplaceQuestionVars : bind::Group<ReplaceQuestionVars> {
    using Group::Group;
    bind::Str<sizeof kReplaceHotList - 1> HOTLIST{this, kReplaceHotList};
};

}  // namespace editor
