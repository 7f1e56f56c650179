// Drawing an open screen and moving one field's value between its
// variable and the screen:
//
//   display  variable -> screen (menus: the item number -> the bar;
//            memo areas: the lines from the top line)
//   update   screen -> variable (entry fields: the text shown, read
//            through the picture; menus: the bar -> the item number;
//            display fields and memo areas store nothing)
//   erase    blanks both (menus: item number 0 and the bar on item 1;
//            memo areas: every line of the memo and the area)
//
// The text a field shows on the screen is its value between ACCEPTs, so
// update reads the screen, not a copy.
#pragma once

#include <string>

#include "platform/core/memory.h"
#include "runtime/screens/open_screen.h"
#include "runtime/text_screen.h"

namespace rt {

// The screen's colours, boxes and texts, its fields blank and its menus
// with their bars.
void drawScreen(TextScreen& ts, const OpenScreen& s);
void drawMenu(TextScreen& ts, const OpenScreen& s, int n);

void displayField(TextScreen& ts, const vpc::Memory& m, OpenScreen& s, int n);
// False when the text shown stands for no value its variable can hold
// (the variable is then left as it was).
bool updateField(const TextScreen& ts, vpc::Memory& m, OpenScreen& s, int n);
void eraseField(TextScreen& ts, vpc::Memory& m, OpenScreen& s, int n);

// The characters shown in one row from (row, col), `width` of them.
std::string shownText(const TextScreen& ts, int row, int col, int width);

}  // namespace rt
