// Hot lists as the library reads them: a list's zones from the program's
// memory, where a zone lies on the screen, and its hot letter.
#pragma once

#include <vector>

#include "mouse/ml2.h"

namespace mouse {

inline constexpr int kButtonKind = 0x60, kBoxedButtonKind = 0x61, kTextAreaClass = 0x5B;

// The zones of the list at `list` (`length` bytes); an empty list, or one
// whose first byte is 0, is the default one-zone list.
std::vector<Zone> readList(Ml2& ml2, uint32_t& list, uint16_t& length);
std::vector<Zone> currentZones(Ml2& ml2);

// A zone's first text cell on the screen (0-based) and its cells: kind
// 0x61 is inset by one on each side.
struct Span {
    int row, col, cells;
};
Span textSpan(const Zone& z, int winRow, int winCol);
bool covers(const Zone& z, int winRow, int winCol, int row, int col);
// The zone's hot letter (the first character 0x21-0x5A of its text), or 0.
uint8_t hotLetter(Ml2& ml2, const Zone& z, int winRow, int winCol);
// Selects a zone: pointer off, HOTNAME from the screen, the highlight for
// a button, HOTROW and HOTCOL.
void selectZone(Ml2& ml2, const Zone& z, int winRow, int winCol);
void highlight(Ml2& ml2, const Zone& z, int winRow, int winCol);

// Button-bar mode for the pending hot request (button_bar.cpp): the zone
// it selected, on which a left press follows, or none.
std::optional<Zone> buttonBarMode(Ml2& ml2);

}  // namespace mouse
