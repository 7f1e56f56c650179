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
        present_ = other.present_;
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

bool OpenLock::lockFirstByte(short type) {
    struct flock fl{};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    int rc;
    do {
        rc = ::fcntl(fd_, F_OFD_SETLK, &fl);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

int OpenLock::join(const std::function<bool()>& keepWaiting) {
    if (fd_ < 0) return bind::err::AccessDenied;
    // A lock file opened for reading only cannot be locked alone, but it
    // can be shared.
    while (!lockFirstByte(F_RDLCK)) {
        if (errno != EAGAIN && errno != EACCES) return bind::err::AccessDenied;
        if (!keepWaiting()) return bind::err::AccessDenied;
    }
    present_ = true;
    return bind::err::Ok;
}

bool OpenLock::alone() {
    // Changing a lock this description holds is one step: when it cannot
    // be had, the shared lock stays as it was.
    return present_ && lockFirstByte(F_WRLCK);
}

void OpenLock::share() {
    if (present_) lockFirstByte(F_RDLCK);
}

void OpenLock::release() {
    if (fd_ >= 0) ::close(fd_);   // closing drops both locks
    fd_ = -1;
    present_ = false;
}

}  // namespace rt
