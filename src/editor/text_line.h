// Small facts about one line of the memo, shared by every algorithm:
// lengths without the padding, blank and mark-only lines, word ends.
// Columns are 1-based as the editor counts them.
#pragma once

#include <string>
#include <string_view>

namespace editor {

// The paragraph marks: hidden (shown as a blank) and visible (the pilcrow
// of the PC character set); the transient bullet mark.
inline constexpr char kHiddenMark = '\xFF';
inline constexpr char kVisibleMark = '\x14';
inline constexpr char kBulletMark = '\xFD';

// Characters with codes above this end words for movement and wrapping.
inline constexpr unsigned char kLastWordChar = 168;
inline bool endsWord(char c) { return static_cast<unsigned char>(c) > kLastWordChar; }

// Length without trailing blanks.
int clippedLength(std::string_view line);
std::string clipped(std::string_view line);
bool isBlank(std::string_view line);
// The line holds just the paragraph mark (after optional blanks is not
// enough: the mark must stand in column 1 or follow one blank).
bool isMarkOnly(std::string_view line, char mark);
// The line without its leading blanks.
std::string withoutLeadingBlanks(std::string_view line);
// Character at column c (1-based); a blank outside the text.
char charAt(std::string_view line, int c);
// The first n characters, padded with blanks when the line is shorter.
std::string leftPart(std::string_view line, int n);
// From column c on (empty past the end).
std::string fromColumn(std::string_view line, int c);

}  // namespace editor
