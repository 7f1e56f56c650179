// Host files behind DOS handles and the handle table; see dos_files.h.
#include "platform/dos/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>

namespace vpc::dos {

namespace {

bool diskFull(int err) { return err == ENOSPC || err == EFBIG || err == EDQUOT; }

// Opened with O_NONBLOCK so that a FIFO or device cannot hang the machine
// in open(); only regular files are kept.
DosResult<std::shared_ptr<OpenFile>> keepRegular(int fd, Access access) {
    if (fd < 0) return dosErrorFromErrno(errno);
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return DosError::AccessDenied;
    }
    int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return std::shared_ptr<OpenFile>(std::make_shared<HostFile>(fd, access));
}

}  // namespace

bool isReadOnly(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return false;
    return ::access(path.c_str(), W_OK) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

DosError dosErrorFromErrno(int err) {
    switch (err) {
        case ENOENT: return DosError::FileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG: return DosError::PathNotFound;
        case EMFILE:
        case ENFILE: return DosError::TooManyOpenFiles;
        case EEXIST: return DosError::FileExists;
        default: return DosError::AccessDenied;   // EACCES, EPERM, EISDIR, EROFS, ELOOP ...
    }
}

HostFile::~HostFile() {
    if (fd_ >= 0) ::close(fd_);
}

DosResult<uint16_t> HostFile::read(uint8_t* dst, uint16_t count) {
    if (access_ == Access::Write) return DosError::AccessDenied;
    // The position never wraps: a host file larger than DOS can count
    // ends, for DOS, at the last position it can name.
    count = uint16_t(std::min<uint32_t>(count, kLastPosition - position_));
    uint16_t done = 0;
    while (done < count) {
        ssize_t n = ::pread(fd_, dst + done, count - done, off_t(position_) + done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (done > 0) break;
            return DosError::ReadFault;
        }
        if (n == 0) break;   // end of file
        done = uint16_t(done + n);
    }
    position_ += done;
    return done;
}

DosResult<uint16_t> HostFile::write(const uint8_t* src, uint16_t count) {
    if (access_ == Access::Read) return DosError::AccessDenied;
    uint32_t room = position_ >= kMaxFileSize ? 0 : kMaxFileSize - position_;
    uint16_t want = uint16_t(std::min<uint32_t>(count, room));
    uint16_t done = 0;
    while (done < want) {
        ssize_t n = ::pwrite(fd_, src + done, want - done, off_t(position_) + done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // A full disk is a short count, as DOS reports it; any other
            // failure is an error unless some bytes already went.
            if (diskFull(errno) || done > 0) break;
            return DosError::WriteFault;
        }
        if (n == 0) break;
        done = uint16_t(done + n);
    }
    if (done > 0) written_ = true;
    position_ += done;
    return done;
}

DosError HostFile::truncate() {
    if (access_ == Access::Read) return DosError::AccessDenied;
    if (position_ > kMaxFileSize || ::ftruncate(fd_, off_t(position_)) != 0) return DosError::WriteFault;
    written_ = true;
    return DosError::None;
}

DosError HostFile::commit() {
    if (access_ == Access::Read) return DosError::None;
    return ::fsync(fd_) == 0 ? DosError::None : DosError::WriteFault;
}

DosResult<uint32_t> HostFile::seek(SeekFrom from, int32_t offset) {
    // DOS positions are 32-bit and wrap; the arithmetic is done modulo 2^32.
    uint32_t base = 0;
    if (from == SeekFrom::Current) {
        base = position_;
    } else if (from == SeekFrom::End) {
        struct stat st{};
        if (::fstat(fd_, &st) != 0) return DosError::ReadFault;
        base = uint32_t(std::min<off_t>(st.st_size, 0xFFFFFFFF));
    }
    position_ = base + uint32_t(offset);
    return position_;
}

uint16_t HostFile::deviceInfo() const {
    return uint16_t(device_info::kDriveC | (written_ ? 0 : device_info::kNotWritten));
}

DosError HostFile::finish() {
    int fd = fd_;
    fd_ = -1;
    // A failing close after writing (a network file system's deferred
    // error) means the data may not have arrived.
    if (::close(fd) != 0 && written_ && errno != EINTR) return DosError::WriteFault;
    return DosError::None;
}

DosResult<std::shared_ptr<OpenFile>> openHostFile(const std::string& path, Access access) {
    int flags = access == Access::Read ? O_RDONLY : access == Access::Write ? O_WRONLY : O_RDWR;
    return keepRegular(::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK), access);
}

DosResult<std::shared_ptr<OpenFile>> createHostFile(const std::string& path, CreateMode mode, bool readOnly) {
    const mode_t perms = readOnly ? 0444 : 0666;
    const int base = O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (mode == CreateMode::New) {
        // Programs make their temporary files this way, and those hold
        // the user's text: nobody else may read them, whatever the umask.
        const mode_t ownerOnly = readOnly ? 0400 : 0600;
        int fd = ::open(path.c_str(), base | O_CREAT | O_EXCL | O_NOFOLLOW, ownerOnly);
        return keepRegular(fd, Access::ReadWrite);
    }
    if (isReadOnly(path)) return DosError::AccessDenied;
    struct stat st{};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // Through a link only to a file that is there: never create the
        // target of a dangling link.
        struct stat target{};
        if (::stat(path.c_str(), &target) != 0 || !S_ISREG(target.st_mode)) return DosError::AccessDenied;
        return keepRegular(::open(path.c_str(), base | O_TRUNC), Access::ReadWrite);
    }
    // O_NOFOLLOW: a link put there since the lstat is refused, not followed.
    int fd = ::open(path.c_str(), base | O_CREAT | O_TRUNC | O_NOFOLLOW, perms);
    return keepRegular(fd, Access::ReadWrite);
}

DosResult<uint16_t> HandleTable::add(std::shared_ptr<OpenFile> file) {
    for (unsigned h = 0; h < kHandles; ++h) {
        if (!slots_[h]) {
            slots_[h] = std::move(file);
            return uint16_t(h);
        }
    }
    return DosError::TooManyOpenFiles;
}

void HandleTable::put(uint16_t handle, std::shared_ptr<OpenFile> file) {
    if (handle < kHandles) slots_[handle] = std::move(file);
}

OpenFile* HandleTable::get(uint16_t handle) const {
    return handle < kHandles ? slots_[handle].get() : nullptr;
}

DosResult<uint16_t> HandleTable::duplicate(uint16_t handle) {
    if (!get(handle)) return DosError::InvalidHandle;
    return add(slots_[handle]);
}

DosError HandleTable::close(uint16_t handle) {
    if (!get(handle)) return DosError::InvalidHandle;
    std::shared_ptr<OpenFile> file = std::move(slots_[handle]);
    slots_[handle].reset();
    return file.use_count() == 1 ? file->finish() : DosError::None;
}

void HandleTable::flushAll() {
    std::set<OpenFile*> done;
    for (const auto& s : slots_)
        if (s && done.insert(s.get()).second) s->flush();
}

}  // namespace vpc::dos
