// Reading a script from its file: the whole text, or why it cannot be
// read.  Anything that reads as a stream of bytes will do (a regular file,
// a pipe such as the shell's <(...), /dev/stdin); a directory, a read
// fault or a text past kMaxScriptBytes is refused with the reason, so a
// run never starts on a script that was not read whole.
#pragma once

#include <cstddef>
#include <string>

namespace headless {

// Far above any script a person or a test writes; it keeps /dev/zero or a
// wrong file name from filling the memory.
inline constexpr size_t kMaxScriptBytes = 16u << 20;

struct ScriptFile {
    std::string text;
    std::string error;   // empty: `text` is the whole file; else the reason ("Is a directory")
};

ScriptFile readScriptFile(const std::string& path);

}  // namespace headless
