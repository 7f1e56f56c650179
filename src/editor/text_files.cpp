// Reading, writing and printing text files: QVEREAD and QVEWRITE (the
// file-name dialog QVEGETFILE is in quit_exit.cpp).
//
// A file is written whole to a temporary beside it first; only a complete
// temporary replaces the file (renamed over it), so a full disk or a
// failed write leaves the old file as it was.  The printer device "PRN"
// is written directly.
#include <algorithm>
#include <cstdio>
#include <optional>

#include "binding/error_codes.h"
#include "binding/far_heap.h"
#include "editor/editor.h"
#include "editor/file_lines.h"
#include "editor/session.h"
#include "platform/core/regs.h"
#include "platform/dos/dos_functions.h"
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
    status().open("Reading");
    for (;;) {
        if (e.CARRY == 0) {
            const int r = file.next(e.TEXTRECORD.ref());
            if (r == bind::err::EndOfFile) break;
            if (r != 0) {
                error = "DOS ERROR READING FILE: " + rt().errorText();
                break;
            }
            piece = e.TEXTRECORD.clipped();
        }
        // One line always stays spare.
        if (count >= capacity - 1) {
            full = true;
            break;
        }
        if (!replace && line < count) lines.moveLines(line + 2, line + 1, count - line);
        ++count;
        ++line;
        // A paragraph line keeps its last column for the mark.
        const FilePiece p = splitFileLine(piece, eachLine ? width - 1 : width, s.RIGHTMARGIN);
        e.CARRY = p.carried ? 1 : 0;
        piece = p.rest;
        lines.setLine(line, eachLine && !p.carried ? p.text + mark : p.text);
        status().step();
    }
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
            e.EDITRESULT = 0;
            writeLines(lines);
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
    std::string target = name;
    if (!device) {
        // An unused temporary beside the file.
        const std::string dir = directoryOf(name);
        const uint32_t seed = rt().memory().read32(kBiosTicks);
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

    rt::TextFile file(rt().machine(), host_.binder());
    if (file.create(target) != 0) return failed(file);
    const char m = mark();
    status().open(device ? "Printing" : "Writing");
    for (int i = 1; i <= st().LINECOUNT; ++i) {
        if (file.append(fileTextOf(lines.line(i), m)) != 0) return failed(file);
        status().step();
    }
    status().close();
    if (file.close() != 0) return failed(file);
    if (target == name) return;

    // The complete temporary replaces the file: renamed over it in one
    // step, or, where DOS refuses that (the name is a link, whose target is
    // then written through it), copied over it and then deleted.
    if (dosWithNames(rt().machine(), vpc::dos::fn::kRename, target, name) == 0) return;
    rt::TextFile from(rt().machine(), host_.binder()), to(rt().machine(), host_.binder());
    if (from.open(target) != 0) return failed(from);
    if (to.create(name) != 0) return failed(to);
    // The file is cut now: a failure from here keeps the temporary, which
    // holds the whole text.
    keepTemp = true;
    for (;;) {
        const int r = from.next(e.TEXTRECORD.ref());
        if (r == bind::err::EndOfFile) break;
        if (r != 0) return failed(from);
        if (to.append(e.TEXTRECORD.ref()) != 0) return failed(to);
    }
    from.close();
    if (to.close() != 0) return failed(to);
    dosWithNames(rt().machine(), vpc::dos::fn::kDelete, target, "");
}

}  // namespace editor
