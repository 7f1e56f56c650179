// The conversions between clip-file records and the desktop clipboard's
// text: what a copy sends for each record, and the memo lines a paste
// makes of a clipboard text read piece by piece as the editor reads it.
#include <gtest/gtest.h>

#include <vector>

#include "editor/clipboard_lines.h"

namespace editor {
namespace {

constexpr char kMark = '\xFF';
const std::string M(1, kMark);

TEST(ClipboardLines, ACopySendsEachRecordAsItsLine) {
    struct Case {
        std::vector<std::string> records;
        bool eachLine;
        std::string sent;
    };
    const Case cases[] = {
        // Three lines of one paragraph: joined by one blank, two after an
        // end of sentence, CR LF and a blank where the mark was.
        {{"The first line   ", "ends here.", "Then the last" + M + "   "}, false,
         "The first line ends here.  Then the last\r\n "},
        {{"Why?", "Wow!", "so"}, false, "Why?  Wow!  so "},
        {{"", "   ", "x"}, false, "x "},                       // empty records send nothing
        {{"one", "two" + M, M}, true, "one\r\ntwo\r\n\r\n"},   // exactly one CR LF per line
        {{"a" + M + "b" + M}, true, "a\r\nb\r\n"},             // marks inside a record: no extra CR LF
        {{"   indented  "}, true, "   indented\r\n"},
    };
    for (const Case& c : cases) {
        std::string sent;
        for (const std::string& r : c.records) sent += clipboardTextOf(r, kMark, c.eachLine);
        EXPECT_EQ(sent, c.sent) << "each line " << c.eachLine << ", first record \"" << c.records[0] << "\"";
    }
}

// The paste loop over a whole text: pieces of `pieceBytes` from the
// reading position, cut at the NUL that ends the text.
std::vector<std::string> pasted(const std::string& text, int width, bool eachLine, int pieceBytes = 160) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size() && lines.size() < 1000) {
        const PastedLine l = pastedLineOf(std::string_view(text).substr(at, size_t(pieceBytes)), width, kMark, eachLine);
        EXPECT_GE(l.used, 1);
        EXPECT_LE(int(l.record.size()), width) << l.record;
        lines.push_back(l.record);
        at += size_t(l.used);
    }
    return lines;
}

TEST(ClipboardLines, APasteMakesMemoLinesOfTheClipboardsLines) {
    struct Case {
        std::string text;
        int width;
        bool eachLine;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one\r\ntwo\r\n", 20, false, {"one" + M, "two" + M}},
        {"one\r\ntwo\r\n", 20, true, {"one ", "two "}},            // the mark becomes a blank
        {"\r\n\r\nx", 20, false, {M, M, "x"}},                      // an empty line: a lone mark
        {"no end at all", 20, false, {"no end at all"}},           // no final CR LF: up to its last character
        {"alpha beta gamma delta", 12, false, {"alpha beta ", "gamma delta"}},   // split at the last blank
        {"alpha beta gamma delta\r\n", 12, false, {"alpha beta ", "gamma delta" + M}},
        {"abcdefghijklmnopqrstuvwxyz", 10, false, {"abcdefghij", "klmnopqrst", "uvwxyz"}},   // no blank: the width
        {"exactly ten\r\nnext", 12, false, {"exactly ten" + M, "next"}},   // the CR within the width, its LF past it
        {"exactly ten\r\nnext", 11, false, {"exactly ", "ten" + M, "next"}},   // no room for the mark
        {"tab\there \x01\x1F|", 20, false, {"tab\there \x01\x1F|"}},      // control bytes as they are
        // The two paragraph-mark characters (a no-break space is FFh in the
        // PC's code page) arrive as blanks: a mark inside a line would hide
        // the rest of it.
        {"alpha\xFF" "beta\x14gamma\r\n", 20, false, {"alpha beta gamma" + M}},
        {"a\xFF\xFF" "b", 20, true, {"a  b"}},
        {std::string(30, ' ') + "x", 10, false, {std::string(10, ' '), std::string(10, ' '), std::string(10, ' '), "x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pasted(c.text, c.width, c.eachLine), c.lines)
            << "text \"" << c.text << "\", width " << c.width << ", each line " << c.eachLine;
}

TEST(ClipboardLines, ALongTextIsReadWhollyWhateverThePieceLength) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "word" + std::to_string(i) + (i % 17 == 16 ? "\r\n" : " ");
    for (int pieceBytes : {20, 79, 160}) {
        const std::vector<std::string> lines = pasted(text, 19, false, pieceBytes);
        std::string back;
        for (const std::string& l : lines) back += l.back() == kMark ? l.substr(0, l.size() - 1) + "\r\n" : l;
        EXPECT_EQ(back, text) << "pieces of " << pieceBytes;
    }
}

}  // namespace
}  // namespace editor
