// Draws the PC's text screen on a terminal.
//
// The renderer keeps a copy of what the terminal shows, cell by cell, and
// for each frame writes only the cells that differ, then the cursor, in as
// few bytes as it finds: rows and row ends that moved are moved by the
// terminal (line_shifts.h), the changed cells go out as runs, the runs in
// the colours in force first (the others between a save and a restore of
// the cursor when it is to stay where those left it), a short unchanged
// gap inside a run written again rather than moved over, and every cursor
// move the shortest (cursor_moves.h).  It writes into a string, which the frontend sends in
// one write: the renderer itself never touches a terminal, so tests read
// its bytes.
//
// Every character goes through code page 437's glyphs (01h-1Fh and 7Fh
// as the PC's symbols, 00h and FFh blank): no byte of text memory reaches
// the terminal as a control character.  Colours are the PC's sixteen, as
// the VGA's exact RGB values on a true-colour terminal and as the sixteen
// ANSI colours otherwise (bright ones through 90-97 and 100-107).  The
// PC screen sits at the top left of a larger terminal; on a smaller one a
// one-line message says what size is needed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/terminal/line_shifts.h"
#include "platform/frontend_interface.h"

namespace terminal {

enum class ColorMode : uint8_t { Ansi16, TrueColor };
// How the cursor's shape is set: DECSCUSR, or the Linux console's own
// "CSI ? n c".
enum class CursorStyle : uint8_t { Decscusr, LinuxConsole };

struct RendererOptions {
    ColorMode color = ColorMode::Ansi16;
    CursorStyle cursor = CursorStyle::Decscusr;
    // Wrap long frames in synchronized-output mode 2026, so a terminal
    // that knows it shows each frame whole (others ignore the mode).
    bool synchronizedOutput = true;
    // The terminal erases in the background colour in force (ECH), as
    // xterm and its kin, tmux and the Linux console do: a row of blanks
    // is then erased rather than written.  GNU screen does not by default.
    bool eraseInBackground = false;
};

class ScreenRenderer {
public:
    explicit ScreenRenderer(RendererOptions options = {});

    // The terminal's size in cells (0: unknown, taken as large enough).
    // The next frame redraws everything.
    void setTerminalSize(int cols, int rows);
    // The terminal's contents are unknown (another program had it, it was
    // reset): the next frame redraws everything.
    void invalidate();
    // Colours from now on as `mode`; when that is a change, the next
    // frame redraws everything in it.
    void setColorMode(ColorMode mode);
    ColorMode colorMode() const { return options_.color; }
    // Appends what makes the terminal show `view`; nothing when it does.
    void render(const vpc::ScreenView& view, std::string& out);
    // Draws the last view again, as far as it is not shown (after a
    // resize or invalidate()).
    void rerender(std::string& out);

    // The line shown on a terminal smaller than the PC screen.
    static std::string tooSmallMessage(int needCols, int needRows, int cols, int rows);

private:
    enum class Shape : uint8_t { Underline, Block };
    static constexpr uint32_t kUnknown = 0xFFFFFFFF;

    void draw(std::string& out);
    void drawTooSmall(std::string& out);
    // Changed cells next to each other (or across a cheap gap) that one
    // look's colours show: [col, end) of a row.
    struct Run {
        int row, col, end;
        uint32_t colours;
    };
    void drawCells(std::string& body);
    // The row and cell shifts that turn shown_ toward target_, sent.
    void moveShifted(std::string& body);
    // runs_ drawn: those the colours in force show first, then the others.
    void drawRuns(bool whole, std::string& body);
    void shiftRows(const RowShift& shift, std::string& body);
    void shiftCells(int row, const CellShift& shift, std::string& body);
    void collectRuns();
    // Cells from..to of the row are few and shown by `colours` (joined
    // with theirs): writing them again is cheaper than moving over them.
    bool gapIsCheap(int row, int from, int to, uint32_t& colours) const;
    // Whether the look `l` can be drawn in a run of `colours`: the same
    // colours, or a blank on the same background.  A run of blanks takes
    // the first other colours joined.
    static bool joinColours(uint32_t& colours, uint32_t l);
    void drawRun(const Run& run, std::string& body);
    // How many blanks from `col` on in the run ECH erases, when that is
    // shorter than writing them; 0 when not.
    int erasable(const Run& run, int col) const;
    void drawCursor(std::string& body);
    // The view's cursor is shown: visible, with a shape, on the screen.
    bool cursorWanted() const;
    void moveTo(int row, int col, std::string& out);
    void setLook(uint32_t look, std::string& out);
    // The look in force after drawing `l` with `inForce` in force (a
    // blank keeps the foreground), and the SGR that sets `to` from `from`.
    static uint32_t lookFor(uint32_t inForce, uint32_t l);
    std::string sgr(uint32_t from, uint32_t to) const;
    // The runs the colours `inForce` do not show (`whole`: of a screen
    // drawn whole).
    void drawOthers(uint32_t inForce, bool whole, std::string& body);
    uint32_t lookAt(int index) const;

    RendererOptions options_;
    std::array<std::string, 256> glyphs_;
    int termCols_ = 0, termRows_ = 0;

    // The last view, copied, so a resize can redraw it.
    vpc::ScreenView view_;
    std::vector<uint8_t> cells_;
    bool haveView_ = false;

    // What the terminal shows.
    std::vector<uint32_t> shown_;       // per cell: glyph, colours and blink
    std::vector<uint32_t> target_;      // the same for the frame being drawn
    std::vector<Run> runs_;             // the frame's runs, row by row
    bool shownValid_ = false;           // false: redraw everything
    bool shownUnknown_ = false;         // every cell of shown_ is unknown
    bool messageShown_ = false;
    int messageCols_ = 0, messageRows_ = 0;
    int curRow_ = -1, curCol_ = -1;     // where the terminal's cursor is (-1: unknown)
    uint32_t curLook_ = kUnknown;       // the colours in force
    std::optional<bool> cursorVisible_;
    std::optional<Shape> cursorShape_;
};

}  // namespace terminal
