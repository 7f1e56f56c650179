// Private data files (the clip file): made owner-only whatever the umask,
// with their journal files, also when the keys are rebuilt; and never
// made or opened through a symbolic link, so the link's target is never
// written.
#include <sys/stat.h>

#include <fstream>

#include "binding/error_codes.h"
#include "datafile_fixture.h"

namespace rt::testing {
namespace {

namespace fs = std::filesystem;
namespace err = bind::err;

DataFileDecl privateDecl() {
    DataFileDecl d = wordDecl();
    d.privateFile = true;
    return d;
}

unsigned modeOf(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

struct PrivateFile : DataFileTest {
    mode_t saved = ::umask(0);   // the widest umask: nothing is taken away
    ~PrivateFile() override { ::umask(saved); }
};

TEST_F(PrivateFile, IsOwnerOnlyWithItsJournalsAndAfterARebuild) {
    auto f = fresh(privateDecl());
    EXPECT_EQ(modeOf(pathOf("QVDICT.DAT")), 0600u);
    ASSERT_EQ(addWord(*f, "alpha", 0), 0);
    int journals = 0;
    for (const char* journal : {"-wal", "-shm", "-journal"}) {
        if (!fs::exists(pathOf("QVDICT.DAT") + journal)) continue;
        ++journals;
        EXPECT_EQ(modeOf(pathOf("QVDICT.DAT") + journal), 0600u) << journal;
    }
    EXPECT_GT(journals, 0) << "an open file that was written has its journal";
    ASSERT_EQ(f->rebuildKeys(), 0) << f->errorDetail();
    EXPECT_EQ(modeOf(pathOf("QVDICT.DAT")), 0600u) << "after the rebuild";
    f->close();

    // An ordinary file keeps the usual mode.
    auto plain = make(topicDecl());
    ASSERT_EQ(plain->create(), 0);
    EXPECT_EQ(modeOf(pathOf("VELDEMO.DAT")) & 0044, 0044u);
}

TEST_F(PrivateFile, ALinkAtItsNameIsRefusedAndItsTargetUntouched) {
    const std::string target = dir.path + "/target";
    {
        // The target is a real data file, so that following the link
        // would succeed.
        DataFileDecl d = wordDecl();
        d.fileName = "target";
        auto real = make(d);
        ASSERT_EQ(real->create(), 0);
    }
    const auto before = fs::last_write_time(target);
    fs::create_symlink(target, pathOf("QVDICT.DAT"));
    auto f = make(privateDecl());
    EXPECT_EQ(f->create(), err::AccessDenied);
    EXPECT_EQ(f->open(OpenMode::Shared), err::AccessDenied);
    EXPECT_EQ(f->records(), 0);
    EXPECT_FALSE(f->isOpen());
    EXPECT_TRUE(fs::is_symlink(pathOf("QVDICT.DAT")));
    EXPECT_EQ(fs::last_write_time(target), before);

    // Without the flag the same link is followed, as before.
    auto plain = make(wordDecl());
    EXPECT_EQ(plain->open(OpenMode::Shared), 0) << plain->errorDetail();
}

}  // namespace
}  // namespace rt::testing
