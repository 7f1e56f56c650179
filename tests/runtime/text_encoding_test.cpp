// The host text files' encoding: the codec on its own (every character of
// code page 437 written and read back as itself; what UTF-8 cannot give
// is counted), and text files read and written in UTF-8 through DOS: the
// counts a reader gets, line ends written as asked, characters cut by a
// DOS block.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "binding/error_codes.h"
#include "binding/far_heap.h"
#include "error_state.h"
#include "platform/pc/pc.h"
#include "runtime/text_encoding.h"
#include "runtime/text_file.h"
#include "support/fake_frontend.h"

namespace rt {
namespace {

namespace fs = std::filesystem;
using bind::err::Ok;

TEST(TextEncoding, EveryCharacterWrittenReadsBackAsItself) {
    for (TextEncoding enc : {TextEncoding::Cp437, TextEncoding::Utf8}) {
        for (int b = 0; b < 256; ++b) {
            // Building the string by count keeps byte 0 as a character; made from a C string it
            // would be empty.
            const std::string host = encodeHostText(std::string(1, char(b)), enc);
            const HostChar c = decodeHostChar(host, enc);
            EXPECT_TRUE(c.exact) << "byte " << b;
            EXPECT_EQ(c.byte, b) << "byte " << b;
            // The length must cover the whole sequence, as a reader moves on by it and would
            // otherwise take leftover bytes for further characters.
            EXPECT_EQ(c.length, host.size()) << "byte " << b;
        }
    }
    // ASCII and the control codes stay bytes in UTF-8 too.
    EXPECT_EQ(encodeHostText("a\tb\x1A", TextEncoding::Utf8), "a\tb\x1A");
    // Three bytes become 2, 3 and 2 bytes: encoded text can be longer than the record it came
    // from.
    EXPECT_EQ(encodeHostText("\x82\xC4\xFF", TextEncoding::Utf8), "\xC3\xA9\xE2\x94\x80\xC2\xA0");
}

TEST(TextEncoding, WhatUtf8CannotGiveIsTheSquareAndCounted) {
    struct Case {
        const char* what;
        std::string front;
        uint8_t byte;
        size_t length;
        bool exact;
    };
    const Case cases[] = {
        {"e acute", "\xC3\xA9x", 0x82, 2, true},
        {"box drawing", "\xE2\x94\x80", 0xC4, 3, true},
        {"euro: not in code page 437", "\xE2\x82\xAC", kUnknownChar, 3, false},
        {"a smiley: only the glyph of 01h", "\xE2\x98\xBA", kUnknownChar, 3, false},
        {"a house: only the glyph of 7Fh", "\xE2\x8C\x82", kUnknownChar, 3, false},
        {"emoji", "\xF0\x9F\x98\x80", kUnknownChar, 4, false},
        {"a lone continuation byte", "\x80z", kUnknownChar, 1, false},
        {"a Latin-1 byte", "\xE9t\xE9", kUnknownChar, 1, false},
        {"cut off by the end of the data", "\xE2\x94", kUnknownChar, 1, false},
        {"overlong", "\xC0\xAF", kUnknownChar, 1, false},
    };
    for (const Case& c : cases) {
        // Well-formed characters without a counterpart are consumed whole, giving one square each.
        // Broken sequences give up just one byte, so decoding picks up again at the next: in the
        // Latin-1 case the "t" after E9h is not swallowed.
        const HostChar h = decodeHostChar(c.front, TextEncoding::Utf8);
        EXPECT_EQ(int(h.byte), int(c.byte)) << c.what;
        EXPECT_EQ(h.length, c.length) << c.what;
        EXPECT_EQ(h.exact, c.exact) << c.what;
    }
}

// Runs a whole machine on a temporary host directory, with UTF-8 set for its text files. The
// machine is built on the front end and the error state on the machine, so they are made in that
// order and released in reverse.
struct Utf8Files : ::testing::Test {
    fs::path root;
    std::unique_ptr<vpc::testing::FakeFrontend> fe;
    std::unique_ptr<vpc::Pc> pc;
    std::unique_ptr<testing::ErrorState> errors;
    bind::VarRef record;

    void SetUp() override {
        std::string t = (fs::temp_directory_path() / "rtenc-XXXXXX").string();
        // mkdtemp() writes the final name over the X's in t. If it fails, the test body is skipped
        // and root stays empty, so TearDown() has nothing to remove.
        ASSERT_NE(mkdtemp(t.data()), nullptr);
        root = t;
        vpc::Settings s;
        s.startDir = root.string();
        s.dataDir = (root / "data").string();
        s.textEncoding = TextEncoding::Utf8;
        fe = std::make_unique<vpc::testing::FakeFrontend>();
        pc = std::make_unique<vpc::Pc>(*fe, s);
        errors = std::make_unique<testing::ErrorState>(pc->machine());
        // The heap hands out a segment, and shifting it left by 4 turns it into a linear address.
        // The 160 bytes set where a long line is split.
        record = bind::VarRef::string(uint32_t(*bind::FarHeap(pc->machine()).allocate(160)) << 4, 160);
    }
    void TearDown() override {
        // The error state was built on the machine and has to go before it; the directory is
        // removed once the machine no longer uses it.
        errors.reset();
        pc.reset();
        fs::remove_all(root);
    }
    std::vector<std::string> readAll(TextFile& f) {
        std::vector<std::string> lines;
        // Any result but Ok ends the loop, so an error shows up as missing lines.
        while (f.next(record) == Ok) {
            const std::string s = bind::Var(pc->memory(), record).str();
            // Records come padded with blanks to 160, which are cut off here. For a blank record
            // find_last_not_of() gives npos, and npos + 1 is 0, an empty string. Blanks from the
            // file are lost as well, so only the reader's count can show them.
            lines.push_back(s.substr(0, s.find_last_not_of(' ') + 1));
        }
        return lines;
    }
};

TEST_F(Utf8Files, AReaderCountsWhatTheRecordsCannotKeep) {
    // A two-byte character across the first DOS block's end (byte 511).
    const std::string across = std::string(511, 'x') + "\xC3\xA9" + "\n";
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
        uint32_t unknown, blanks, crLf, lf;
        bool lastEnded;
    };
    const Case cases[] = {
        {"accents, CR LF", "caf\xC3\xA9\r\nna\xC3\xAFve\r\n", {"caf\x82", "na\x8Bve"}, 0, 0, 2, 0, true},
        {"LF, no last end", "a\nb", {"a", "b"}, 0, 0, 0, 1, false},
        {"trailing blanks", "a  \nb\n", {"a", "b"}, 0, 2, 0, 2, true},
        {"Ctrl-Z is a character", "a\x1A" "b\n", {"a\x1A" "b"}, 0, 0, 0, 1, true},
        {"broken bytes", "\xFF\xFE ok\n", {"\xFE\xFE ok"}, 2, 0, 0, 1, true},
        {"across a block", across, {std::string(160, 'x'), std::string(160, 'x'), std::string(160, 'x'),
                                    std::string(31, 'x') + "\x82"}, 0, 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the bytes are on the host
        // before DOS opens the file. Each case overwrites the one before.
        std::ofstream(root / "in.txt", std::ios::binary) << c.bytes;
        TextFile f(pc->machine(), errors->binder);
        ASSERT_EQ(f.open("IN.TXT"), Ok) << c.what;
        // In the block case, C3h is byte 511 and A9h byte 512, the first of the next block, and
        // they must still join into one character. The 512 characters fill three records of 160
        // and leave 32, yet count as a single line end. In the broken case both bytes become the
        // square, so the second FEh is a replacement too.
        EXPECT_EQ(readAll(f), c.lines) << c.what;
        // The counts grow as lines are read, so they are compared after readAll() has reached the
        // end.
        const TextFile::ReadStats& s = f.readStats();
        EXPECT_EQ(s.unknownChars, c.unknown) << c.what;
        EXPECT_EQ(s.trailingBlanks, c.blanks) << c.what;
        EXPECT_EQ(s.crLfEnds, c.crLf) << c.what;
        EXPECT_EQ(s.lfEnds, c.lf) << c.what;
        EXPECT_EQ(s.lastLineEnded, c.lastEnded) << c.what;
        f.close();
    }
}

TEST_F(Utf8Files, LinesAreWrittenInUtf8WithTheLineEndAsked) {
    TextFile f(pc->machine(), errors->binder);
    ASSERT_EQ(f.create("OUT.TXT"), Ok);
    // The two trailing blanks are dropped before the line end is written, while the character
    // before them grows to two bytes.
    EXPECT_EQ(f.append("caf\x82  ", TextFile::LineEnd::Lf), Ok);
    EXPECT_EQ(f.append("\xC4\xC4", TextFile::LineEnd::CrLf), Ok);
    // Nothing follows the text, so the file ends right after "end".
    EXPECT_EQ(f.append("end", TextFile::LineEnd::None), Ok);
    EXPECT_EQ(f.commit(), Ok);
    EXPECT_EQ(f.close(), Ok);
    // The file is read from the host after closing, in binary, so that the exact line end bytes
    // are compared.
    std::ifstream in(root / "OUT.TXT", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), "caf\xC3\xA9\n\xE2\x94\x80\xE2\x94\x80\r\nend");
}

}  // namespace
}  // namespace rt
