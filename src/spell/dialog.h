// The spell check QVESPELL: the procedure the memo editor calls with its
// line array (Ctrl-Z, and Spell Check on its Tools menu).  It finds the
// dictionary, starts the engine (QVSPELL.BIN), walks every word from the
// editor's current line to its last, and opens the "Spelling" dialog for
// each word that neither the engine nor the user word list "QVDICT.DAT"
// accepts.  Replacements go into the lines through the editor's paragraph
// formatter QVEFORMAT, and the page is redrawn through QVESPAGE.
//
//   dialog.cpp            the procedure: start, walk, check, stop
//   dialog_screen.cpp     the dialog window and its hot list, as data
//   dialog_ask.cpp        the dialog's loop: its fields, buttons and keys
//   dialog_word_list.cpp  the user word list: look-ups, adds, the purge
//   dialog_words.h        the plain steps (dictionary names, the word
//                         walk, the replacement's work line)
//
// The engine runs from its start to the check's end only: every way out
// of the check stops it, and the program's exit procedure stops it too
// when the program ends inside a check (the stop box, the quit key).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "binding/code.h"
#include "editor/editor.h"
#include "editor/editor_globals.h"
#include "framework/framework_globals.h"
#include "mouse/mouse_group.h"
#include "runtime/program_host.h"
#include "spell/spell_globals.h"

namespace spell {

// The globals the spell check works on: its own, the editor's (its state,
// the result flag, the work line and the user word record), the mouse
// control group, and the framework's switches (CREATEMISSING).
struct DialogGlobals {
    SpellGlobals spell;
    editor::EditorGlobals ed;
    mouse::MouseGroup mouse;
    framework::FrameworkGlobals framework;
};
using DialogGlobalsSource = std::function<DialogGlobals()>;

struct DialogSettings {
    // The program's own folder (a DOS path ending in a backslash): the
    // dictionary is looked for there after the current directory and its
    // parents, and the user word list lives there.  Empty: the current
    // directory for both.
    std::string programFolder;
};

// Registers QVESPELL.  `globals` is asked only once the image is built;
// the editor's status window shows the check's progress.
void registerDialog(bind::Code& code, rt::ProgramHost& host, std::shared_ptr<editor::Editor> editor,
                    DialogGlobalsSource globals, DialogSettings settings);

}  // namespace spell
