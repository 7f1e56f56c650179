// Paragraph layout: the margin check, the re-flow of one paragraph
// between the left, right and paragraph margins (bullet paragraphs with
// their own margins), and the wrap step while typing.
//
// A paragraph is a run of lines ending in the paragraph mark right after
// its last character.  Re-flow joins its words (one blank between words,
// two after ".", "?" and "!"), breaks them into lines no longer than the
// width, indents the first line by the paragraph margin and the others by
// the left margin, and ends the last line with the mark.  Re-flowing a
// paragraph twice gives the same lines.  Widths are at least 1, a word
// longer than the width breaks at the width, and a line past the array
// reads as blank and is never written.
#pragma once

#include <string>

#include "editor/line_store.h"

namespace editor {

struct Margins {
    int left = 1;    // LEFTMARGIN
    int right = 0;   // RIGHTMARGIN
    int para = 0;    // PARAMARGIN: the first line's indent, added to the left margin
};

struct Bullets {
    char ch = '*';   // BULLETCHAR
    int left = 5;    // BULLETLEFT
    int right = 0;   // BULLETRIGHT (0: the right margin)
    int para = -2;   // BULLETPARA
};

// Clamps the margins to a window `cols` wide over lines `width` wide.
void checkMargins(Margins& m, Bullets& b, int cols, int width);

// What a re-flow reads and changes besides the lines.
struct ReflowState {
    Margins margins;
    Bullets bullets;
    int baseMargin = 1;       // BASEMARGIN
    int lineCount = 1;        // LINECOUNT
    int curCol = 1;           // CURCOL (the delete-in-indent column)
    bool delIndent = false;   // DELINDENT
    bool bulletPending = false;
    char mark = '\xFF';       // PARAMARK
    // WORKLINE: blank, or the bullet mark followed by the new text of the
    // paragraph's first line.
    std::string workLine;
};

struct ReflowResult {
    bool emptyParagraph = false;   // line n was an empty paragraph, only normalised
    bool tooSmall = false;         // the memo has no room: nothing laid out
    int paraStart = 0;             // PARASTART
    int nextLine = 0;              // NEXTLINE: the paragraph's last line
    int lineDelta = 0;             // LINEDELTA
};

// Re-flows the paragraph that holds line n.  The margins in `s` come
// back as they went in; the bullet state, DELINDENT and the work line are
// cleared.
ReflowResult reflowParagraph(LineStore& lines, int n, ReflowState& s);

// The bullet command's first step: the work line for making `text` the
// first line of a bullet paragraph, or empty when it already starts with
// the bullet character.
std::string bulletWorkLine(const std::string& text, const Bullets& b);

// The wrap step while typing `c` at `col` on line `lineNo`.
enum class WrapKind {
    None,        // nothing to do: put the character
    NextLine,    // past the margin: the character goes to the next line's start
    MovedWord,   // the last word went to the next line
    NoRoom,      // a new line was needed and the array is full
};
struct Wrap {
    WrapKind kind = WrapKind::None;
    bool openedLine = false;   // the word went onto a new line
    int wordStart = 0;         // s: where the moved word started (0: the whole line moved)
};
// Decides the wrap and, for MovedWord, changes the lines (and the line
// count when a line was opened).  The cursor moves are the caller's.
Wrap wrapForTyping(LineStore& lines, int& lineCount, int lineNo, int col, char c, const Margins& m, char mark);

}  // namespace editor
