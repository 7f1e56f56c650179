// The controlling terminal; see tty.h.
#include "frontend/terminal/tty.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#if defined(__linux__)
#include <linux/tiocl.h>
#endif

#include "frontend/common/modifier_latch.h"

namespace terminal {

// Opens a terminal device, refuses a file that has no terminal modes, and keeps the modes it found
// for the destructor to put back. The raw modes are worked out in the constructor but not applied
// there. Reads, writes, the size and the console's shift state all go through the one descriptor,
// which the object owns and closes.
std::variant<std::unique_ptr<Tty>, std::string> Tty::open(const char* path) {
    int fd = ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::string("cannot open the terminal ") + path + ": " + std::strerror(errno);
    termios original{};
    if (tcgetattr(fd, &original) != 0) {
        std::string message = std::string(path) + " is not a terminal: " + std::strerror(errno);
        ::close(fd);
        return message;
    }
    return std::unique_ptr<Tty>(new Tty(fd, original));
}

Tty::Tty(int fd, const termios& original) : fd_(fd), original_(original), raw_(original) {
    cfmakeraw(&raw_);
    // With these two values a blocking read waits without a time limit and returns once at least
    // one byte is there.
    raw_.c_cc[VMIN] = 1;
    raw_.c_cc[VTIME] = 0;
}

Tty::~Tty() {
    // Draining lets output already written go out before the modes change, and the descriptor must
    // still be open for it.
    tcsetattr(fd_, TCSADRAIN, &original_);
    ::close(fd_);
}

Tty::Size Tty::size() const {
    winsize ws{};
    if (ioctl(fd_, TIOCGWINSZ, &ws) != 0) return {};
    return {ws.ws_col, ws.ws_row};
}

bool Tty::write(std::string_view bytes) const {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            // Nothing was written, so the same bytes are tried again.
            if (errno == EINTR || errno == EAGAIN) continue;
            return false;
        }
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

long Tty::read(char* buf, size_t size) const {
    ssize_t n = ::read(fd_, buf, size);
    // Errors other than these two read as a hang-up.
    if (n < 0) return (errno == EINTR || errno == EAGAIN) ? -1 : 0;
    return long(n);
}

std::optional<uint8_t> Tty::linuxShiftState() const {
#if defined(__linux__)
    // Subcode 6 answers in the same byte: the kernel's shift state, one
    // bit per modifier (KG_SHIFT 0, KG_ALTGR 1, KG_CTRL 2, KG_ALT 3,
    // KG_SHIFTL 4, KG_SHIFTR 5, KG_CTRLL 6, KG_CTRLR 7).
    char arg = TIOCL_GETSHIFTSTATE;
    if (ioctl(fd_, TIOCLINUX, &arg) != 0) return std::nullopt;
    const uint8_t s = uint8_t(arg);
    using namespace frontend::modkey;
    uint8_t keys = 0;
    if (s & 0x10) keys |= LShift;
    if (s & 0x20) keys |= RShift;
    // The plain bit counts only when neither side's bit is set: 0x21 gives RShift alone, 0x01
    // gives LShift.
    if ((s & 0x01) && !(keys & AnyShift)) keys |= LShift;
    if (s & 0x40) keys |= LCtrl;
    if (s & 0x80) keys |= RCtrl;
    if ((s & 0x04) && !(keys & AnyCtrl)) keys |= LCtrl;
    if (s & 0x08) keys |= LAlt;
    if (s & 0x02) keys |= RAlt;
    return keys;
#else
    return std::nullopt;
#endif
}

}  // namespace terminal
