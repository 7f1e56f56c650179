// The file functions of INT 21h: registers in, the handle table, the
// mount table and the find slots, registers out.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/core/machine.h"
#include "platform/dos/dos.h"

namespace vpc {

namespace {

constexpr uint8_t kAccessMask = 0x07;   // AL of 3Dh; the sharing bits above are ignored
constexpr uint16_t kCurrentDirOk = 0x0100;

namespace ioctl_fn {
inline constexpr uint8_t kGetDeviceInfo = 0x00;
}

namespace attr_fn {
inline constexpr uint8_t kGet = 0x00;
inline constexpr uint8_t kSet = 0x01;
}

// The bytes of a CX-byte buffer at DS:DX that lie in its segment.  A
// 16-bit offset goes no further, so a transfer stops at the segment's
// end and its count comes back short: nothing past the segment is read
// or written over, and no byte taken from a file is lost.
uint16_t bytesInSegment(const Regs& r) { return uint16_t(std::min<uint32_t>(r.cx, 0x10000u - r.dx)); }

}  // namespace

void Dos::open(Regs& r) {
    uint8_t mode = r.al() & kAccessMask;
    if (mode > uint8_t(dos::Access::ReadWrite)) return dos::fail(r, DosError::InvalidAccessCode);
    DosResult<std::string> name = pathArgument(r.ds, r.dx);
    if (!name.ok()) return dos::fail(r, name.error());
    DosResult<dos::HostName> where = names_.resolve(*name);
    if (!where.ok()) return dos::fail(r, where.error());

    DosResult<std::shared_ptr<dos::OpenFile>> file = DosError::FileNotFound;
    if (where->device != dos::DeviceName::None) {
        file = openDevice(where->device);
    } else if (where->isDirectory) {
        file = DosError::AccessDenied;
    } else if (where->exists) {
        file = dos::openHostFile(where->path, dos::Access(mode));
    }
    if (!file.ok()) return dos::fail(r, file.error());
    DosResult<uint16_t> h = handles_.add(std::move(file.value()));
    if (!h.ok()) return dos::fail(r, h.error());
    r.ax = *h;
    dos::succeed(r);
}

void Dos::create(Regs& r, dos::CreateMode mode) {
    if (r.cx & (dos::attr::kVolume | dos::attr::kDirectory)) return dos::fail(r, DosError::AccessDenied);
    DosResult<std::string> name = pathArgument(r.ds, r.dx);
    if (!name.ok()) return dos::fail(r, name.error());
    DosResult<dos::HostName> where = names_.resolve(*name);
    if (!where.ok()) return dos::fail(r, where.error());

    DosResult<std::shared_ptr<dos::OpenFile>> file = DosError::AccessDenied;
    if (where->device != dos::DeviceName::None) {
        file = openDevice(where->device);
    } else if (where->isDirectory) {
        file = DosError::AccessDenied;
    } else {
        file = dos::createHostFile(where->path, mode, (r.cx & dos::attr::kReadOnly) != 0);
    }
    if (!file.ok()) return dos::fail(r, file.error());
    DosResult<uint16_t> h = handles_.add(std::move(file.value()));
    if (!h.ok()) return dos::fail(r, h.error());
    r.ax = *h;
    dos::succeed(r);
}

void Dos::close(Regs& r) {
    DosError e = handles_.close(r.bx);
    if (e != DosError::None) return dos::fail(r, e);
    dos::succeed(r);
}

void Dos::read(Regs& r) {
    dos::OpenFile* f = handles_.get(r.bx);
    if (!f) return dos::fail(r, DosError::InvalidHandle);
    const uint16_t count = bytesInSegment(r);
    std::vector<uint8_t> buf(count);
    DosResult<uint16_t> n = f->read(buf.data(), count);
    if (!n.ok()) return dos::fail(r, n.error());
    machine_.memory().write(FarPtr(r.ds, r.dx).linear(), buf.data(), *n);
    r.ax = *n;
    dos::succeed(r);
}

void Dos::write(Regs& r) {
    dos::OpenFile* f = handles_.get(r.bx);
    if (!f) return dos::fail(r, DosError::InvalidHandle);
    if (r.cx == 0) {
        DosError e = f->truncate();
        if (e != DosError::None) return dos::fail(r, e);
        r.ax = 0;
        return dos::succeed(r);
    }
    const uint16_t count = bytesInSegment(r);
    std::vector<uint8_t> buf(count);
    machine_.memory().read(FarPtr(r.ds, r.dx).linear(), buf.data(), buf.size());
    DosResult<uint16_t> n = f->write(buf.data(), count);
    if (!n.ok()) return dos::fail(r, n.error());
    r.ax = *n;
    dos::succeed(r);
}

void Dos::remove(Regs& r) {
    DosResult<std::string> name = pathArgument(r.ds, r.dx);
    if (!name.ok()) return dos::fail(r, name.error());
    DosResult<dos::HostName> where = names_.resolve(*name);
    if (!where.ok()) return dos::fail(r, where.error());
    if (where->device != dos::DeviceName::None || where->isDirectory) return dos::fail(r, DosError::AccessDenied);
    if (!where->exists) return dos::fail(r, DosError::FileNotFound);
    // DOS keeps a read-only file; a link itself is just removed.
    struct stat st{};
    if (::lstat(where->path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode) && dos::isReadOnly(where->path))
        return dos::fail(r, DosError::AccessDenied);
    if (::unlink(where->path.c_str()) != 0) return dos::fail(r, dos::dosErrorFromErrno(errno));
    dos::succeed(r);
}

// Renames the file DS:DX names to the name ES:DI gives.  A regular file
// of the new name is replaced, in one step on the host (a program writes
// a temporary beside a file and renames it over the file, so that a
// crash never leaves the file half written), and the new file takes the
// replaced one's permissions (and its owner, where the host allows), so
// saving a file this way changes only its text.  A link of the new name
// to a regular file stays: its target is replaced instead (refused as
// "not same device" when that lies on another file system, so the
// program can copy through the link).  A read-only file, a directory, a
// device or any other link of the new name is kept and the rename
// refused.  Once renamed, the directory is flushed, so the new name
// survives a crash as well.
void Dos::rename(Regs& r) {
    DosResult<std::string> fromName = pathArgument(r.ds, r.dx);
    if (!fromName.ok()) return dos::fail(r, fromName.error());
    DosResult<std::string> toName = pathArgument(r.es, r.di);
    if (!toName.ok()) return dos::fail(r, toName.error());
    DosResult<dos::HostName> from = names_.resolve(*fromName);
    if (!from.ok()) return dos::fail(r, from.error());
    DosResult<dos::HostName> to = names_.resolve(*toName);
    if (!to.ok()) return dos::fail(r, to.error());
    if (from->device != dos::DeviceName::None || to->device != dos::DeviceName::None) return dos::fail(r, DosError::AccessDenied);
    if (!from->exists) return dos::fail(r, DosError::FileNotFound);
    struct stat st{};
    if (::lstat(from->path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return dos::fail(r, DosError::AccessDenied);
    std::string target = to->path;
    if (to->exists) {
        if (::lstat(target.c_str(), &st) != 0) return dos::fail(r, DosError::AccessDenied);
        if (S_ISLNK(st.st_mode)) {
            std::error_code ec;
            const std::filesystem::path resolved = std::filesystem::canonical(target, ec);
            if (ec || ::stat(resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                return dos::fail(r, DosError::AccessDenied);
            target = resolved.string();
        } else if (!S_ISREG(st.st_mode)) {
            return dos::fail(r, DosError::AccessDenied);
        }
        if (dos::isReadOnly(target)) return dos::fail(r, DosError::AccessDenied);
        // The permissions first: should that fail, the old file stays.
        if (::chmod(from->path.c_str(), st.st_mode & 07777) != 0) return dos::fail(r, DosError::AccessDenied);
        if (::lchown(from->path.c_str(), st.st_uid, st.st_gid) != 0) {
            // Only the owner's own groups may be given: the file stays the
            // user's, as a file the user writes anew does.
        }
    }
    if (::rename(from->path.c_str(), target.c_str()) != 0)
        return dos::fail(r, errno == EXDEV ? DosError::NotSameDevice : dos::dosErrorFromErrno(errno));
    const std::string dir = std::filesystem::path(target).parent_path().string();
    const int dirFd = ::open(dir.empty() ? "/" : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    dos::succeed(r);
}

// Function 68h: the file's data goes to the disk now.
void Dos::commit(Regs& r) {
    dos::OpenFile* f = handles_.get(r.bx);
    if (!f) return dos::fail(r, DosError::InvalidHandle);
    DosError e = f->commit();
    if (e != DosError::None) return dos::fail(r, e);
    dos::succeed(r);
}

void Dos::seek(Regs& r) {
    if (r.al() > uint8_t(dos::SeekFrom::End)) return dos::fail(r, DosError::InvalidFunction);
    dos::OpenFile* f = handles_.get(r.bx);
    if (!f) return dos::fail(r, DosError::InvalidHandle);
    auto offset = int32_t((uint32_t(r.cx) << 16) | r.dx);
    DosResult<uint32_t> pos = f->seek(dos::SeekFrom(r.al()), offset);
    if (!pos.ok()) return dos::fail(r, pos.error());
    r.dx = uint16_t(*pos >> 16);
    r.ax = uint16_t(*pos);
    dos::succeed(r);
}

void Dos::attributes(Regs& r) {
    if (r.al() != attr_fn::kGet && r.al() != attr_fn::kSet) return dos::fail(r, DosError::InvalidFunction);
    DosResult<std::string> name = pathArgument(r.ds, r.dx);
    if (!name.ok()) return dos::fail(r, name.error());
    DosResult<dos::HostName> where = names_.resolve(*name);
    if (!where.ok()) return dos::fail(r, where.error());
    if (where->device != dos::DeviceName::None || !where->exists) return dos::fail(r, DosError::FileNotFound);
    DosResult<uint8_t> a = dos::hostAttributes(where->path);
    if (!a.ok()) return dos::fail(r, a.error());
    // Setting is accepted and changes nothing: host permissions stay the
    // user's to set.
    if (r.al() == attr_fn::kGet) r.cx = *a;
    dos::succeed(r);
}

void Dos::ioctl(Regs& r) {
    if (r.al() != ioctl_fn::kGetDeviceInfo) {
        char what[24];
        std::snprintf(what, sizeof what, "INT 21h AX=44%02Xh", r.al());
        return machine_.unhandled(r, what);
    }
    dos::OpenFile* f = handles_.get(r.bx);
    if (!f) return dos::fail(r, DosError::InvalidHandle);
    r.dx = f->deviceInfo();
    dos::succeed(r);
}

void Dos::duplicate(Regs& r) {
    DosResult<uint16_t> h = handles_.duplicate(r.bx);
    if (!h.ok()) return dos::fail(r, h.error());
    r.ax = *h;
    dos::succeed(r);
}

void Dos::changeDirectory(Regs& r) {
    DosResult<std::string> name = pathArgument(r.ds, r.dx);
    if (!name.ok()) return dos::fail(r, name.error());
    DosError e = names_.changeDirectory(*name);
    if (e != DosError::None) return dos::fail(r, e);
    dos::succeed(r);
}

void Dos::currentDirectory(Regs& r) {
    if (r.dl() != 0 && r.dl() != 3) return dos::fail(r, DosError::InvalidDrive);   // default or C:
    std::string dir = names_.currentDirectory();
    machine_.memory().write(FarPtr(r.ds, r.si).linear(), dir.c_str(), dir.size() + 1);
    r.ax = kCurrentDirOk;
    dos::succeed(r);
}

void Dos::findFirst(Regs& r) {
    DosResult<std::string> search = pathArgument(r.ds, r.dx);
    if (!search.ok()) return dos::fail(r, search.error());
    DosResult<dos::SearchPlace> place = names_.resolveSearch(*search);
    if (!place.ok()) return dos::fail(r, place.error());
    DosError e = search_.first(machine_.memory(), dta_, *place, r.cl());
    if (e != DosError::None) return dos::fail(r, e);
    dos::succeed(r);
}

void Dos::findNext(Regs& r) {
    DosError e = search_.next(machine_.memory(), dta_);
    if (e != DosError::None) return dos::fail(r, e);
    dos::succeed(r);
}

}  // namespace vpc
