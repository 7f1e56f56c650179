// The host file `editdem FILE` edits, found before the PC starts: where it
// really lies (a symbolic link's target, so saving replaces the target and
// the link stays), and a clear sentence when it cannot be edited.
//
// The file's folder becomes the PC's drive D (MountTable::mountFile), so
// the editor reaches the file, and writes its temporary beside it, through
// DOS as it reaches any file.
#pragma once

#include <string>
#include <variant>

namespace app {

struct EditTarget {
    std::string folder;   // absolute, existing, links resolved
    std::string name;     // the entry in it (may not exist yet)
};

// `file` as the user typed it, relative to `cwd`; the target, or why not
// (a sentence without "editdem: ").
std::variant<EditTarget, std::string> editTargetFor(const std::string& file, const std::string& cwd);

}  // namespace app
