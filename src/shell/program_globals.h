// The program's global variables: the groups of every part of the
// program, in the order they lie in the global data, each declared by
// the part that owns it.  A part adds its group here as a field; the
// program image lays them out and writes their initial values.
#pragma once

#include "binding/views.h"
#include "editor/editor_globals.h"
#include "mouse/mouse_group.h"

namespace shell {

struct ProgramGlobals : bind::Group<ProgramGlobals> {
    using Group::Group;
    // The application's help file name; a procedure that switches to a
    // help file of its own sets this one back when it finishes.
    bind::Str<36> HELPFILE{this, "VELDEMO.HLP"};
    // The message line of the current form.
    bind::Str<30> FORMMSG{this};
    // The mouse control group, shared with the mouse library.
    mouse::MouseGroup MOUSEGROUP{this};
    // The memo editor's state and settings.
    editor::EditorGlobals EDITOR{this};
};

}  // namespace shell
