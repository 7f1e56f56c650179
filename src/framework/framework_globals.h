// The data-entry framework's own globals: the switches and counters the
// form, file, report and date procedures share with the screens that use
// them.  A field of the program's globals (shell::ProgramGlobals), laid
// out and given its initial values by the program image.
#pragma once

#include "binding/views.h"

namespace framework {

struct FrameworkGlobals : bind::Group<FrameworkGlobals> {
    using Group::Group;
    // Data files are opened shared; after another program ran, the
    // program's files are opened again.
    bind::Byte SHAREFILES{this, 1};
    // OPEN1FILE creates a file that does not exist (and clears this).
    bind::Byte CREATEMISSING{this};
    // Page and line of a running report, shown by REPORTPAUSE.
    bind::Short REPORTPAGE{this};
    bind::Short REPORTLINE{this};
    // The word the pseudo-command "_WORKTAG.COM" hands over.
    bind::Str<16> WORKTAGWORD{this};
    // Offset between day numbers and 16-bit date variables.
    bind::Long DATEBASE{this, 65002};
    // The program-wide browse-table setting BUILDTABLE hands to its list.
    bind::Byte TABLEMODE{this, 1};
    // The error code of the last LOOKUP read.
    bind::Short LOOKUPERROR{this};
    // 1 while ACCEPT_TEST is inside the field loop.
    bind::Short INACCEPT{this};
    // The menu choice when the field loop started; -1 for none.
    bind::Short LASTCHOICE{this};
    // The form's request and result: 1 add, 2 change, 3 delete, 4 select
    // (set by the caller); 0 after OK, 255 after a cancel.
    bind::Short EXITSTATE{this};
};

}  // namespace framework
