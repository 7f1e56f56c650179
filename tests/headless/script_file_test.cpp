// Reading a script file: the whole text of anything that reads as a
// stream, and the reason for what cannot be read (a directory used to
// read as an empty script that passed).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "frontend/headless/script_file.h"

namespace headless {
namespace {

struct TempDir {
    std::string path;
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "script-file-XXXXXX").string();
        path = ::mkdtemp(tmpl.data()) ? tmpl : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

TEST(ScriptFile, ReadsFilesWholeAndRefusesWhatIsNoScript) {
    TempDir dir;
    std::ofstream(dir.path + "/keys.script", std::ios::binary) << "key a\r\nexpect-exit 0\n";
    std::ofstream(dir.path + "/empty.script", std::ios::binary);
    struct Case {
        std::string path;
        std::string text;    // expected when `error` is empty
        std::string error;
    };
    const Case cases[] = {
        {dir.path + "/keys.script", "key a\r\nexpect-exit 0\n", ""},
        {dir.path + "/empty.script", "", ""},
        {dir.path, "", "Is a directory"},
        {dir.path + "/missing.script", "", "No such file or directory"},
        {dir.path + "/keys.script/x", "", "Not a directory"},
        {"/dev/zero", "", "it is larger than 16 MiB"},
    };
    for (const Case& c : cases) {
        ScriptFile f = readScriptFile(c.path);
        EXPECT_EQ(f.error, c.error) << "path " << c.path;
        EXPECT_EQ(f.text, c.text) << "path " << c.path;
    }
}

TEST(ScriptFile, ReadsAPipeToItsEnd) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // More than one pipe buffer, written while the reader reads.
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "key Down\n";
    std::thread writer([&] {
        size_t at = 0;
        while (at < text.size()) {
            ssize_t n = ::write(fds[1], text.data() + at, text.size() - at);
            if (n <= 0) break;
            at += size_t(n);
        }
        ::close(fds[1]);
    });
    ScriptFile f = readScriptFile("/dev/fd/" + std::to_string(fds[0]));
    writer.join();
    ::close(fds[0]);
    EXPECT_EQ(f.error, "");
    EXPECT_EQ(f.text.size(), text.size());
    EXPECT_EQ(f.text, text);
}

}  // namespace
}  // namespace headless
