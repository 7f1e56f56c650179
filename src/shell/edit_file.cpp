// The full-screen editor on the text file the command line named; see
// edit_file.h.
#include "shell/edit_file.h"

#include <algorithm>

#include "binding/error_codes.h"
#include "binding/far_heap.h"
#include "editor/file_lines.h"
#include "runtime/text_file.h"
#include "shell/program.h"
#include "shell/shell_parts.h"

namespace shell {

namespace {

// The memo lines a file gives when the editor reads it with "each line a
// paragraph": each record, and each piece the editor splits a record into
// (at its width less the mark's column; its right margin is the width).  No value when the file cannot be read (a
// missing file gives 0: the editor starts it empty).
std::optional<long> memoLinesOf(rt::TextFile& file, const std::string& name, const bind::StrRef& record) {
    if (file.open(name) != 0) {
        if (file.isOpen()) file.close();
        return std::nullopt;
    }
    long lines = 0;
    int r = 0;
    while ((r = file.next(record.ref())) == 0) {
        std::string piece = record.clipped();
        for (;;) {
            ++lines;
            // Each line a paragraph: its mark takes the last column.
            const editor::FilePiece p = editor::splitFileLine(piece, kFileLineWidth - 1, kFileLineWidth);
            if (!p.carried) break;
            piece = p.rest;
        }
    }
    file.close();
    if (r != bind::err::EndOfFile) return std::nullopt;
    return lines;
}

}  // namespace

FileArray fileArrayFor(long fileLines, uint32_t freeBytes) {
    const uint32_t usable = freeBytes > kFileReserve ? freeBytes - kFileReserve : 0;
    const int fit = int(std::min<uint32_t>(usable / kFileLineWidth, kMostFileLines));
    FileArray a;
    a.mostLines = std::max(0, fit - 1);
    if (fileLines > a.mostLines) return a;
    const long wanted = std::max<long>(kLeastFileLines, 2 * fileLines + 1);
    a.capacity = int(std::min<long>(wanted, fit));
    return a;
}

std::string tooLargeMessage(long fileLines, int mostLines) {
    return "too large: " + std::to_string(fileLines) + " lines, at most " + std::to_string(mostLines);
}

bool Shell::fileFits() {
    const std::string name = program_.options().editFile;
    s().EDITNAME = name;
    s().EDITSEG = 0;
    s().EDITLINES = 0;
    rt::TextFile file(rt().machine(), program_.host().binder());
    const std::optional<long> lines = memoLinesOf(file, name, g().EDITOR.TEXTRECORD);
    // A file that is there but cannot be read is the editor's to report.
    bind::FarHeap heap(rt().machine());
    const FileArray a = fileArrayFor(lines.value_or(0), heap.largestFree());
    rt().clearError();
    if (a.capacity == 0) {
        program_.refuse(tooLargeMessage(lines.value_or(0), a.mostLines));
        return false;
    }
    const std::optional<uint16_t> seg = heap.allocate(uint32_t(a.capacity) * kFileLineWidth);
    if (!seg) {
        program_.refuse(tooLargeMessage(lines.value_or(0), 0));
        return false;
    }
    // Blank lines: the editor's empty text.
    rt().memory().fill(uint32_t(*seg) << 4, ' ', uint32_t(a.capacity) * kFileLineWidth);
    s().EDITSEG = int16_t(*seg);
    s().EDITLINES = int16_t(a.capacity);
    // Every file line is a paragraph of its own, so editing a line re-flows
    // that line alone and never joins it with the lines around it.
    g().EDITOR.READEACHLINE = "X";
    return true;
}

void Shell::editFile() {
    const auto seg = uint16_t(int16_t(s().EDITSEG));
    const bind::ArrayRef lines{bind::VarRef::string(uint32_t(seg) << 4, kFileLineWidth), uint16_t(s().EDITLINES),
                               uint16_t(kFileLineWidth)};
    const bind::Arg none = bind::Arg::omitted();
    calls().qvedit(lines, none, none, none, none, none, none, none, s().EDITNAME);
    remapTabs();
    bind::FarHeap(rt().machine()).free(seg);
    s().EDITSEG = 0;
}

}  // namespace shell
