// Text between the DOS box's clipboard and the host's.
//
// On the DOS side the clipboard's text format holds code page 437 with
// CR LF line ends and ends in a NUL; on the host side it is UTF-8 with
// LF line ends, as every Unix program expects.  CR LF and LF are each
// other's counterpart, so a text copied out and pasted back is unchanged;
// a lone CR passes as itself both ways.
#pragma once

#include <string>
#include <string_view>

namespace vpc::clipboard_text {

// The host form of DOS text: everything before the first NUL (or all of
// `dos` when there is none), CR LF made LF, each byte as its character.
std::string fromDos(std::string_view dos);

// The DOS form of host text, without the terminating NUL: LF made CR LF
// (a CR LF stays as it is), characters code page 437 lacks and broken
// UTF-8 as '?'.  The result holds no NUL byte.
std::string toDos(std::string_view utf8);

}  // namespace vpc::clipboard_text
