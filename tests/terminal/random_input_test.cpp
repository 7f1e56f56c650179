// Whatever bytes a terminal (or a line noise, or a paste of binary data)
// sends, the decoder neither crashes nor hangs nor swallows what follows:
// after any garbage and the ESC timeout, a plain key is a plain key again.
#include <gtest/gtest.h>

#include <random>

#include "event_notation.h"

namespace terminal {
namespace {

using testing::Pipeline;

// Bytes that make sequences likelier than uniform noise would.
char noiseByte(std::mt19937& rng) {
    static constexpr char kInteresting[] = "\x1b[O;<>?~uMm0123456789:ABCDPQRS\x07\x7f\r\n\t\x9b\xc3\xe2";
    if (rng() % 3 == 0) return char(rng() % 256);
    return kInteresting[rng() % (sizeof kInteresting - 1)];
}

TEST(RandomInput, GarbageNeverSticks) {
    for (bool kitty : {false, true}) {
        std::mt19937 rng(kitty ? 7 : 3);
        for (int round = 0; round < 2000; ++round) {
            Pipeline p(kitty);
            std::string bytes;
            size_t n = 1 + rng() % 40;
            for (size_t i = 0; i < n; ++i) bytes.push_back(noiseByte(rng));
            // Fed in random pieces, as reads cut them.
            size_t at = 0;
            while (at < bytes.size()) {
                size_t piece = 1 + rng() % 8;
                p.feed(std::string_view(bytes).substr(at, piece));
                at += piece;
            }
            p.flush();
            // A paste cut off by the noise is ended the way a terminal would.
            p.feed("\x1b[201~");
            p.flush();
            std::string after = p.feed("a");
            EXPECT_NE(after.find("+a"), std::string::npos)
                << "after " << ::testing::PrintToString(bytes) << " gave " << after;
        }
    }
}

}  // namespace
}  // namespace terminal
