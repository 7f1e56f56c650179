// What the decoder makes of the terminal's bytes never depends on how the
// reads cut them: fed in any pieces (every cut of a sample in two, one
// byte at a time, random pieces of random noise), the reports are those
// of the bytes fed at once, once the motion runs of the separate reads
// are merged as one read would merge them.
#include <gtest/gtest.h>

#include <random>

#include "event_notation.h"

namespace terminal {
namespace {

std::string describe(const TermEvent& e) {
    char buf[96];
    if (const auto* k = std::get_if<KeyReport>(&e)) {
        std::snprintf(buf, sizeof buf, "key(%s,%X,m%X,a%d,s%d,p%d,t%u)", std::string(vpc::keyName(k->key)).c_str(),
                      unsigned(k->ch), k->mods, int(k->action), k->sequence, int(k->keypad), k->textLength);
        return buf;
    }
    if (const auto* m = std::get_if<MouseReport>(&e)) {
        std::snprintf(buf, sizeof buf, "mouse(%d,%d,%d,%d,m%X%s)", int(m->kind), m->button, m->col, m->row, m->mods,
                      m->suspect ? ",suspect" : "");
        return buf;
    }
    if (std::holds_alternative<PasteStart>(e)) return "paste{";
    if (const auto* p = std::get_if<PasteEnd>(&e)) return p->truncated ? "}cut" : "}";
    if (const auto* k = std::get_if<KittyFlagsReply>(&e)) return "kitty" + std::to_string(k->flags);
    if (std::holds_alternative<DeviceAttributesReply>(e)) return "DA";
    const auto& s = std::get<StatusReply>(e);
    return std::string(s.valid ? "status:" : "status?:") + std::string(s.setting());
}

std::string describe(const std::vector<TermEvent>& events) {
    std::string s;
    for (const TermEvent& e : events) s += describe(e) + " ";
    return s;
}

// The reports of `bytes` read in the pieces that `cuts` (ascending
// offsets) make, the ESC timeout passed at the end.
std::vector<TermEvent> readInPieces(std::string_view bytes, const std::vector<size_t>& cuts) {
    InputDecoder d;
    std::vector<TermEvent> events;
    size_t at = 0;
    for (size_t cut : cuts) {
        d.feed(bytes.substr(at, cut - at), events);
        at = cut;
    }
    d.feed(bytes.substr(at), events);
    d.flush(events);
    coalesceMotion(events);
    return events;
}

// Samples of every kind of input, alone and run together.
std::vector<std::string> samples() {
    const std::string digits(70, '7');
    const std::vector<std::string> parts = {
        "ab\xc3\xa9\xe2\x94\x80\r\t\x7f\x01",
        "\x1b[1;5C\x1b[A\x1bOP\x1b[15;2~\x1b[3$\x1b[[B\x1bO5A",
        "\x1bx\x1b\x7f\x1b\x1b[A\x1b\xc3\xa9",
        "\x1b[97;5:3u\x1b[57441u\x1b[27;5;13~\x1b[97;1;96:97u",
        "\x1b[<0;10;5M\x1b[<32;11;5M\x1b[<32;12;5M\x1b[<0;12;5m\x1b[<35;13;6M\x1b[<35;14;6M\x1b[M !!",
        "\x1b[<31;7;4M\x1b[<31;8;4M\x1b[<2;9;4M\x1b[<2;9;4m\x1b[<34;10;4M",
        "\x1b[200~Hi\x1b[31m\r\n\x1b]0;t\x07\x1bxyo\xc3\xa9\x1b[201~",
        "\x1b[" + digits + "A\x1bO" + digits + "Bq",
        "\x1b]11;rgb:0000/0000/0000\x1b\\\x1bP1$r0;48:2::1:2:3m\x1b\\\x1b[?1u\x1b[?62;22c",
        "\x1b]0;ab\x1b[Bc\x1bPa\x1b]x",
        "\xe0\x81\x81\xed\xa0\x80\xf4\x90\x80\x80\xe2x",
    };
    std::vector<std::string> out = parts;
    for (size_t i = 0; i + 1 < parts.size(); ++i) out.push_back(parts[i] + parts[i + 1]);
    return out;
}

TEST(SplitInvariance, EveryCutInTwoGivesTheSameReports) {
    for (const std::string& s : samples()) {
        const std::vector<TermEvent> whole = readInPieces(s, {});
        for (size_t cut = 1; cut < s.size(); ++cut) {
            const std::vector<TermEvent> split = readInPieces(s, {cut});
            EXPECT_EQ(describe(split), describe(whole)) << ::testing::PrintToString(s) << " cut at " << cut;
        }
    }
}

TEST(SplitInvariance, OneByteAtATimeGivesTheSameReports) {
    for (const std::string& s : samples()) {
        std::vector<size_t> cuts;
        for (size_t i = 1; i < s.size(); ++i) cuts.push_back(i);
        EXPECT_EQ(describe(readInPieces(s, cuts)), describe(readInPieces(s, {}))) << ::testing::PrintToString(s);
    }
}

TEST(SplitInvariance, NoiseInRandomPiecesGivesTheSameReports) {
    static constexpr char kInteresting[] = "\x1b[O]P;<>?~uMm0123456789:$ABCDPQRS\\\x07\x7f\r\n\t\x9b\xc3\xa9\xe2\xed";
    std::mt19937 rng(11);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        const size_t n = 1 + rng() % 120;
        for (size_t i = 0; i < n; ++i)
            bytes.push_back(rng() % 4 == 0 ? char(rng() % 256) : kInteresting[rng() % (sizeof kInteresting - 1)]);
        std::vector<size_t> cuts;
        for (size_t at = 1 + rng() % 9; at < bytes.size(); at += 1 + rng() % 9) cuts.push_back(at);
        EXPECT_EQ(describe(readInPieces(bytes, cuts)), describe(readInPieces(bytes, {})))
            << ::testing::PrintToString(bytes);
    }
}

}  // namespace
}  // namespace terminal
