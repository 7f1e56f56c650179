// The clip file: the data file the editor's Copy and Cut fill and Paste
// reads, one record per line of the selection (the record is the
// globals' CLIP, its one field QE:CLIPDATA of 160 characters).
//
// Its name is the globals' CLIPNAME (a setting, "C:\QVECLIP" by default:
// the root of the per-user data directory), read when the file is first
// used; the file is declared then, for the rest of the run.  It is a
// private file: made owner-only and never opened or made through a
// symbolic link.  Because it is a disk file it keeps the last clip across
// calls of the editor and across runs of the program.
//
// Every failing operation shows the stop box with "DOS ERROR " and the
// error's text ("DOS ERROR READING CLIP: " when the file cannot be read,
// such as a damaged one) before it returns false (or -1 for count());
// when the user goes on from the stop box, the caller ends its command.
#pragma once

#include "editor/editor_globals.h"
#include "runtime/runtime.h"
#include "runtime/structures.h"

namespace editor {

class ClipFile {
public:
    ClipFile(rt::Runtime& rt, EditorGlobals& globals) : rt_(rt), g_(globals) {}

    // Closes the file and makes it again, empty, and opens it.
    bool renew();
    // Adds the record in the buffer (CLIP) as the last record.
    bool add();
    // The number of records: opens the file when it is not open; 0 when
    // there is no clip file, -1 after the stop box said why it cannot be
    // read (a damaged file).
    long count();
    // Record r (1-based) into the buffer.
    bool read(long r);
    void close();

private:
    rt::DataFile& file();
    enum class Doing { Writing, Reading };
    bool failed(int code, Doing doing = Doing::Writing);

    rt::Runtime& rt_;
    EditorGlobals& g_;
    rt::FileRef file_;
};

// The clip file's declaration over the record buffer `record` (a
// ClipRecord) under the DOS name `name`.
rt::DataFileDecl clipFileDecl(bind::VarRef record, std::string name);

}  // namespace editor
