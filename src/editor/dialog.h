// The editor's dialogs with the mouse and with check toggles: what a
// dialog declares to Editor::runDialog (dialog.cpp).
//
// A dialog is a screen whose last field is its button menu ("Help",
// "Ok", "Cancel" in that order).  Its mouse zones (a string in the PC's
// memory, 6-byte records relative to the dialog) are the buttons, as
// button zones (kind 60h, with their shadow row): a click types the
// button's key, Ok Ctrl-Enter, Cancel the cancel key, Help F1; and the
// fields, whose zone's kind is the field number: a click enters the field
// or switches the toggle.  Alt with a zone's hot letter (the first letter
// of its text) does what a click on it does.
//
// A check toggle is a pause field (the cursor sits in its indicator) with
// a label after the indicator.  The indicator is the mouse library's
// check box (CHECKON or CHECKOFF of the mouse control group, three
// cells); Space or a click switches it.  Its state is a one-character
// string: blank off, "X" on.
#pragma once

#include "binding/views.h"

namespace editor {

struct DialogToggle {
    int field = 0;        // the toggle's pause field
    int row = 0, col = 0; // the indicator's first cell, relative to the dialog
    bind::StrRef state;
};

}  // namespace editor
