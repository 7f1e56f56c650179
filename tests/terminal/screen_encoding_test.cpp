// How the renderer encodes a change of the screen: the shortest cursor
// moves, the row and cell shifts it finds, the bytes of typical editor
// changes (a character typed and deleted, a line opened and closed, the
// status field beside the cursor), and, for random sequences of frames, a
// model terminal fed the frames' bytes ends up showing what a full redraw
// of the last frame shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "frontend/terminal/cursor_moves.h"
#include "frontend/terminal/line_shifts.h"
#include "frontend/terminal/screen_renderer.h"
#include "model_terminal.h"

namespace terminal {
namespace {

using testing::ModelTerminal;

std::string printable(const std::string& bytes) {
    std::string s;
    for (unsigned char b : bytes) {
        if (b == 0x1b) s += "\\e";
        else if (b == '\r') s += "\\r";
        else if (b == '\n') s += "\\n";
        else if (b == '\b') s += "\\b";
        else s += char(b);
    }
    return s;
}

TEST(CursorMoves, TheShortestOfAbsoluteAndRelative) {
    struct Case {
        int fromRow, fromCol, row, col;
        const char* expected;
    };
    const Case cases[] = {
        {3, 4, 3, 4, ""},                        // already there
        {-1, -1, 0, 0, "\x1b[H"},                // nothing known: absolute
        {-1, -1, 4, 0, "\x1b[5H"},
        {-1, -1, 4, 9, "\x1b[5;10H"},
        {2, 3, 2, 4, "\x1b[C"},                  // along the row
        {2, 3, 2, 40, "\x1b[37C"},
        {2, 3, 2, 1, "\b\b"},                    // a few cells back: backspaces
        {2, 30, 2, 20, "\x1b[10D"},
        {2, 30, 2, 0, "\r"},
        {2, 30, 2, 2, "\x1b[28D"},                // a tie of two relative moves: the first found
        {2, 30, 2, 1, "\r\x1b[C"},
        {2, 30, 3, 0, "\r\n"},                   // the next row's start
        {2, 30, 3, 1, "\r\n\x1b[C"},
        {2, 30, 1, 30, "\x1b[A"},                // straight up or down
        {2, 30, 5, 30, "\x1b[3B"},
        {2, 30, 1, 29, "\x1b[A\b"},
        {1, 22, 0, 65, "\x1b[1;66H"},            // a tie: the absolute move
        {10, 5, 20, 70, "\x1b[21;71H"},
        {5, -1, 5, 0, "\r"},                     // the column unknown: CR or absolute
        {5, -1, 6, 0, "\r\n"},
        {5, -1, 5, 78, "\r\x1b[78C"},
        {-1, -1, 5, 78, "\x1b[6;79H"},
    };
    for (const Case& c : cases) {
        std::string out;
        appendCursorMove(c.fromRow, c.fromCol, c.row, c.col, out);
        EXPECT_EQ(printable(out), printable(c.expected))
            << "from " << c.fromRow << "," << c.fromCol << " to " << c.row << "," << c.col;
    }
}

// Looks for the shift tests: one per character.
std::vector<uint32_t> looks(const std::string& text) { return std::vector<uint32_t>(text.begin(), text.end()); }

TEST(LineShifts, CellShiftsWhereTheyPay) {
    struct Case {
        const char* shown;
        const char* target;
        std::optional<CellShift> expected;
    };
    const Case cases[] = {
        {"Welcome to the full-screen editor.   |", "Welcome to the fxull-screen editor.  |", CellShift{16, 1, 38}},
        {"Welcome to the fxull-screen editor.  |", "Welcome to the full-screen editor.   |", CellShift{16, -1, 38}},
        {"Welcome to the full-screen editor.   |", "Welcome to the fxyzull-screen editor.|", CellShift{16, 3, 38}},
        {"one two three four five six seven eigh", "one two three four five six seven eigh", std::nullopt},
        {"one two three four five six seven eigh", "one two three four five six seven eigX", std::nullopt},
        {"abcdefgh", "abcdefgX", std::nullopt},          // a short tail: cheaper written
        {"abcdefghijklmnopqrst", "ZYXWVUTSRQPONMLKJIHG", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto shown = looks(c.shown), target = looks(c.target);
        const auto found = findCellShift(shown.data(), target.data(), int(shown.size()));
        EXPECT_EQ(found, c.expected) << c.shown << " -> " << c.target;
        if (!found) continue;
        // After the shift every cell but the opened ones matches or is written.
        auto moved = shown;
        applyCellShift(moved.data(), *found, '?');
        int differing = 0;
        for (size_t i = 0; i < moved.size(); ++i) differing += moved[i] != target[i];
        EXPECT_LE(differing, std::abs(found->cells) + 2) << c.shown << " -> " << c.target;
    }
}

TEST(LineShifts, ARowsEndInColoursOfItsOwnIsKeptInPlace) {
    // A scroll bar's cell in colours of its own at the right edge: a
    // second ICH or DCH holds it rather than writing it again apart.
    struct Case {
        const char* shown;
        const char* target;
        CellShift expected;
    };
    const Case cases[] = {
        {"Welcome to the full-screen editor.    ", "Welcome xto the full-screen editor.   ", CellShift{8, 1, 35}},
        {"Welcome xto the full-screen editor.   ", "Welcome to the full-screen editor.    ", CellShift{8, -1, 35}},
    };
    for (const Case& c : cases) {
        auto shown = looks(c.shown), target = looks(c.target);
        shown.back() = target.back() = 0x7000 | '|';   // the bar: its own colours
        const auto found = findCellShift(shown.data(), target.data(), int(shown.size()));
        ASSERT_TRUE(found.has_value()) << c.shown << " -> " << c.target;
        EXPECT_EQ(*found, c.expected) << c.shown << " -> " << c.target;
        applyCellShift(shown.data(), *found, '?');
        int differing = 0;
        for (size_t i = 0; i < shown.size(); ++i) differing += shown[i] != target[i];
        EXPECT_EQ(differing, 1) << "only the opened cell is left to write: " << c.shown;
    }
}

TEST(LineShifts, RowShiftsFindTheMovedBand) {
    // Rows of 24 cells: distinct texts, so a band moved is plain to see.
    const std::vector<std::string> page = {
        "menu bar ...............", "the first line of text..", "a second line of text...",
        "the third line of text..", "and a fourth line here..", "fifth line of the page..",
        "sixth and last text line", "status row at the bottom"};
    auto screen = [](const std::vector<std::string>& rows) {
        std::vector<uint32_t> v;
        for (const std::string& r : rows) v.insert(v.end(), r.begin(), r.end());
        return v;
    };
    struct Case {
        const char* what;
        std::vector<std::string> target;
        std::optional<RowShift> expected;
    };
    auto opened = page;   // a line opened after the first text line
    opened.insert(opened.begin() + 2, "a new line typed here...");
    opened.erase(opened.begin() + 7);
    auto closed = page;   // the second text line closed
    closed.erase(closed.begin() + 2);
    closed.insert(closed.begin() + 6, "                        ");
    auto scrolled = page;   // the text scrolled up by three lines
    scrolled.erase(scrolled.begin() + 1, scrolled.begin() + 4);
    scrolled.insert(scrolled.begin() + 4, {"new line one............", "new line two............", "new line three.........."});
    auto retyped = page;
    retyped[3] = "THE THIRD LINE OF TEXT..";
    const Case cases[] = {
        {"a line opened", opened, RowShift{2, 6, 1}},
        {"a line closed", closed, RowShift{2, 6, -1}},
        {"scrolled by three", scrolled, RowShift{1, 6, -3}},
        {"one row changed", retyped, std::nullopt},
        {"nothing changed", page, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto shown = screen(page), target = screen(c.target);
        const auto found = findRowShift(shown, target, 24, int(page.size()));
        EXPECT_EQ(found, c.expected) << c.what;
        if (!found) continue;
        auto moved = shown;
        applyRowShift(moved, 24, *found, '?');
        int differing = 0;
        for (size_t i = 0; i < moved.size(); ++i) differing += moved[i] != target[i];
        EXPECT_LE(differing, 24 * std::abs(found->lines)) << c.what;
    }
}

// A screen of text rows for the renderer, all in one attribute unless set.
struct Frame {
    Frame(int cols, std::vector<std::string> text, uint8_t attr = 0x1F) : cols(cols), rows(int(text.size())) {
        cells.resize(size_t(cols * rows) * 2);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                cells[size_t(r * cols + c) * 2] = c < int(text[size_t(r)].size()) ? uint8_t(text[size_t(r)][size_t(c)]) : ' ';
                cells[size_t(r * cols + c) * 2 + 1] = attr;
            }
        view.cols = cols;
        view.rows = rows;
        view.cellHeight = 16;
        view.cursorVisible = false;
    }
    void colour(int row, int col, int n, uint8_t attr) {
        for (int c = col; c < col + n; ++c) cells[size_t(row * cols + c) * 2 + 1] = attr;
    }
    void cursorAt(int row, int col) {
        view.cursorVisible = true;
        view.cursorRow = row;
        view.cursorCol = col;
        view.cursorStart = 13;
        view.cursorEnd = 14;
    }
    const vpc::ScreenView& get() {
        view.cells = cells.data();
        return view;
    }
    int cols, rows;
    std::vector<uint8_t> cells;
    vpc::ScreenView view;
};

RendererOptions plain() { return {ColorMode::Ansi16, CursorStyle::Decscusr, false}; }

// The bytes drawing `after` over `before`, on a terminal of their size.
std::string change(Frame before, Frame after, RendererOptions options = plain()) {
    ScreenRenderer r(options);
    r.setTerminalSize(before.cols, before.rows);
    std::string out;
    r.render(before.get(), out);
    out.clear();
    r.render(after.get(), out);
    return out;
}

TEST(ScreenEncoding, TypicalEditorChanges) {
    // A menu bar with a status field (column 31, its own colours), text
    // rows with a scroll bar at the right edge.
    const std::vector<std::string> text = {
        "  File  Edit  Tools           1        ", "Welcome to the full-screen editor.     |",
        "This text is a memo of the demo file,  |", "shown 40 characters wide.  Type        |",
        "anywhere: words wrap at the margin.    |", "Try these keys and the menus.          |"};
    auto with = [&](int row, const char* line) {
        auto t = text;
        t[size_t(row)] = line;
        return t;
    };
    auto opened = text;   // a line opened after row 2
    opened.insert(opened.begin() + 3, "                                       |");
    opened.pop_back();
    auto closed = text;   // row 2 closed
    closed.erase(closed.begin() + 2);
    closed.push_back("                                       |");
    struct Case {
        const char* what;
        std::vector<std::string> after;
        bool typing;   // the cursor stands where a character goes, then after it
        const char* expected;
    };
    const Case cases[] = {
        {"a character typed mid-line: inserted, the bar at the end put back",
         with(1, "Welcome xto the full-screen editor.    |"), false, "\x1b[2;9H\x1b[@x\x1b[30C|"},
        {"a character deleted mid-line", with(1, "Welcome o the full-screen editor.      |"), false,
         "\x1b[2;9H\x1b[P\x1b[30C |"},
        {"a line opened: the rows below moved down in a scroll region", opened, false,
         "\x1b[4;6r\x1b[4H\x1b[L\x1b[r\x1b[4H                                       |"},
        {"a line closed: the rows below moved up", closed, false,
         "\x1b[3;6r\x1b[3H\x1b[M\x1b[r\x1b[6H                                       |"},
        {"typed at the end of a line: the character first, the status field inside a cursor save",
         [&] {
             auto t = with(1, "Welcome to the full-screen editor.x    |");
             t[0] = "  File  Edit  Tools           2        ";
             return t;
         }(),
         true, "x\x1b" "7\x1b[1;31H\x1b[30;46m2\x1b" "8"},
    };
    for (const Case& c : cases) {
        Frame before(40, text), after(40, c.after);
        before.colour(0, 30, 1, 0x30);
        after.colour(0, 30, 1, 0x30);
        if (c.typing) {
            before.cursorAt(1, 34);
            after.cursorAt(1, 35);
        }
        EXPECT_EQ(printable(change(before, after)), printable(c.expected)) << c.what;
    }
}

TEST(ScreenEncoding, TypingMidLineOnceSettled) {
    // Characters typed mid-line, a scroll bar's cell in colours of its own
    // at the right edge, the column field changing: once the first keys
    // have left the text's colours in force, each key deletes a cell
    // before the bar and inserts one at the cursor (the bar stays), types
    // the character, and draws the field between a save and a restore of
    // the cursor.
    const std::string typed = "xyzw";
    ScreenRenderer r(plain());
    r.setTerminalSize(40, 2);
    std::string out;
    for (size_t key = 0; key <= typed.size(); ++key) {
        std::string line = "Welcome " + typed.substr(0, key) + "to the full-screen editor.";
        line.resize(39, ' ');
        Frame f(40, {"  File  Edit  Tools           " + std::to_string(key), line + "|"});
        f.colour(0, 30, 1, 0x30);
        f.colour(1, 39, 1, 0x70);
        f.cursorAt(1, 8 + int(key));
        out.clear();
        r.render(f.get(), out);
    }
    EXPECT_EQ(printable(out), printable("\x1b[26C\x1b[P\x1b[26D\x1b[@w\x1b" "7\x1b[1;31H\x1b[30;46m4\x1b" "8"));
}

TEST(ScreenEncoding, BlanksErasedWhereTheTerminalErasesInTheBackground) {
    const std::vector<std::string> before = {"Welcome to the full-screen editor.     |",
                                             "This text is a memo of the demo file,  |"};
    struct Case {
        const char* what;
        std::vector<std::string> after;
        bool erases;
        const char* expected;
    };
    const Case cases[] = {
        {"a line cut short: its end erased", {"Welcome to the                         |", before[1]}, true,
         "\x1b[1;16H\x1b[19X"},
        {"the same where erasing would not keep the colour: spaces", {"Welcome to the                         |", before[1]},
         false, "\x1b[1;16H                   "},
        {"blanks inside a run: erased, then moved over", {"Welcome                          done. |", before[1]}, true,
         "\x1b[1;9H\x1b[25X\x1b[25Cdone."},
        {"a few blanks: written", {"Welcome to the    l-screen editor.     |", before[1]}, true, "\x1b[1;16H   "},
    };
    for (const Case& c : cases) {
        RendererOptions options = plain();
        options.eraseInBackground = c.erases;
        EXPECT_EQ(printable(change(Frame(40, before), Frame(40, c.after), options)), printable(c.expected)) << c.what;
    }
}

TEST(ScreenEncoding, NoShiftsOnAWiderTerminal) {
    // ICH and IL act on the terminal's whole width: beside a smaller PC
    // screen they would push text into the rest of the terminal.
    Frame before(10, {"abcdefghij", "klmnopqrst"}), after(10, {"aXbcdefghi", "klmnopqrst"});
    ScreenRenderer r(plain());
    r.setTerminalSize(20, 2);
    std::string out;
    r.render(before.get(), out);
    out.clear();
    r.render(after.get(), out);
    EXPECT_EQ(out.find("\x1b[@"), std::string::npos) << printable(out);
    EXPECT_EQ(printable(out), printable("\x1b[1;2HXbcdefghi"));
}

// Random editor-like frames (characters typed and deleted, lines opened
// and closed, cells and colours changed, the cursor moved): the model
// terminal fed every frame's bytes shows what a fresh renderer's full
// redraw of the last frame shows, and ends with the cursor in its place.
TEST(ScreenEncoding, IncrementalFramesShowWhatAFullRedrawShows) {
    constexpr int kCols = 16, kRows = 6;
    std::mt19937 rng(7);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    for (int run = 0; run < 200; ++run) {
        // Every other run on a terminal that erases in the background.
        RendererOptions options = plain();
        options.eraseInBackground = run % 2 == 1;
        std::vector<std::string> text(kRows, std::string(kCols, ' '));
        for (auto& row : text) {
            for (char& ch : row) ch = pick(3) ? char('a' + pick(26)) : ' ';
            if (pick(2)) std::fill(row.begin() + pick(kCols), row.end(), ' ');   // a line's end
        }
        Frame frame(kCols, text);
        ScreenRenderer incremental(options);
        incremental.setTerminalSize(kCols, kRows);
        ModelTerminal shown(kCols, kRows);
        std::string out;
        for (int step = 0; step < 12; ++step) {
            out.clear();
            incremental.render(frame.get(), out);
            shown.feed(out);
            // The next frame: one edit of a kind.
            auto cell = [&](int r, int c) -> uint8_t& { return frame.cells[size_t(r * kCols + c) * 2]; };
            const int r = pick(kRows), c = pick(kCols - 1);
            switch (pick(6)) {
                case 0:   // typed: the row's end moves right (its last cell stays)
                    for (int k = kCols - 2; k > c; --k) cell(r, k) = cell(r, k - 1);
                    cell(r, c) = uint8_t('A' + pick(26));
                    break;
                case 1:   // deleted
                    for (int k = c; k < kCols - 2; ++k) cell(r, k) = cell(r, k + 1);
                    cell(r, kCols - 2) = ' ';
                    break;
                case 2:   // a line opened or closed in rows 1..5
                case 3: {
                    const bool open = pick(2) == 0;
                    const int from = 1 + pick(kRows - 2);
                    for (int k = open ? kRows - 1 : from; open ? k > from : k < kRows - 1; open ? --k : ++k)
                        for (int x = 0; x < kCols; ++x)
                            frame.cells[size_t(k * kCols + x) * 2] = frame.cells[size_t((open ? k - 1 : k + 1) * kCols + x) * 2];
                    for (int x = 0; x < kCols; ++x) cell(open ? from : kRows - 1, x) = ' ';
                    break;
                }
                case 4: frame.colour(r, c, 1 + pick(kCols - c), uint8_t(pick(256))); break;
                default: cell(r, c) = uint8_t(pick(256)); break;
            }
            if (pick(2)) frame.cursorAt(pick(kRows), pick(kCols));
        }
        out.clear();
        incremental.render(frame.get(), out);
        shown.feed(out);

        ScreenRenderer fresh(options);
        fresh.setTerminalSize(kCols, kRows);
        ModelTerminal redrawn(kCols, kRows);
        std::string full;
        fresh.render(frame.get(), full);
        redrawn.feed(full);
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < kCols; ++col)
                ASSERT_TRUE(shown.at(row, col).looksLike(redrawn.at(row, col)))
                    << "run " << run << ", cell " << row << "," << col << ": shown row '" << shown.row(row)
                    << "', redrawn '" << redrawn.row(row) << "'";
        if (frame.view.cursorVisible) {
            EXPECT_EQ(shown.cursorRow(), frame.view.cursorRow) << "run " << run;
            EXPECT_EQ(shown.cursorCol(), frame.view.cursorCol) << "run " << run;
        }
    }
}

}  // namespace
}  // namespace terminal
