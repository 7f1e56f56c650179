// The editor's dialogs with the mouse and with check toggles: what a
// dialog declares to Editor::runDialog (dialog.cpp).
//
// A dialog is a screen whose last field is its button menu ("Help",
// "Ok", "Cancel" in that order).  Its mouse zones (a string in the PC's
// memory, 6-byte records relative to the dialog) name fields: a zone's
// kind is the field number, and for the button menu its class is the
// item.  A click on a zone, or Alt with the zone's hot letter, enters the
// field, chooses the button or switches the toggle.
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
