// Reading a script file; see script_file.h.
#include "frontend/headless/script_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace headless {

// Reads a script piece by piece until end of file and returns the text or an error, never a
// partial text.
ScriptFile readScriptFile(const std::string& path) {
    ScriptFile file;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        file.error = std::strerror(errno);
        return file;
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the read before any data came, so it is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            file.error = std::strerror(errno);   // a directory answers EISDIR here
            break;
        }
        if (n == 0) break;
        // Checked before the append, so the text never grows past the limit; exactly 16 MiB still
        // passes.
        if (file.text.size() + size_t(n) > kMaxScriptBytes) {
            file.error = "it is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB";
            break;
        }
        file.text.append(buf, size_t(n));
    }
    ::close(fd);
    // A failure may come after some pieces were already added.
    if (!file.error.empty()) file.text.clear();
    return file;
}

}  // namespace headless
