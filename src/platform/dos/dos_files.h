// Open files behind DOS handles, and the handle table.
//
// A handle names an open file: a host file or a device.  Duplicated
// handles (45h) share one open file and so one file position, as they
// share one system file table entry in DOS; the open file is finished
// (a printer job is sent, a host descriptor closed) when its last handle
// is closed.
//
// Host files keep a DOS file position of their own (32 bits, as DOS has)
// and read and write at it with pread/pwrite.  A seek never fails, as in
// DOS; reading past the end gives 0 bytes, and so does reading at the
// last position 32 bits can name (a host file larger than 4 GiB ends
// there for DOS; the position never wraps to the start).  A file holds at
// most kMaxFileSize bytes, the largest a DOS 5 disk takes; writing past
// it is treated as a full disk.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/dos/dos_errors.h"

namespace vpc::dos {

// IOCTL 00h device information word.
namespace device_info {
inline constexpr uint16_t kConsoleIn = 1u << 0;
inline constexpr uint16_t kConsoleOut = 1u << 1;
inline constexpr uint16_t kNulDevice = 1u << 2;
inline constexpr uint16_t kNotWritten = 1u << 6;   // files: not written since opened
inline constexpr uint16_t kIsDevice = 1u << 7;
inline constexpr uint16_t kDriveC = 2;             // files: drive number in bits 0-5
}  // namespace device_info

// Seek origins of function 42h (AL).
enum class SeekFrom : uint8_t { Start = 0, Current = 1, End = 2 };

// Access modes of function 3Dh (AL bits 0-2).
enum class Access : uint8_t { Read = 0, Write = 1, ReadWrite = 2 };

class OpenFile {
public:
    virtual ~OpenFile() = default;
    // Up to `count` bytes into `dst`; fewer at the end of the file.
    virtual DosResult<uint16_t> read(uint8_t* dst, uint16_t count) = 0;
    // Writes `count` bytes; a full disk gives a short count, not an error.
    virtual DosResult<uint16_t> write(const uint8_t* src, uint16_t count) = 0;
    // A write of 0 bytes: the file ends at the current position.
    virtual DosError truncate() { return DosError::None; }
    // Function 68h: what was written reaches the disk before this returns.
    virtual DosError commit() { return DosError::None; }
    // Devices have no position: every seek answers 0.
    virtual DosResult<uint32_t> seek(SeekFrom, int32_t) { return uint32_t(0); }
    virtual uint16_t deviceInfo() const = 0;
    // Sends what is collected on its way (the printer's job) and keeps
    // the file open: the machine is ending.
    virtual DosError flush() { return DosError::None; }
    // The last handle of this open file is being closed.
    virtual DosError finish() { return DosError::None; }
};

class HostFile : public OpenFile {
public:
    static constexpr uint32_t kMaxFileSize = 0x7FFFFFFF;
    static constexpr uint32_t kLastPosition = 0xFFFFFFFF;

    // Takes ownership of `fd`.
    HostFile(int fd, Access access) : fd_(fd), access_(access) {}
    ~HostFile() override;
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    DosResult<uint16_t> read(uint8_t* dst, uint16_t count) override;
    DosResult<uint16_t> write(const uint8_t* src, uint16_t count) override;
    DosError truncate() override;
    DosError commit() override;
    DosResult<uint32_t> seek(SeekFrom from, int32_t offset) override;
    uint16_t deviceInfo() const override;
    DosError finish() override;

private:
    int fd_;
    Access access_;
    uint32_t position_ = 0;
    bool written_ = false;
};

// Opens the existing host file at `path` (a regular file; directories and
// other kinds are refused with "access denied").
DosResult<std::shared_ptr<OpenFile>> openHostFile(const std::string& path, Access access);

enum class CreateMode {
    Truncate,   // 3Ch: an existing file is emptied
    New,        // 5Bh: an existing name fails with "file exists"
};
// Creates `path` for reading and writing.  `readOnly` gives the file no
// write permission (the DOS read-only attribute); the handle may still
// write.  An existing read-only file is not emptied: "access denied", as
// DOS answers.  Truncate makes a new file with the user's umask; New makes it
// readable by its owner only (programs keep temporary copies of the
// user's text this way).  Neither mode creates a file through a symbolic link: New never
// follows one, and Truncate follows a link only to a file that exists.
DosResult<std::shared_ptr<OpenFile>> createHostFile(const std::string& path, CreateMode mode, bool readOnly);

// True when the host file at `path` carries what DOS calls the read-only
// attribute: the user may not write it, or it has no write permission at
// all.  The second rule holds also for a user who may write anything
// (root), so a file marked read-only is kept as DOS keeps it.
bool isReadOnly(const std::string& path);

// The DOS error for a host errno of an open, create or delete.
DosError dosErrorFromErrno(int err);

class HandleTable {
public:
    // Handles per program, as in a DOS program's own handle table.
    static constexpr unsigned kHandles = 20;

    // The lowest free handle for `file`, or "too many open files".
    DosResult<uint16_t> add(std::shared_ptr<OpenFile> file);
    // Puts `file` at `handle` (the standard handles at start).
    void put(uint16_t handle, std::shared_ptr<OpenFile> file);
    // The open file of `handle`, or nullptr for a handle not open.
    OpenFile* get(uint16_t handle) const;
    // A second handle for the same open file.
    DosResult<uint16_t> duplicate(uint16_t handle);
    // Frees `handle`; finishing the open file when it was its last
    // handle, and returning what finishing said (a failed printer job).
    DosError close(uint16_t handle);
    // Flushes every open file (a file with several handles once).
    void flushAll();

private:
    std::array<std::shared_ptr<OpenFile>, kHandles> slots_;
};

}  // namespace vpc::dos
