// The editor's global state: what QVEDIT and its companion procedures
// share by name.  The state group is cleared (zeros and blanks) at every
// start of the editor; the fields after it are kept from one call to the
// next (result flag, marks, bullet settings) or are scratch.
#pragma once

#include <string_view>

#include "binding/arrays.h"
#include "binding/views.h"

namespace editor {

using bind::Array;
using bind::Byte;
using bind::Group;
using bind::Long;
using bind::Short;
using bind::Str;

// The marked region: cleared as a whole to unmark.  The start and the end
// are each one 4-byte unit, swapped as wholes to normalise a selection
// dragged backwards.
struct BlockPoint : Group<BlockPoint, 4> {
    using Group::Group;
    Short LINE{this};
    Short COL{this};
};
struct Selection : Group<Selection, 14> {
    using Group::Group;
    Short EXTENDING{this};   // the position of the shifted key in NAVKEYS while extending
    Short BLOCKDIR{this};    // +1 start before end, -1 end dragged above the start
    BlockPoint START{this};  // anchor line; characters before the anchor (0-based)
    BlockPoint END{this};    // end line; end column inclusive (1-based)
    Short SPARE{this};
};

// What the scroll bar routine is handed.
struct ScrollGroup : Group<ScrollGroup, 10> {
    using Group::Group;
    Byte SBTOP{this};
    Byte SBCOL{this};      // 0: no scroll bar
    Byte SBBOTTOM{this};
    Byte SBLENGTH{this};
    Byte SBTHUMB{this};
    Byte SBCOLOUR{this};
    Long SBTOTAL{this};
};

// Cleared at every start of the editor.
struct EditorState : Group<EditorState> {
    using Group::Group;
    Short CURLINE{this};
    Short TOPOFFSET{this};
    Short CURROW{this};
    Short CURCOL{this};
    Short WINTOP{this};
    Short WINLEFT{this};
    Short WINROWS{this};
    Short WINCOLS{this};
    Short LINECOUNT{this};
    Short LINEWIDTH{this};
    Short MAXLINES{this};
    Short INSERTMODE{this};
    Short LEFTMARGIN{this};
    Short RIGHTMARGIN{this};
    Short PARAMARGIN{this};
    Short BASEMARGIN{this};
    Short PARADIRTY{this};
    Short TEXTCHANGED{this};
    Short TEXTFG{this};
    Short TEXTBG{this};
    Short BLOCKFG{this};
    Short BLOCKBG{this};
    Byte SHIFTHELD{this};
    Byte CTRLHELD{this};
    Short FULLSCREEN{this};     // 1 on the editor's own screen, 0 in the caller's field
    Short SCANCOL{this};        // the word scans' column
    Short PARASTART{this};
    Short NEXTLINE{this};
    Short LINEDELTA{this};
    Short DELINDENT{this};
    Short SCROLLATTR{this};     // the BIOS scroll: BH, CX, DX
    Short SCROLLFROM{this};
    Short SCROLLTO{this};
    Selection BLOCK{this};
    Short WASEXTENDING{this};
    Short LASTENDLINE{this};
    ScrollGroup SCROLLGROUP{this};
    Short SAVEDCOLUMN{this};    // the screen column saved under a field's scroll bar (0: none)
    Short SNAPHANDLE{this};     // the undo snapshot's DOS handle, 0 = none
    Str<60> SNAPNAME{this};
    Str<80> EDITFILE{this};     // the text file the editor was asked to edit
    // The text files read (file_fidelity.h): how many things of them the
    // text cannot keep as they were, and how their lines ended, so the
    // text is written back with the same line ends.
    Long LOSTCHARS{this};
    Short LINEENDLF{this};      // 1: a lone LF ends each line, 0: CR LF
    Short NOLASTEND{this};      // 1: the file's last line had no line end
    Short FILEBOM{this};        // 1: the UTF-8 file began with a byte order mark
    // 1: read with each line a paragraph, so the text's end can be told
    // from the editor's room to type in after it.
    Short FILEPARAS{this};
    // ... and how many empty lines ended it: at most that many are written
    // after the text (the editor's re-flow turns the room after a paragraph
    // into an empty one).
    Short TRAILEMPTY{this};
};

// The user word list's record buffer (the spell check's file "QVDICT.DAT",
// 52 bytes).  Its two texts are also the search text and the replacement
// of search and replace, which keep them from one search to the next.
struct UserWordRecord : Group<UserWordRecord, 52> {
    using Group::Group;
    Str<25> REPTARGET{named("Q_E:REPTARGET")};
    Str<25> REPLACEMENT{named("Q_E:REPLACEMENT")};
    Short TEMP{named("Q_E:TEMP")};   // 1: for the current spell check only
};

// The clip file's record: the marked part of one line.
struct ClipRecord : Group<ClipRecord, 160> {
    using Group::Group;
    Str<160> QECLIPDATA{named("QE:CLIPDATA")};
};

inline constexpr int kNavKeys[14] = {261, 262, 265, 266, 268, 269, 263, 270, 271, 272, 268, 285, 284, 288};

struct EditorGlobals : Group<EditorGlobals> {
    using Group::Group;
    EditorState STATE{this};
    Short EDITRESULT{this, 1};          // 0 confirmed or Done, 1 cancelled
    Long EXITRESULT{this, 1};
    Short ABANDONED{this};              // 1 after a confirmed "Abandon Changes?"
    Str<1> PARAMARK{this, "\xFF"};
    Str<1> BULLETMARK{this, "\xFD"};
    Str<1> BULLETCHAR{this, "*"};
    Short BULLETLEFT{this, 5};
    Short BULLETRIGHT{this};
    Short BULLETPARA{this, -2};
    Short BULLETPENDING{this};
    Short MARKSVISIBLE{this};
    Str<160> WORKLINE{this};
    Array<Short, 14> NAVKEYS{this, kNavKeys};
    Str<36> HOTLIST{this};              // the full-screen editor's mouse zones
    Array<Byte, 25> SAVEDTEXT{this};
    Array<Byte, 25> SAVEDFG{this};
    Array<Byte, 25> SAVEDBG{this};
    // Text files: the name typed, passed or "PRN" (also the carry buffer
    // while reading), one file line, the dialog's prompt, "Make each line a
    // paragraph" (kept between uses), and 1 while a rest is carried.
    Str<160> FILENAME{this};
    Str<160> TEXTRECORD{this};
    Str<30> FILEPROMPT{this};
    Str<1> READEACHLINE{this};
    Short CARRY{this};
    Str<200> WARNTEXT{this};            // the warning box's message, laid out
    Short MENUITEM{this};               // the item a pull-down menu's bar stands on
    // Set by the program that calls the editor: its help file (blank: "QVEDIT"
    // in the current directory) and the folder the undo snapshot is made in,
    // ending in a backslash (blank: the current directory).  The snapshot's
    // whole name must fit SNAPNAME.
    Str<60> HELPNAME{this};
    Str<40> TEMPFOLDER{this};
    // Set by the program: "Y" keeps the previous version of a file the
    // editor replaces, as the name with "~" after it.
    Str<1> KEEPBACKUP{this};
    // The status window of the long commands: its text and running count.
    Str<10> STATUSTEXT{this};
    Long STATUSCOUNT{this};
    // Search and replace: the settings stay from one search to the next.
    UserWordRecord Q_E{this};
    Str<1> CASESENSITIVE{this};
    Str<1> SEARCHBACK{this};
    Short SEARCHLINE{this};
    Short HITPOS{this};
    Short HITLEN{this};
    // The clip file: its name, its record, 1 during Cut, the line being
    // copied, and "Make each line a paragraph" of the clipboard link.
    Str<30> CLIPNAME{this, "C:\\QVECLIP"};
    ClipRecord CLIP{this};
    Short CUTFLAG{this};
    Short CLIPLINE{this};
    Str<1> EACHLINEPARA{this};
};

}  // namespace editor
