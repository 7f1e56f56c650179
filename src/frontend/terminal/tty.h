// The controlling terminal, opened as /dev/tty so that redirected
// standard streams do no harm: raw mode, its size, whole writes, and the
// Linux console's shift state.
#pragma once

#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace terminal {

class Tty {
public:
    // Opens the terminal; a message saying why not when there is none.
    static std::variant<std::unique_ptr<Tty>, std::string> open(const char* path = "/dev/tty");
    ~Tty();
    Tty(const Tty&) = delete;
    Tty& operator=(const Tty&) = delete;

    int fd() const { return fd_; }
    // The modes the terminal had, and the raw modes it runs in: no echo,
    // no line editing, no signals from keys (Ctrl-C and Ctrl-Z are keys
    // for the PC), no flow control, no output processing.
    const termios& original() const { return original_; }
    const termios& raw() const { return raw_; }

    struct Size {
        int cols = 0;
        int rows = 0;   // 0 x 0: the terminal does not say
    };
    Size size() const;

    // Writes all of `bytes`, resuming after signals and partial writes;
    // false when the terminal has gone.
    bool write(std::string_view bytes) const;
    // Reads what is there (after poll said so): bytes read, 0 at hang-up,
    // -1 when interrupted or nothing was there.
    long read(char* buf, size_t size) const;

    // The Linux console's modifier keys (modkey bits) through TIOCLINUX;
    // no value on any other terminal.
    std::optional<uint8_t> linuxShiftState() const;

private:
    Tty(int fd, const termios& original);
    int fd_;
    termios original_;
    termios raw_;
};

}  // namespace terminal
