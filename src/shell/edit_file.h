// The program's second way in: `editdem FILE` edits one text file in the
// full-screen editor instead of showing the demo menu.  The line array's
// size and the check that the file fits are plain arithmetic, here; the
// procedure steps are Shell::fileFits and Shell::editFile (edit_file.cpp).
//
// The file is read with "Make each line a paragraph": every file line is
// a paragraph of its own (its mark is not written), so an edit re-flows
// only the lines it touched.
//
// The array lies in the PC's conventional memory, a DOS block taken
// before anything is shown: lines of the full-screen editor's width (79,
// so its scroll bar has the 80th column), as many as the file needs plus
// room to grow, as far as DOS memory goes while a reserve stays free for
// the rest of the program (dialogs, the spell engine's dictionary).  The
// editor keeps one line spare, so a file fits when its memo lines number
// at most the capacity less one.
#pragma once

#include <cstdint>
#include <string>

namespace shell {

inline constexpr int kFileLineWidth = 79;
// Conventional memory left free for the rest of the program.
inline constexpr uint32_t kFileReserve = 96 * 1024;
// The editor counts lines in 16 bits.
inline constexpr int kMostFileLines = 32000;
// Room to grow: at least this many lines, or twice the file.
inline constexpr int kLeastFileLines = 1000;

struct FileArray {
    int capacity = 0;   // lines to allocate (0: the file does not fit)
    int mostLines = 0;  // the most memo lines a file may have
};

// The array for a file of `fileLines` memo lines with `freeBytes` of DOS
// memory free.
FileArray fileArrayFor(long fileLines, uint32_t freeBytes);

// The refusal printed when a file does not fit.
std::string tooLargeMessage(long fileLines, int mostLines);

}  // namespace shell
