// The data-entry framework: the screen procedures every dialog, menu and
// list of the program is built from (forms and fields, menus and toggles,
// data files and program control, browse tables and record tagging).
//
// A program registers them with registerCode, handing over where its
// globals lie (bound only once the image is built, so they are asked for
// at call time) and what only the program knows: how the mouse library
// is restarted, which host programs QVRUN may start.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "binding/code.h"
#include "binding/views.h"
#include "framework/framework_globals.h"
#include "mouse/key_names.h"
#include "mouse/mouse_group.h"
#include "runtime/program_host.h"

namespace framework {

// The program's globals the framework reads and writes.  The optional
// ones belong to other parts of the program; without them the steps that
// use them are left out.
struct GlobalViews {
    mouse::MouseGroup mouse;
    FrameworkGlobals own;
    bind::StrRef formMsg;                      // FORMMSG: 30 characters
    std::optional<bind::Long> minMemory;       // MINMEMORY
    std::optional<bind::Byte> zulWanted;       // ZULWANTED
    std::optional<bind::StrRef> zulGlyphs;     // ZULGLYPHS
    // KEYNAMES, the table handed to MOUSERESET: a pseudo-command naming
    // one of its keys types that key.
    std::optional<mouse::KeyNames> keyNames;
    // The marked-row colour byte of the colour table's colour-display record.
    std::optional<bind::Byte> markedRowColour;
};

struct Context {
    rt::ProgramHost& host;
    // The globals; called only while the program runs.
    std::function<GlobalViews()> globals;
    // MOUSERESET with the program's own arguments (empty: not called).
    std::function<void()> mouseReset;
    // The host programs QVRUN may start: a command's name (upper case, as
    // the menus give it) and the fixed argument list it runs, never
    // through a shell.  A command not listed here is refused.
    std::map<std::string, std::vector<std::string>> programs;
};

// Registers every framework procedure (EDITD&01 ... EDITD&21).
void registerCode(bind::Code& code, Context context);

}  // namespace framework
