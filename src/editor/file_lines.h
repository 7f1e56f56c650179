// The text of DOS text files as memo lines, and the warning box's layout:
// the pure steps of reading, writing and warning, apart from DOS and the
// screen so they can be tested on their own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace editor {

// One file line (or the carried rest of one) cut to fit a memo line.
struct FilePiece {
    std::string text;      // what the memo line holds
    std::string rest;      // what goes on the next memo line
    bool carried = false;  // true when `rest` is still to be placed
};

// Splits `line` (clipped) when it is longer than `limit` columns: at its
// last blank at or before column `rightMargin` (at most limit + 1) that
// follows a word, a blank of the indentation not counting; with no such
// blank (a word longer than the width) at the limit itself, so every
// split makes progress.  The blank the line is split at, also one right
// after a word cut at the limit, belongs to neither piece.
FilePiece splitFileLine(std::string_view line, int limit, int rightMargin);

// Lays one file line after the other out on memo lines as the file's
// records bring them, exactly as splitFileLine would split each line
// whole.  A line longer than the record arrives as several records; a
// memo line is cut from their gathered text only once the text goes past
// the limit (so the cut is the one the whole line would get) or the line
// has ended, so a record's end never splits a word.  Blanks are text only
// when text follows them: a line padded with blanks lays out as without
// them.  What is held stays within the limit plus one record, apart from
// a run of blanks inside the line, which is held up to as many empty memo
// lines as a memo can ever have.
class FileLineLayout {
public:
    FileLineLayout(int limit, int rightMargin);

    // True when the next memo line needs the next record: no file line is
    // in hand, or too little of the one in hand to cut its memo line.
    bool wantsRecord() const;
    // Takes the next record (blank padded); `goesOn` when the file line
    // continues in the next record, so its blanks at the end are text if
    // text follows them.
    void take(std::string_view record, bool goesOn);
    // No record comes any more: the text in hand is all of its line.
    void finish();

    // True while part of a file line is still to be placed.
    bool inHand() const { return inHand_; }
    // The next memo line of the file line in hand (inHand(), and not
    // wantsRecord() unless finish() came); `carried` when more of the
    // same file line follows it (`rest` is not filled in).
    FilePiece next();

    // The blanks at the ends of records that a later record's text showed
    // to be inside their file line: the reader counts every record's end
    // blanks as blanks at a line end, which these are not.
    uint64_t innerBlanks() const { return innerBlanks_; }

private:
    std::string_view unplaced() const { return std::string_view(text_).substr(at_); }

    int limit_, rightMargin_;
    size_t maxBlankRun_;
    std::string text_;       // the line's text so far; placed up to at_, ends with a non-blank
    size_t at_ = 0;
    size_t blankRun_ = 0;    // blanks after text_ (from records the line goes on after), held as a count
    uint64_t openBlanks_ = 0;   // the reader's end blanks of the line's records since its last text
    uint64_t innerBlanks_ = 0;
    bool inHand_ = false;    // a file line is being placed
    bool goesOn_ = false;    // more of it is in records still to come
};

// The memo line as it is written to the file: cut before the paragraph
// mark `mark` when it has one, trailing blanks dropped.
std::string fileTextOf(std::string_view memoLine, char mark);

// The warning box's message laid out in lines of `kWarnWidth` columns: a
// "~" ends a line (so "~~" leaves an empty one), a word crossing a line end
// moves to the next line when a blank stands within 15 columns before the
// end (a longer word breaks at the end), and no line starts with blanks.
// The result is cut at `kWarnLength` characters.
inline constexpr int kWarnWidth = 40;
inline constexpr int kWarnLength = 200;
std::string warnLayout(std::string_view message);

}  // namespace editor
