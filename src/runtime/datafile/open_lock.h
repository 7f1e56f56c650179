// Whether a data file is open shared or exclusively, among processes.
//
// The database's own locks last only for one transaction, so the open
// mode is kept by a lock on a companion file next to the data file (its
// name with "-lock" appended): shared opens hold a shared lock, an
// exclusive open the only lock.  The kernel drops the lock when its
// holder ends, however it ends, so a killed program never leaves a file
// locked.  The companion file is never deleted (deleting it would let two
// programs lock two different files of one name).
#pragma once

#include <string>

namespace rt {

class OpenLock {
public:
    enum class Mode { Shared, Exclusive };

    OpenLock() = default;
    ~OpenLock() { release(); }
    OpenLock(OpenLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    OpenLock& operator=(OpenLock&& other) noexcept;
    OpenLock(const OpenLock&) = delete;
    OpenLock& operator=(const OpenLock&) = delete;

    // Takes the lock for the data file at `path` without waiting.  Returns
    // the runtime's error code: 0, or AccessDenied when another program
    // holds a lock that conflicts (or the lock file cannot be made).
    int acquire(const std::string& path, Mode mode);
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace rt
