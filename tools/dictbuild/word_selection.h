// Which words of a system word list (one word a line, as Debian's
// word lists are) go into the dictionary: its lower-case words made of
// 'a'-'z' and the apostrophe, and the lower-cased forms of its
// capitalised words (one upper-case letter, then lower case) of three
// letters or more; at most 25 characters.  Anything else (accented
// letters, acronyms, inner capitals) is left out.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace dictbuild {

// The selected words, distinct, in the order of the list.
std::vector<std::string> selectWords(std::istream& list);

}  // namespace dictbuild
