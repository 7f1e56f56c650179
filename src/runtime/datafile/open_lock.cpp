// The open-mode lock of a data file; see open_lock.h.
#include "runtime/datafile/open_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "binding/error_codes.h"

namespace rt {

OpenLock& OpenLock::operator=(OpenLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

int OpenLock::acquire(const std::string& path, Mode mode) {
    release();
    const std::string lockPath = path + "-lock";
    // Close-on-exec: a program started from here must not inherit the lock.
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bind::err::AccessDenied;
    int rc;
    do {
        rc = ::flock(fd, (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return bind::err::AccessDenied;
    }
    fd_ = fd;
    return bind::err::Ok;
}

void OpenLock::release() {
    if (fd_ >= 0) ::close(fd_);   // closing drops the lock
    fd_ = -1;
}

}  // namespace rt
