// The line array of `editdem FILE`: sized for the file with room to grow,
// within the DOS memory free less the reserve, and refused ("too large")
// when the file's memo lines and the spare line do not fit.
#include <gtest/gtest.h>

#include "shell/edit_file.h"

namespace shell {
namespace {

TEST(EditFileArray, RoomToGrowWithinTheMemoryAndTheLineCounter) {
    const uint32_t lines100k = kFileReserve + 100000u * kFileLineWidth;
    struct Case {
        const char* what;
        long fileLines;
        uint32_t freeBytes;
        int capacity, mostLines;
    };
    const Case cases[] = {
        {"a small file: the least room", 10, lines100k, kLeastFileLines, kMostFileLines - 1},
        {"twice the file and one", 3000, lines100k, 6001, kMostFileLines - 1},
        {"the line counter's limit", 20000, lines100k, kMostFileLines, kMostFileLines - 1},
        {"as far as the memory goes", 3000, kFileReserve + 4000u * kFileLineWidth, 4000, 3999},
        {"the spare line still fits", 3999, kFileReserve + 4000u * kFileLineWidth, 4000, 3999},
        {"one line too many", 4000, kFileReserve + 4000u * kFileLineWidth, 0, 3999},
        {"no memory beyond the reserve", 0, kFileReserve, 0, 0},
    };
    for (const Case& c : cases) {
        const FileArray a = fileArrayFor(c.fileLines, c.freeBytes);
        EXPECT_EQ(a.capacity, c.capacity) << c.what;
        EXPECT_EQ(a.mostLines, c.mostLines) << c.what;
    }
    EXPECT_EQ(tooLargeMessage(40000, 5920), "too large: 40000 lines, at most 5920");
}

}  // namespace
}  // namespace shell
