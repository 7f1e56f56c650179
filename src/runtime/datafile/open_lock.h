// Whether a data file is open shared or exclusively, among processes, and
// whether an opening is the only one.
//
// The database's own locks last only for one transaction, so the open
// mode is kept by a lock on a companion file next to the data file (its
// name with "-lock" appended): shared opens hold a shared lock, an
// exclusive open the only lock.  The kernel drops the lock when its
// holder ends, however it ends, so a killed program never leaves a file
// locked.  The companion file is never deleted (deleting it would let two
// programs lock two different files of one name).
//
// Every opening also holds a second lock on the companion file's first
// byte (an open-file-description lock, which the kernel keeps apart from
// the mode lock): shared while the file is open.  An opening that finds
// no other one there (alone) holds it alone while it looks at the file,
// so nobody opens it meanwhile, then shares it again.
#pragma once

#include <functional>
#include <string>

namespace rt {

class OpenLock {
public:
    enum class Mode { Shared, Exclusive };

    OpenLock() = default;
    ~OpenLock() { release(); }
    OpenLock(OpenLock&& other) noexcept : fd_(other.fd_), present_(other.present_) { other.fd_ = -1; }
    OpenLock& operator=(OpenLock&& other) noexcept;
    OpenLock(const OpenLock&) = delete;
    OpenLock& operator=(const OpenLock&) = delete;

    // Takes the lock for the data file at `path` without waiting.  Returns
    // the runtime's error code: 0, or AccessDenied when another program
    // holds a lock that conflicts (or the lock file cannot be made).
    int acquire(const std::string& path, Mode mode);
    // With the lock taken: joins the openings of the file.  While another
    // opening looks at the file alone, calls `keepWaiting` between tries
    // and gives up (AccessDenied) when it says so.
    int join(const std::function<bool()>& keepWaiting);
    // Whether no other opening has joined; if so this one holds the
    // second lock alone until share().
    bool alone();
    void share();
    void release();
    bool held() const { return fd_ >= 0; }

private:
    bool lockFirstByte(short type);

    int fd_ = -1;
    bool present_ = false;
};

}  // namespace rt
