// The caller's line array in the PC's memory as a LineStore: lines are
// read and written through the array's typed view, and block moves go
// through the line mover routine, as the editor's own code does them.
#pragma once

#include <functional>
#include <string>

#include "binding/arrays.h"
#include "editor/line_store.h"

namespace editor {

class MemoLines : public LineStore {
public:
    // The mover gets the destination line, the source line and the byte
    // count; it moves the bytes and, when closing a gap, blanks the freed
    // ones.
    using Mover = std::function<void(bind::StrRef to, bind::StrRef from, int32_t bytes)>;

    MemoLines(bind::ArrayView<bind::StrRef> lines, Mover mover) : lines_(lines), mover_(std::move(mover)) {}

    int width() const override { return lines_.elementSize(); }
    int capacity() const override { return lines_.count(); }
    std::string line(int i) const override;
    void setLine(int i, std::string_view text) override;
    void moveLines(int to, int from, int count) override;

    bind::StrRef at(int i) const { return lines_[i]; }
    const bind::ArrayView<bind::StrRef>& array() const { return lines_; }

private:
    bool inside(int i) const { return i >= 1 && i <= capacity(); }
    bind::ArrayView<bind::StrRef> lines_;
    Mover mover_;
};

}  // namespace editor
