// The extension module QVSPELL.BIN: the spell engine's three routines as
// the program calls them through the procedure table.
//
//   QVSPELLINIT(base path, ignored, suggestion string)  starts the engine;
//       the runtime's error code is 0, or 999 with the failure message as
//       its error text (through the service entry).  The suggestion
//       string is the caller's variable (SUGGESTIONS, 300 characters):
//       the engine keeps its address and writes it on every check.
//   QVSPELLWORD(word)  1 when the word (its full length) is in the
//       dictionary, else 0; the suggestion string is rewritten either way.
//   QVSPELLEXIT  stops the engine: its file, memory and expanded memory
//       go back.  Stopping an engine that does not run does nothing, so
//       every way out of a spell check, the program's exit included, may
//       call it.
#pragma once

#include "binding/code.h"

namespace spell {

inline constexpr const char* kModuleFile = "QVSPELL.BIN";

// Registers the module's routines and data layout.
void registerSpellModule(bind::Code& code);

}  // namespace spell
