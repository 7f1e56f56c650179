// Where a menu's selection bar goes for a cursor key, by the items' layout.
//
//   Previous, Next  the item before or after in the declared order,
//                   wrapping around (Left and Right)
//   Up, Down        the nearest item on the closest row above or below
//                   (nearest by column); past the top or bottom row the
//                   bar wraps to the other end when the items stand on
//                   more than one row; a menu on one row has no move, so
//                   Up and Down leave it as they leave any field
//   First, Last     the first or last item (Home and End)
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "runtime/screens/screen_decl.h"

namespace rt {

enum class MenuMove { Previous, Next, Up, Down, First, Last };

// The item (0-based) the bar moves to from item `from`; none when the
// menu has no move that way.
std::optional<size_t> menuMove(const std::vector<MenuItem>& items, size_t from, MenuMove move);

}  // namespace rt
