// The undo snapshot: a temporary DOS file that holds the memo's used lines
// exactly as they were when the editor started (line count x line width
// bytes, no header).  It is created exclusively under the name "QVE" +
// four digits + ".TMP" in the folder the caller names (the current
// directory when none), stays open while the
// editor runs, and is deleted on every way out.
//
// Everything goes through INT 21h, so DOS and its hooks see every step.
// Restoring reads the whole snapshot into scratch memory first and
// replaces the lines only after a complete read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/machine.h"

namespace editor {

enum class SnapshotError { None, Create, Write, Restore };

struct Snapshot {
    uint16_t handle = 0;   // 0: none
    std::string name;
};

// Creates the snapshot of `bytes` bytes from linear address `from`;
// `seed` picks the first number tried; `folder` is blank or ends in a
// backslash.  On Write the file is already closed and deleted again.
SnapshotError createSnapshot(vpc::Machine& m, uint32_t from, uint32_t bytes, uint32_t seed, Snapshot& out,
                             std::string_view folder = {});
// Reads the snapshot back over `capacity` bytes at `to` (the rest blank);
// `bytesRead` is what it held.  The lines stay untouched on an error.
SnapshotError restoreSnapshot(vpc::Machine& m, const Snapshot& s, uint32_t to, uint32_t capacity, uint32_t& bytesRead);
// Closes and deletes it; the handle becomes 0.
void removeSnapshot(vpc::Machine& m, Snapshot& s);

}  // namespace editor
