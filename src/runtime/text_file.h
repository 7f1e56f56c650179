// DOS text files of the runtime: read line by line into a record, and
// appended to line by line.
//
// Every open, create, read, write, seek and close is a DOS call (INT 21h)
// of the virtual PC, with the name and the data in its memory, so that a
// program's DOS hooks see each of them (the mouse library watches opens
// and closes) and the DOS layer decides where a name leads: a host file,
// drive C or the printer device "PRN", which prints what was written to
// it when it is closed.
//
// Lines: CR LF or a lone LF ends a line (a CR not followed by LF is part
// of the line); in a code page 437 file Ctrl-Z (1Ah) ends the file (in a
// UTF-8 file it is a character like any other); a last line without a
// line end is still a line.  A line longer than the record continues as
// the following records (a line exactly as long as the record is one
// record).  Appending writes the text without its trailing blanks, then
// its line end (CR LF unless told otherwise); a line that cannot be
// written whole (a full disk) is cut off again, so the file holds whole
// lines only.
//
// The characters are code page 437 in the PC; on the host they are bytes
// of the encoding the PC's settings give (text_encoding.h).  A reader
// learns from readStats() what of the file the records could not keep as
// it was (characters the encoding cannot give, blanks at line ends, what
// followed a Ctrl-Z) and how its lines ended, so a program can write the
// file back as it was or say what would change.
//
// A read that fails is reported by next() (ReadFault), also to a reader
// that asks eof() first: eof() is true only after the failure has been
// reported, so a reader looping until the end both learns of it and ends.
//
// The file is read in blocks and the lines are cut on the host side.  A
// scratch block of DOS memory (the transfer buffer and the name) is held
// while the file is open and given back when it is closed.
//
// Every operation returns the runtime's error code (0: done) and leaves it
// with its text in the runtime's one error state (the binder's error code
// and message text), where the program and its modules read it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "binding/variable.h"
#include "platform/core/machine.h"
#include "runtime/text_encoding.h"

namespace bind {
class Binder;
}

namespace rt {

// The runtime's error code for DOS error `dosError` (AX after a carry
// return of INT 21h).
int errorFromDos(uint16_t dosError);

class TextFile {
public:
    static constexpr uint16_t kRecordLength = 160;   // the program's line records
    static constexpr uint16_t kBlock = 512;          // bytes per DOS read or write
    static constexpr size_t kMaxName = 255;          // longer names are refused

    // `errors` keeps the runtime's error state.
    TextFile(vpc::Machine& machine, bind::Binder& errors)
        : m_(machine), errors_(errors), encoding_(machine.settings().textEncoding) {}
    ~TextFile();   // closes a file still open
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Opens an existing file for reading.
    int open(std::string_view name);
    // Creates the file empty (or opens the device, such as PRN) for
    // writing; what was written can be read back after rewind().
    int create(std::string_view name);
    // Creates a file that must not exist yet (DOS 5Bh), which only its
    // owner may read: a temporary that will hold a user's text.
    int createNew(std::string_view name);
    int close();
    // Positions the file at its start.
    int rewind();

    // Reads the next line (or the next part of a long one) into `record`,
    // blank padded to its size.  At the end of the file: EndOfFile, and
    // `record` is left as it was.
    int next(const bind::VarRef& record);
    // Appends the text of `record` (or `line`) as one line.
    int append(const bind::VarRef& record);
    int append(std::string_view line);

    // Appends `line` with the line end `end` (none: the file's last line
    // without one).
    enum class LineEnd : uint8_t { CrLf, Lf, None };
    int append(std::string_view line, LineEnd end);
    // DOS function 68h: what was written reaches the disk now.
    int commit();

    // True when no line is left to read (or no file is open).
    bool eof();

    // What reading so far found; counted from the open.
    struct ReadStats {
        uint32_t unknownChars = 0;     // characters read as kUnknownChar
        uint32_t trailingBlanks = 0;   // blanks at the ends of records, which a record does not keep
        uint32_t afterEnd = 0;         // the Ctrl-Z that ended a code page 437 file and the bytes after it
        uint32_t crLfEnds = 0;         // lines ended by CR LF
        uint32_t lfEnds = 0;           // ... by a lone LF
        bool lastLineEnded = false;    // the last line read had a line end
        bool byteOrderMark = false;    // a UTF-8 file began with U+FEFF, which is no character of the text
    };
    // Writes the UTF-8 byte order mark (nothing in code page 437): a file
    // that began with one begins with one again.
    int appendByteOrderMark();
    const ReadStats& readStats() const { return stats_; }

    bool isOpen() const { return handle_ >= 0; }
    // The encoding of the host's text files (the PC's setting).
    TextEncoding encoding() const { return encoding_; }

private:
    int begin(std::string_view name, uint8_t function);
    // Leaves `code` in the error state and returns it.
    int fail(int code);
    int closeHandle();
    // The byte `ahead` places past the read position, or -1 past the end
    // of the data; reads further blocks as needed.
    int peek(size_t ahead);
    void consume(size_t n) { pos_ += n; }
    // Gives back bytes read ahead, so the DOS position is the read position.
    int unread();
    // DOS writes of `bytes` in blocks; `written` says how many went.
    int writeBytes(std::string_view bytes, size_t& written);
    // A DOS seek (42h, AL = `from`); the new position into `position`.
    int seekTo(uint8_t from, uint32_t offset, uint32_t* position = nullptr);
    // DOS read or write (`function`) of `bytes` between the file and the
    // start of the scratch block; the registers as DOS left them.
    vpc::Regs transfer(uint8_t function, uint16_t bytes);
    uint32_t scratch() const { return uint32_t(scratchSeg_) << 4; }

    // A Ctrl-Z here ends the file (code page 437 files only).
    bool endMark(int c) const;
    // Counts and passes the rest of the data from a Ctrl-Z on.
    void skipAfterEnd();

    vpc::Machine& m_;
    bind::Binder& errors_;
    TextEncoding encoding_;
    ReadStats stats_;
    int handle_ = -1;
    uint16_t scratchSeg_ = 0;          // 0: none held
    std::vector<uint8_t> buf_;         // bytes read ahead
    size_t pos_ = 0;                   // next unread byte of buf_
    bool dataEnd_ = false;             // DOS gave 0 bytes (or failed): no more blocks
    bool atStart_ = true;              // nothing read since the open or rewind
    int readError_ = 0;                // why reading stopped, when it failed
    bool readErrorReported_ = false;   // next() has reported it
};

}  // namespace rt
