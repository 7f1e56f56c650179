// The program's global variables: the groups of every part of the
// program, in the order they lie in the global data, each declared by
// the part that owns it.  A part adds its group here as a field; the
// program image lays them out and writes their initial values.
#pragma once

#include "binding/views.h"
#include "editor/editor_globals.h"
#include "framework/framework_globals.h"
#include "mouse/colour_table.h"
#include "mouse/key_names.h"
#include "mouse/mouse_group.h"
#include "shell/program_data.h"
#include "shell/shell_globals.h"
#include "winclip/link_globals.h"
#include "spell/spell_globals.h"
#include "winclip/register_block.h"

namespace shell {

struct ProgramGlobals : bind::Group<ProgramGlobals> {
    using Group::Group;
    // The application's help file name; a procedure that switches to a
    // help file of its own sets this one back when it finishes.
    bind::Str<36> HELPFILE{this, kHelpFileName};
    // The message line of the current form.
    bind::Str<30> FORMMSG{this};
    // The mouse control group, shared with the mouse library.
    mouse::MouseGroup MOUSEGROUP{this};
    // The register block WINT issues software interrupts with.
    winclip::RegisterBlock REGS{this};
    // The data-entry framework's switches and counters (EXITSTATE last).
    framework::FrameworkGlobals FRAMEWORK{this};
    // The memo editor's state and settings; its first field, EDITRESULT,
    // follows EXITSTATE (the start-up hands the two to MOUSERESET as one
    // four-byte string).
    editor::EditorGlobals EDITOR{this};
    // The demo's start-up and idle state, its data file's record and memo,
    // and the hot lists of its screens.
    ShellGlobals SHELL{this};
    // The key names and the colour table handed to the mouse library.
    mouse::KeyNames KEYNAMES{this};
    mouse::ColourTable COLOURS{this};
    // The clipboard link's buffer handle, address and count.
    winclip::LinkGlobals WINCLIP{this};
    // The spell check's dictionary path and suggestion string.
    spell::SpellGlobals SPELL{this};
};

}  // namespace shell
