// The editor's half of the clipboard link: the clip file to the desktop's
// clipboard after a Copy or Cut with Shift held on the Ctrl key, and the
// clipboard's text into the clip file before such a Paste.
#include "editor/editor.h"

namespace editor {

void Editor::windowsCopy() {}

bool Editor::windowsPaste() { return false; }

}  // namespace editor
