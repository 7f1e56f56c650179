// The memo being laid out, held as a vector of lines, in the shape the
// editor's re-flow works on (editor/line_store.h): lines outside the array
// read blank and are never written, a written line is cut or padded to the
// width, and a closing move blanks the lines it frees.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/line_store.h"

namespace demodata {

class VectorLineStore : public editor::LineStore {
public:
    VectorLineStore(int width, int capacity);

    int width() const override { return width_; }
    int capacity() const override { return int(lines_.size()); }
    std::string line(int i) const override;
    void setLine(int i, std::string_view text) override;
    void moveLines(int to, int from, int count) override;

private:
    bool inside(int i) const { return i >= 1 && i <= capacity(); }
    int width_;
    std::vector<std::string> lines_;
};

}  // namespace demodata
