// QVECLIPCTRL's own variables: the hot list the mouse library keeps by
// address while the dialog is open.
#pragma once

#include "binding/views.h"

namespace editor {

struct ClipControlVars : bind::Group<ClipControlVars> {
    using Group::Group;
    bind::Str<24> HOTLIST{this};   // the toggle's label and the three buttons, 6 bytes each
};

}  // namespace editor
