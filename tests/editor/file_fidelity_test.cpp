// What a file read cannot keep, as the warning box says it: the kinds
// found, at most three lines of them (the rest summed), and the promise.
#include <gtest/gtest.h>

#include "editor/file_fidelity.h"
#include "editor/file_lines.h"

namespace editor {
namespace {

TEST(FileFidelity, TheWarningNamesTheKindsFoundInFiveLines) {
    rt::TextFile::ReadStats stats;
    stats.unknownChars = 1;
    stats.crLfEnds = 7;
    stats.lfEnds = 2;
    FileLosses l = lossesOf(stats, 0, 0, 0);
    EXPECT_EQ(l.total(), 3u);
    EXPECT_EQ(warnLayout(lossWarning(l, 78)), warnLayout("This file cannot be kept exactly:~1 character shown as \xFE~"
                                                         "2 line ends of the other kind~"
                                                         "Done asks before it writes the file."));
    stats.trailingBlanks = 4;
    stats.afterEnd = 1;
    l = lossesOf(stats, 3, 2, 0);
    EXPECT_EQ(l.total(), 13u);
    EXPECT_EQ(lossWarning(l, 78), "This file cannot be kept exactly:~1 character shown as \xFE~"
                                  "3 lines over 78 columns split~9 other changes~"
                                  "Done asks before it writes the file.");
    EXPECT_EQ(markCharsIn("a\xFF" "b\x14" "c\xFD"), 2u);
}

}  // namespace
}  // namespace editor
