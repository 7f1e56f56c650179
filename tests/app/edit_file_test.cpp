// `editdem FILE` end to end: the built binary, headless, on host files in
// a temporary folder.  The cases are the ones that lose data when wrong:
// unchanged files come back byte for byte, an edit changes exactly what
// was typed, characters the text cannot keep are said and asked about,
// and a save that cannot be made leaves the old file as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "run_binary.h"

namespace {

namespace fs = std::filesystem;
using apptest::Outcome;
using apptest::runEditdem;

struct EditFile : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "editdem-editfile-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir = name;
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string get(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Runs editdem headless on `file` in the folder with `script`.
    Outcome edit(const std::string& file, const std::string& script, std::vector<std::string> options = {}) const {
        const std::string scriptPath = (dir / "run.script").string();
        std::ofstream(scriptPath, std::ios::binary) << script;
        std::vector<std::string> args = {"--headless", scriptPath, "--data-dir", (dir / "data").string()};
        if (std::find(options.begin(), options.end(), "--encoding") == options.end())
            options.insert(options.end(), {"--encoding", "utf-8"});
        args.insert(args.end(), options.begin(), options.end());
        args.push_back((dir / file).string());
        return runEditdem(args);
    }
    // The names in the folder besides the data directory and the script.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
            const std::string n = e.path().filename().string();
            if (n != "data" && n != "run.script") out.push_back(n);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Done on an unchanged text writes the file's own bytes back: UTF-8 with
// accents, box drawing and tabs, CR LF or LF line ends, a last line
// without its line end, an empty file; in code page 437 too.
TEST_F(EditFile, DoneOnAnUnchangedTextGivesTheFileBackByteForByte) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* encoding;
    };
    const Case cases[] = {
        {"UTF-8, LF", "Caf\xC3\xA9 cr\xC3\xA8me \xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 \xC2\xBD\n\tTabbed\tline\n\xE2\x95\x9A\xE2\x95\x90\xE2\x95\x9D end\n", "utf-8"},
        {"UTF-8, CR LF", "na\xC3\xAFve\r\n\r\nthird line\r\n", "utf-8"},
        {"no line end at the end", "one\ntwo", "utf-8"},
        {"empty", "", "utf-8"},
        {"blank lines at the end", "text\n\n\n", "utf-8"},
        {"a byte order mark", "\xEF\xBB\xBFna\xC3\xAFve\r\n", "utf-8"},
        {"code page 437", "Caf\x82 \xC4\xC4 \xB3\r\n\tx\r\n", "cp437"},
    };
    for (const Case& c : cases) {
        put("notes.txt", c.bytes);
        Outcome o = edit("notes.txt", "key Ctrl-Enter\nexpect-exit 0\n", {"--encoding", c.encoding});
        EXPECT_EQ(o.status, 0) << c.what << "\n" << o.out << o.err;
        EXPECT_EQ(get("notes.txt"), c.bytes) << c.what;
        EXPECT_EQ(names(), std::vector<std::string>{"notes.txt"}) << c.what << ": something left beside the file";
    }
}

TEST_F(EditFile, AnEditChangesExactlyWhatWasTyped) {
    put("notes.txt", "Caf\xC3\xA9 \xE2\x94\x80\xE2\x94\x80 box\r\n\tTabbed line\r\nlast\r\n");
    Outcome o = edit("notes.txt", R"(
expect 2 1 "Café ── box"
key Down Down End
type " olé"
key Up
key Home
type "½"
key Ctrl-Enter
expect-exit 0
)");
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_EQ(get("notes.txt"), "Caf\xC3\xA9 \xE2\x94\x80\xE2\x94\x80 box\r\n\xC2\xBD\tTabbed line\r\nlast ol\xC3\xA9\r\n");
}

// Undo (Ctrl-U) goes back to the file as it was read; Done then writes
// it unchanged, and the snapshot is gone.
TEST_F(EditFile, UndoGoesBackToTheFileAsRead) {
    const std::string bytes = "first line\nsecond line\n";
    put("notes.txt", bytes);
    Outcome o = edit("notes.txt", R"(
key End
type " changed"
key Down
key Ctrl-Y
key Ctrl-U
expect 2 1 "first line "
expect 3 1 "second line"
key Ctrl-Enter
expect-exit 0
)");
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_EQ(get("notes.txt"), bytes);
    EXPECT_EQ(names(), std::vector<std::string>{"notes.txt"});
}

// Characters code page 437 cannot hold and bytes that are not UTF-8 are
// said when the file is read; Done asks, and No keeps the file as it was.
TEST_F(EditFile, CharactersTheTextCannotKeepAreSaidAndDoneAsksBeforeWriting) {
    const std::string bytes = "euro \xE2\x82\xAC and a bad byte \xFF here\n";
    put("lossy.txt", bytes);
    Outcome o = edit("lossy.txt", R"(
expect 10 20 "This file cannot be kept exactly:"
expect 11 20 "2 characters shown as ■"
expect 12 20 "Done asks before it writes the file."
key Enter
expect 2 1 "euro ■ and a bad byte ■ here"
key Ctrl-Enter
expect 10 20 "Writing changes this file in 2 places"
expect 13 20 "Write the file anyway?"
key n
expect 2 1 "euro ■"
key Esc
expect-exit 0
)");
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_EQ(get("lossy.txt"), bytes);
    // A code page 437 file ends at its Ctrl-Z: what follows is said too.
    put("dos.txt", "text\r\n\x1A" "rest");
    o = edit("dos.txt", R"(
expect 11 20 "5 bytes from the end mark on"
key Enter
key Ctrl-Enter
key n
key Esc
expect-exit 0
)", {"--encoding", "cp437"});
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_EQ(get("dos.txt"), "text\r\n\x1A" "rest");
    // Yes writes the text as it stands.
    o = edit("lossy.txt", "key Enter\nkey Ctrl-Enter\nkey y\nexpect-exit 0\n");
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_EQ(get("lossy.txt"), "euro \xE2\x96\xA0 and a bad byte \xE2\x96\xA0 here\n");
}

TEST_F(EditFile, AMissingFileStartsEmptyAndDoneMakesIt) {
    Outcome o = edit("new.txt", "type \"first words\"\nkey Esc\nexpect 11 32 \"Abandon Changes?\"\nkey y\nexpect-exit 0\n");
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_TRUE(names().empty()) << "abandoned, yet made";
    o = edit("new.txt", "type \"first words\"\nkey Ctrl-Enter\nexpect-exit 0\n");
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_EQ(get("new.txt"), "first words\n");
}

TEST_F(EditFile, AFileTooLargeIsRefusedBeforeAnythingShows) {
    std::string big;
    for (int i = 1; i <= 40000; ++i) big += std::to_string(i) + "\n";
    put("big.txt", big);
    Outcome o = edit("big.txt", "expect-exit\n");
    EXPECT_EQ(o.status, 1) << o.out << o.err;
    EXPECT_NE(o.err.find("big.txt is too large: 40000 lines, at most "), std::string::npos) << o.err;
    EXPECT_EQ(get("big.txt"), big);
}

// A read-only file is kept: Done says why it could not write, and the
// editor stays with the text.
TEST_F(EditFile, ARead_OnlyFileIsKeptAndTheEditorStays) {
    put("ro.txt", "hello\n");
    fs::permissions(dir / "ro.txt", fs::perms(0444));
    Outcome o = edit("ro.txt", R"(
type "x"
key Ctrl-Enter
expect 12 29 "DOS ERROR Access Denied"
key Enter
expect 2 1 "xhello"
key Ctrl-Esc
expect 11 32 "Abandon Changes?"
key y
expect-exit 0
)");
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_EQ(get("ro.txt"), "hello\n");
    EXPECT_EQ(names(), std::vector<std::string>{"ro.txt"});
}

// Saving through a symbolic link writes its target (the link stays), keeps
// the file's permissions, and with --backup keeps the old text as FILE~.
TEST_F(EditFile, SavingKeepsTheLinkThePermissionsAndWithBackupTheOldVersion) {
    fs::create_directory(dir / "real");
    put("real/target.txt", "old\n");
    fs::permissions(dir / "real/target.txt", fs::perms(0640));
    fs::create_symlink("real/target.txt", dir / "link.txt");
    Outcome o = edit("link.txt", "type \"new \"\nkey Ctrl-Enter\nexpect-exit 0\n", {"--backup"});
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(get("real/target.txt"), "new old\n");
    EXPECT_EQ(fs::status(dir / "real/target.txt").permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_EQ(get("real/target.txt~"), "old\n");
}

// A host name DOS cannot hold is edited under an alias; the file keeps
// its name.
TEST_F(EditFile, ANameDosCannotHoldIsEditedUnderItsOwnName) {
    const std::string name = "\xD0\xB7\xD0\xB0\xD0\xBC\xD0\xB5\xD1\x82\xD0\xBA\xD0\xB8 notes: a \"draft\".txt";
    put(name, "text\n");
    Outcome o = edit(name, "type \"more \"\nkey Ctrl-Enter\nexpect-exit 0\n", {"--backup"});
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_EQ(get(name), "more text\n");
    EXPECT_EQ(get(name + "~"), "text\n");
    EXPECT_EQ(names(), (std::vector<std::string>{name, name + "~"}));
}

TEST_F(EditFile, WhatCannotBeEditedIsSaidOnTheCommandLine) {
    fs::create_directory(dir / "folder");
    struct Case {
        std::string file;
        const char* says;
    };
    const Case cases[] = {
        {"folder", "is a folder"},
        {"nowhere/new.txt", "is not there"},
    };
    for (const Case& c : cases) {
        Outcome o = edit(c.file, "expect-exit\n");
        EXPECT_EQ(o.status, 1) << c.file << "\n" << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << c.file << ": " << o.err;
    }
}

}  // namespace
