// The text of an entry field while it is typed into, and the cursor in it.
//
// A string field's text is always the picture's width, blank padded; the
// cursor may stand on any of its cells or just after the last.  A number
// field is edited left-aligned as the characters typed so far; the cursor
// stays within them (or just after), and an edit that would leave no
// number of the picture is refused.  A refused edit changes nothing and
// reports false, so the field loop can sound the beep.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/screens/picture.h"

namespace rt {

class EntryEdit {
public:
    // Starts from the text the field shows (a number: trimmed; a number
    // field showing no number starts empty).
    EntryEdit(const Picture& p, std::string_view shown);

    // Types `ch` at the cursor, inserting or overwriting.
    bool type(uint8_t ch, bool insert);
    bool backspace();   // removes the character before the cursor
    bool erase();       // removes the character at the cursor
    void left();
    void right();
    void home();
    void end();         // after the last non-blank character
    void clear();       // the whole field
    void clearToEnd();  // from the cursor on

    // The field's text, `width` characters.
    std::string text() const;
    int cursor() const { return cursor_; }
    // Whether anything was typed or removed since the start.
    bool changed() const { return changed_; }

private:
    bool commit(std::string candidate, int cursor);
    int limit() const { return pic_.numeric() ? int(text_.size()) : pic_.width; }

    Picture pic_;
    std::string text_;   // strings: width characters; numbers: what was typed
    int cursor_ = 0;
    bool changed_ = false;
};

}  // namespace rt
