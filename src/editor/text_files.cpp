// Reading, writing and printing text files: QVEREAD and QVEWRITE (the
// file-name dialog QVEGETFILE is in quit_exit.cpp).
//
// A file is written whole to a temporary beside it first, flushed to the
// disk, and only then renamed over the file, so a full disk, a failed
// write or a crash leaves the old file as it was.  The printer device
// "PRN" is written directly.  The text keeps what file_fidelity.h says:
// the line ends the file had, and a count of what it could not keep,
// which Done asks about before it writes.
#include <algorithm>
#include <cstdio>
#include <optional>

#include "binding/error_codes.h"
#include "binding/far_heap.h"
#include "editor/editor.h"
#include "editor/file_fidelity.h"
#include "editor/file_lines.h"
#include "editor/session.h"
#include "editor/text_line.h"
#include "platform/core/regs.h"
#include "platform/dos/dos_functions.h"
#include "runtime/file_copy.h"
#include "runtime/text_file.h"

namespace editor {

namespace {

constexpr const char* kPrinter = "PRN";
constexpr uint16_t kNoRoom = 8;   // DOS: insufficient memory

// A DOS call with two NUL-terminated names in DOS memory, DS:DX and ES:DI;
// the DOS error code, 0 when done, or kNoRoom when DOS has no memory for
// the names.
uint16_t dosWithNames(vpc::Machine& m, uint8_t function, const std::string& first, const std::string& second) {
    const uint32_t bytes = uint32_t(first.size() + second.size()) + 2;
    std::optional<uint16_t> seg = bind::FarHeap(m).allocate(bytes);
    if (!seg) return kNoRoom;
    const uint32_t at = uint32_t(*seg) << 4, at2 = at + uint32_t(first.size()) + 1;
    m.memory().write(at, first.data(), first.size());
    m.memory().write8(at + uint32_t(first.size()), 0);
    m.memory().write(at2, second.data(), second.size());
    m.memory().write8(at2 + uint32_t(second.size()), 0);
    vpc::Regs r;
    r.setAh(function);
    r.ds = uint16_t(at >> 4);
    r.dx = uint16_t(at & 0x0F);
    r.es = uint16_t(at2 >> 4);
    r.di = uint16_t(at2 & 0x0F);
    m.interrupt(0x21, r);
    bind::FarHeap(m).free(*seg);
    return r.carry() ? r.ax : 0;
}

bool isPrinter(const std::string& name) {
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return upper == kPrinter;
}

// The directory part of a DOS name, with its separator ("" for none).
std::string directoryOf(const std::string& name) {
    const size_t at = name.find_last_of("\\/:");
    return at == std::string::npos ? std::string() : name.substr(0, at + 1);
}

}  // namespace

// The empty lines (blank, or just a paragraph mark) at the end of lines
// 1..count.
int Editor::trailingEmptyLines(LineStore& lines, int count) {
    int n = 0;
    while (n < count && (isBlank(lines.line(count - n)) || isMarkOnly(lines.line(count - n), mark()))) ++n;
    return n;
}

bool Editor::fileExists(const std::string& name) {
    rt::TextFile f(rt().machine(), host_.binder());
    const bool exists = f.open(name) == 0;
    f.close();
    rt().clearError();
    return exists;
}

// ---- QVEREAD ----

void Editor::qveread(bind::Activation& a) {
    calls();
    EditorGlobals& e = g().ed;
    EditorState& s = e.STATE;
    MemoLines lines = memoLines(a.strings(1));
    const bool replace = a.passed(2);
    s.TEXTCHANGED = 1;
    e.CARRY = 0;
    if (s.CURLINE == 0) s.CURLINE = 1;

    if (a.passed(3)) {
        e.FILENAME = a.get(3).asString();
        e.EDITRESULT = 0;
    } else {
        e.FILENAME = "";
        e.FILEPROMPT = "Filename to Read";
        calls().getFile();
        if (e.EDITRESULT != 0) return;
    }
    const std::string name = e.FILENAME.clipped();
    rt::TextFile file(rt().machine(), host_.binder());
    if (file.open(name) != 0) {
        // The file the editor was given to edit may be new: Done makes it.
        if (a.passed(3) && replace && rt().errorCode() == bind::err::NoSuchFile) {
            rt().clearError();
            // Its lines end as the encoding's files do: LF for UTF-8.
            s.LINEENDLF = file.encoding() == rt::TextEncoding::Utf8 ? 1 : 0;
            s.NOLASTEND = 0;
            s.FILEPARAS = e.READEACHLINE.clipped().empty() ? 0 : 1;
            s.TRAILEMPTY = 0;
            return;
        }
        calls().warn("DOS ERROR READING FILE: " + rt().errorText());
        return;
    }

    const int capacity = lines.capacity(), width = lines.width();
    const int cursorLine = s.CURLINE;
    int count = s.LINECOUNT, line = s.CURLINE;
    if (replace) {
        for (int i = 1; i <= capacity; ++i) lines.setLine(i, "");
        s.TOPOFFSET = 0;
        s.CURROW = 1;
        count = line = 0;
    }
    const bool eachLine = !e.READEACHLINE.clipped().empty();
    const std::string mark(1, this->mark());
    std::string piece, error;
    bool full = false;
    uint32_t splitLines = 0, markChars = 0, notRead = 0;
    status().open("Reading");
    for (;;) {
        if (e.CARRY == 0) {
            const int r = file.next(e.TEXTRECORD.ref());
            if (r == bind::err::EndOfFile) break;
            if (r != 0) {
                // The rest of the file is not in the text: Done must ask.
                error = "DOS ERROR READING FILE: " + rt().errorText();
                ++notRead;
                break;
            }
            piece = e.TEXTRECORD.clipped();
            markChars += markCharsIn(piece);
        }
        // One line always stays spare.
        if (count >= capacity - 1) {
            full = true;
            while (file.next(e.TEXTRECORD.ref()) == 0) ++notRead;
            ++notRead;
            break;
        }
        if (!replace && line < count) lines.moveLines(line + 2, line + 1, count - line);
        ++count;
        ++line;
        // A paragraph line keeps its last column for the mark.
        const FilePiece p = splitFileLine(piece, eachLine ? width - 1 : width, s.RIGHTMARGIN);
        if (p.carried && e.CARRY == 0) ++splitLines;
        e.CARRY = p.carried ? 1 : 0;
        piece = p.rest;
        lines.setLine(line, eachLine && !p.carried ? p.text + mark : p.text);
        status().step();
    }
    const FileLosses losses = lossesOf(file.readStats(), splitLines, markChars, notRead);
    if (replace) {
        const rt::TextFile::ReadStats& stats = file.readStats();
        s.LINEENDLF = stats.lfEnds > stats.crLfEnds ? 1 : 0;
        s.NOLASTEND = stats.lastLineEnded ? 0 : 1;
        s.FILEBOM = stats.byteOrderMark ? 1 : 0;
        s.FILEPARAS = eachLine ? 1 : 0;
        s.TRAILEMPTY = int16_t(trailingEmptyLines(lines, count));
        s.LOSTCHARS = 0;
    }
    s.LOSTCHARS = int32_t(s.LOSTCHARS) + int32_t(losses.total());
    file.close();
    status().close();
    e.CARRY = 0;
    s.LINECOUNT = int16_t(std::max(count, 1));
    if (replace) {
        s.TOPOFFSET = 0;
        s.CURROW = 1;
        s.CURLINE = 1;
    } else {
        s.CURLINE = int16_t(cursorLine);
    }
    if (full) {
        beep();
        calls().warn("Your MEMO field is too small to hold all of this file.");
    } else if (!error.empty()) {
        calls().warn(error);
    } else if (losses.total() != 0) {
        calls().warn(lossWarning(losses, eachLine ? width - 1 : width));
    }
    if (session_) {
        keepInvariant();
        drawPage();
    }
}

// ---- QVEWRITE ----

void Editor::qvewrite(bind::Activation& a) {
    calls();
    EditorGlobals& e = g().ed;
    MemoLines lines = memoLines(a.strings(1));
    switch (a.shortInt(2)) {
        case 1:   // Done: only a file the editor was given
            if (a.passed(4) && a.shortInt(4) != 0) return;
            if (!a.passed(3)) return;
            e.FILENAME = a.get(3).asString();
            // A text that could not keep all of the file is written back
            // only when the user says so; No keeps the file as it is.
            if (st().LOSTCHARS != 0) {
                calls().warn(lossQuestion(uint32_t(int32_t(st().LOSTCHARS))), 1);
                if (e.EDITRESULT != 0) return;
            }
            e.EDITRESULT = 0;
            writeLines(lines);
            if (e.EDITRESULT == 0) st().LOSTCHARS = 0;
            return;
        case 2: {
            e.FILENAME = "";
            e.FILEPROMPT = "Filename to Write";
            calls().getFile();
            const std::string name = e.FILENAME.clipped();
            if (e.EDITRESULT != 0 || name.empty()) return;
            if (!isPrinter(name) && fileExists(name)) {   // the printer is no file to keep
                calls().warn("The File " + name + " already exists.~~Are you sure you want to overwrite it?", 1);
                if (e.EDITRESULT != 0) return;
            }
            writeLines(lines);
            return;
        }
        case 3:
            e.FILENAME = kPrinter;
            e.EDITRESULT = 0;
            writeLines(lines);
            return;
        default: return;
    }
}

// Writes lines 1..LINECOUNT to FILENAME; EDITRESULT = 1 when that failed
// (the stop box has said why).
void Editor::writeLines(LineStore& lines) {
    EditorGlobals& e = g().ed;
    const std::string name = e.FILENAME.clipped();
    const bool device = isPrinter(name);
    const std::string dir = directoryOf(name);
    const uint32_t seed = rt().memory().read32(kBiosTicks);
    std::string target = name;
    if (!device) {
        // An unused temporary beside the file.
        target.clear();
        for (int t = 0; t < 100 && target.empty(); ++t) {
            char temp[16];
            std::snprintf(temp, sizeof temp, "QVW%04u.TMP", unsigned(1000 + (seed + uint32_t(t) * 7919u) % 9000u));
            if (!fileExists(dir + temp)) target = dir + temp;
        }
        if (target.empty()) target = name;   // every name taken: write the file itself
    }
    bool keepTemp = false;
    auto failed = [&](rt::TextFile& f) {
        const std::string text = rt().errorText();
        status().close();
        f.close();
        if (target != name && !keepTemp) dosWithNames(rt().machine(), vpc::dos::fn::kDelete, target, "");
        e.EDITRESULT = 1;
        rt().stop("DOS ERROR " + text);
    };

    // The temporary of a file being replaced is readable by the user only
    // (the rename then gives it the file's permissions); a new file is
    // made as the user's files are.
    const bool replacing = target != name && fileExists(name);
    rt::TextFile file(rt().machine(), host_.binder());
    if ((replacing ? file.createNew(target) : file.create(target)) != 0) return failed(file);
    if (!device && st().FILEBOM != 0 && file.appendByteOrderMark() != 0) return failed(file);
    const char m = mark();
    using End = rt::TextFile::LineEnd;
    const End end = st().LINEENDLF != 0 ? End::Lf : End::CrLf;
    // A text read from a file ends with as many empty lines as the file did
    // (fewer if some were deleted): the room after it is not the file's.
    int lastLine = st().LINECOUNT;
    if (st().FILEPARAS != 0) {
        const int empty = trailingEmptyLines(lines, lastLine);
        lastLine -= empty - std::min<int>(empty, st().TRAILEMPTY);
    }
    status().open(device ? "Printing" : "Writing");
    for (int i = 1; i <= lastLine; ++i) {
        const bool last = i == lastLine && st().NOLASTEND != 0;
        if (file.append(fileTextOf(lines.line(i), m), last ? End::None : end) != 0) return failed(file);
        status().step();
    }
    status().close();
    if (!device && file.commit() != 0) return failed(file);
    if (file.close() != 0) return failed(file);
    if (target == name) return;
    // The version about to be replaced, kept as the name with "~" after it:
    // copied into a new file of its own (nobody else may read it), then
    // renamed over the old backup, so the backup too is whole or not there.
    if (e.KEEPBACKUP.str() == "Y" && fileExists(name)) {
        std::string copy;
        for (int t = 1; t < 100 && copy.empty(); ++t) {
            char temp[16];
            std::snprintf(temp, sizeof temp, "QVB%04u.TMP", unsigned(1000 + (seed + uint32_t(t) * 104729u) % 9000u));
            if (!fileExists(dir + temp)) copy = dir + temp;
        }
        if (copy.empty() || rt::copyFileBytes(rt().machine(), host_.binder(), name, copy, true) != 0) {
            if (!copy.empty()) dosWithNames(rt().machine(), vpc::dos::fn::kDelete, copy, "");
            return failed(file);
        }
        if (const uint16_t dosError = dosWithNames(rt().machine(), vpc::dos::fn::kRename, copy, name + "~")) {
            dosWithNames(rt().machine(), vpc::dos::fn::kDelete, copy, "");
            rt().binder().setError(rt::errorFromDos(dosError));
            return failed(file);
        }
    }

    // The complete temporary replaces the file: renamed over it in one
    // step (a link's target is replaced, the link stays), or, where DOS
    // refuses that (a link to another file system), copied over it and
    // then deleted.
    if (dosWithNames(rt().machine(), vpc::dos::fn::kRename, target, name) == 0) return;
    if (rt::copyFileBytes(rt().machine(), host_.binder(), target, name) != 0) {
        // Refused at its create (a read-only file), the file is as it was;
        // a later failure has cut it, and the temporary keeps the text.
        keepTemp = rt().errorCode() != bind::err::AccessDenied;
        return failed(file);
    }
    dosWithNames(rt().machine(), vpc::dos::fn::kDelete, target, "");
}

}  // namespace editor
