// Editing an entry field's text; see entry_edit.h.
#include "runtime/screens/entry_edit.h"

#include <algorithm>

namespace rt {

// The text is set here directly, not through commit, so changed_ stays false: a field that is
// entered and left untouched is never read back from its shown characters. A string is cut or
// padded to the picture's width.
EntryEdit::EntryEdit(const Picture& p, std::string_view shown) : pic_(p) {
    if (!pic_.numeric()) {
        text_ = std::string(shown);
        text_.resize(size_t(pic_.width), ' ');
        return;
    }
    size_t b = shown.find_first_not_of(' ');
    // For "  42 " the bounds are 2 and 3, which gives "42". A blank field finds no bound and
    // leaves text_ empty.
    if (b != std::string_view::npos) text_ = std::string(shown.substr(b, shown.find_last_not_of(' ') - b + 1));
    if (!pic_.admits(text_)) text_.clear();
}

// The picture is asked before any member is touched; that is what lets a refused edit leave text,
// cursor and changed_ as they were. The callers therefore edit a copy and hand it over.
bool EntryEdit::commit(std::string candidate, int cursor) {
    if (!pic_.admits(candidate)) return false;
    if (pic_.numeric()) {
        // What was typed, without the blanks a removal leaves behind.
        size_t e = candidate.find_last_not_of(' ');
        candidate.resize(e == std::string::npos ? 0 : e + 1);
    }
    // Compared before the move empties the candidate. Once set the flag stays set, even if the old
    // text is typed again.
    changed_ = changed_ || candidate != text_;
    text_ = std::move(candidate);
    // Must follow the assignment, since for a number limit() is the length of the new text.
    cursor_ = std::min(cursor, limit());
    return true;
}

bool EntryEdit::type(uint8_t ch, bool insert) {
    const char c = char(ch);
    if (!pic_.numeric()) {
        if (cursor_ >= pic_.width) return false;
        std::string t = text_;
        if (insert) {
            // Nothing may be pushed off the field's end.
            if (t.back() != ' ') return false;
            // Dropping the last blank first keeps the width: with width 5, X typed at cursor 1
            // turns "AB   " into "AXB  ".
            t.pop_back();
            t.insert(size_t(cursor_), 1, c);
        } else {
            t[size_t(cursor_)] = c;
        }
        return commit(std::move(t), cursor_ + 1);
    }
    if (c == ' ') return false;
    std::string t = text_;
    // At the end of a number there is nothing to overwrite, so the character is appended: "12"
    // becomes "123" in either mode.
    if (insert || cursor_ >= int(t.size()))
        t.insert(size_t(cursor_), 1, c);
    else
        t[size_t(cursor_)] = c;
    return commit(std::move(t), cursor_ + 1);
}

bool EntryEdit::backspace() {
    if (cursor_ == 0) return false;
    std::string t = text_;
    t.erase(size_t(cursor_ - 1), 1);
    // The rest has moved left by one, so a blank at the end restores the fixed width. A number
    // simply gets shorter.
    if (!pic_.numeric()) t.push_back(' ');
    return commit(std::move(t), cursor_ - 1);
}

bool EntryEdit::erase() {
    if (cursor_ >= int(text_.size())) return false;
    std::string t = text_;
    t.erase(size_t(cursor_), 1);
    if (!pic_.numeric()) t.push_back(' ');
    return commit(std::move(t), cursor_);
}

void EntryEdit::left() { cursor_ = std::max(0, cursor_ - 1); }
void EntryEdit::right() { cursor_ = std::min(limit(), cursor_ + 1); }
void EntryEdit::home() { cursor_ = 0; }

void EntryEdit::end() {
    // "AB   " puts the cursor at 2; a full string puts it just after the last cell.
    size_t e = text_.find_last_not_of(' ');
    cursor_ = e == std::string::npos ? 0 : std::min(limit(), int(e) + 1);
}

void EntryEdit::clear() {
    commit(pic_.numeric() ? std::string() : std::string(size_t(pic_.width), ' '), 0);
}

void EntryEdit::clearToEnd() {
    std::string t = text_;
    if (pic_.numeric())
        t.resize(size_t(cursor_));
    else
        std::fill(t.begin() + cursor_, t.end(), ' ');
    commit(std::move(t), cursor_);
}

// Padding a number on the right gives the same form as the field's cells, so the field loop can
// compare the result with shownText.
std::string EntryEdit::text() const {
    std::string t = text_;
    t.resize(size_t(pic_.width), ' ');
    return t;
}

}  // namespace rt
