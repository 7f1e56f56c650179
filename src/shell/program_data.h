// The program's own folder on drive C: where the demo keeps the files it
// ships with, so that it finds them from any directory it is started in
// and never writes into the build's copies.
//
// Drive C is the folder "C" of the per-user data directory
// (docs/settings.md), so the folder C:\VELDEMO is DATADIR/C/VELDEMO.  At
// start-up the shipped files (beside the editdem binary, in its folder
// "data") are copied there: the help files and the dictionary whenever
// the shipped copy differs in size or time, the demo data file only when
// the user has none yet, since the demo writes its records back into it
// in debug mode.  The copies are written to a temporary beside them and
// renamed, so a run that is killed never leaves half a file.
#pragma once

#include <string>
#include <vector>

namespace shell {

// The folder as DOS names it, with its trailing backslash.
inline constexpr const char* kProgramFolder = "C:\\VELDEMO\\";
// Its name below drive C's host folder.
inline constexpr const char* kProgramFolderHost = "VELDEMO";

// The demo's help file, as DOS names it.
inline constexpr char kHelpFileName[] = "C:\\VELDEMO\\VELDEMO.HLP";
// The editor's help file there (shipped as QVEDIT.HLP, below).
inline constexpr char kEditorHelpFileName[] = "C:\\VELDEMO\\QVEDIT";

// A file the program ships and the name it has in the folder.
struct ShippedFile {
    const char* built;       // name in the build's data folder
    const char* installed;   // name in the program's folder
    bool userCopy;           // the user's copy is kept once made
};
inline constexpr ShippedFile kShippedFiles[] = {
    {"VELDEMO.DAT", "VELDEMO.DAT", true}, {"VELDEMO.HLP", "VELDEMO.HLP", false},
    {"QVEDIT.HLP", "QVEDIT", false},      {"QVDICT.D", "QVDICT.D", false},
    {"QVDICT.I", "QVDICT.I", false},      {"QVDICT.s", "QVDICT.s", false},
};

// The build's data folder: "data" beside the running binary.
std::string shippedDataDir();

// Copies what is missing or stale from `shipped` into the program's
// folder below `dataDir`; one message per file that could not be put
// there (empty when all is well).  Without a data directory there is no
// drive C, and that is the one message.
std::vector<std::string> installProgramData(const std::string& shipped, const std::string& dataDir);

}  // namespace shell
