// The program's global variables: the groups of every part of the
// program, in the order they lie in the global data, each declared by
// the part that owns it.  A part adds its group here as a field; the
// program image lays them out and writes their initial values.
#pragma once

#include "binding/views.h"
#include "framework/framework_globals.h"
#include "mouse/mouse_group.h"
#include "winclip/register_block.h"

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
    // The register block WINT issues software interrupts with.
    winclip::RegisterBlock REGS{this};
    // The data-entry framework's switches and counters (EXITSTATE last).
    framework::FrameworkGlobals FRAMEWORK{this};
};

}  // namespace shell
