// A DOS file copied byte for byte through INT 21h (open, create, read,
// write, commit, close), so the program's DOS hooks see every call and the
// DOS layer decides where both names lead.  Used where a file must be kept
// exactly: a backup of a file about to be replaced, and the copy through a
// link that cannot be renamed over.
#pragma once

#include <string_view>

#include "platform/core/machine.h"

namespace bind {
class Binder;
}

namespace rt {

// Copies `from` to `to` (created anew; with `newFile`, as a file that must
// not exist yet, which DOS makes readable by its owner only) and flushes
// it to the disk; the runtime's error code (0: done), also left in the
// error state.  A copy that fails part way leaves `to` as far as it got.
int copyFileBytes(vpc::Machine& machine, bind::Binder& errors, std::string_view from, std::string_view to,
                  bool newFile = false);

}  // namespace rt
