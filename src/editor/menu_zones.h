// The pull-down menus' own variables: the hot list of the open menu's
// items, which the mouse library keeps by address while the menu is up
// (so it lives in the PC's memory, not on the stack).
#pragma once

#include "binding/views.h"

namespace editor {

// The most items a menu has (File's seven), 6 bytes each.
inline constexpr int kMostMenuItems = 7;

struct MenuVars : bind::Group<MenuVars> {
    using Group::Group;
    bind::Str<6 * kMostMenuItems> HOTLIST{this};
};

}  // namespace editor
