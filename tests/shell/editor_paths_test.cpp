// The editor's files in the demo: its help and its undo snapshot live in
// the program's folder, so F1 finds the help from any start directory and
// the snapshot never lands in the directory the demo was started from.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "demo_runner.h"

namespace shelltest {
namespace {

namespace fs = std::filesystem;

const std::string kMenu = "expect 20 9 \"Full Screen Editor Mode\"\n";
const std::string kFullScreen = kMenu + "key Down Down Enter\nexpect 1 3 \"File  Edit  Tools\"\n";
const std::string kWindowed = kMenu + "key Down Down Right Enter\nexpect 1 3 \"ABOUT VORPEX ED\"\nkey Down\n";
const std::string kEditorHelp = "expect 4 9 \"Type to insert text; words wrap at the right margin and the\"\n";

// What lies in the start directory besides the data directory.
std::vector<std::string> strays(const DemoDir& dir) {
    std::vector<std::string> found;
    for (const fs::directory_entry& e : fs::directory_iterator(dir.path))
        if (e.path().filename() != "data") found.push_back(e.path().filename().string());
    return found;
}

TEST(EditorPaths, F1ShowsTheEditorsHelpFromAStartDirectoryWithoutIt) {
    struct Case {
        const char* what;
        std::string script;
    };
    const Case cases[] = {
        {"full screen", kFullScreen + "key F1\n" + kEditorHelp + "key Esc\nexpect 1 3 \"File  Edit  Tools\"\n"},
        {"windowed", kWindowed + "key F1\n" + kEditorHelp},
    };
    for (const Case& c : cases) {
        DemoDir dir;
        const Outcome o = runDemo(dir, c.script);
        EXPECT_EQ(o.status, 0) << c.what << "\n" << o.out << o.err << o.lastError;
        EXPECT_FALSE(fs::exists(dir.path / "QVEDIT")) << c.what;
    }
}

// The undo snapshots lying in `folder`.
std::set<std::string> snapshots(const fs::path& folder) {
    std::set<std::string> found;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("QVE", 0) == 0 && e.path().extension() == ".TMP") found.insert(name);
    }
    return found;
}

// Looked at whenever the program waits for input: while the editor runs its snapshot lies in the
// program's folder, never where the demo was started, and it is gone at
// the end whichever way the run ended.
TEST(EditorPaths, TheUndoSnapshotLiesInTheProgramsFolderAndGoes) {
    struct Case {
        const char* what;
        std::string script;
    };
    const Case cases[] = {
        {"full screen, left by Exit", kFullScreen + "type \"Hi \"\nkey Ctrl-Esc\n" + kMenu + "key Ctrl-Esc\nexpect-exit 0\n"},
        {"full screen, the run ends in the editor", kFullScreen + "type \"Hi \"\nexpect 2 1 \"Hi Welcome\"\n"},
        {"windowed", kWindowed + "type \"Hi \"\nexpect 3 3 \"Hi The Editor\"\n"},
    };
    for (const Case& c : cases) {
        DemoDir dir;
        std::set<std::string> inStart, inFolder;
        const Outcome o = runDemo(dir, c.script, {}, {}, [&] {
            for (const std::string& n : snapshots(dir.path)) inStart.insert(n);
            if (fs::exists(dir.programFolder()))
                for (const std::string& n : snapshots(dir.programFolder())) inFolder.insert(n);
        });
        EXPECT_EQ(o.status, 0) << c.what << "\n" << o.out << o.err << o.lastError;
        for (const std::string& name : inStart) ADD_FAILURE() << c.what << ": a snapshot in the start directory: " << name;
        EXPECT_FALSE(inFolder.empty()) << c.what << ": no snapshot seen in the program's folder";
        for (const std::string& name : strays(dir)) ADD_FAILURE() << c.what << ": left " << name;
        EXPECT_TRUE(snapshots(dir.programFolder()).empty()) << c.what;
    }
}

}  // namespace
}  // namespace shelltest
