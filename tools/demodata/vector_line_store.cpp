// The memo being laid out as a vector of lines; see vector_line_store.h.
#include "vector_line_store.h"

#include <algorithm>

namespace demodata {

VectorLineStore::VectorLineStore(int width, int capacity)
    : width_(width), lines_(size_t(std::max(0, capacity)), std::string(size_t(width), ' ')) {}

std::string VectorLineStore::line(int i) const {
    return inside(i) ? lines_[size_t(i - 1)] : std::string(size_t(width_), ' ');
}

void VectorLineStore::setLine(int i, std::string_view text) {
    if (!inside(i)) return;
    std::string s(text.substr(0, size_t(width_)));
    s.resize(size_t(width_), ' ');
    lines_[size_t(i - 1)] = std::move(s);
}

void VectorLineStore::moveLines(int to, int from, int count) {
    // The re-flow keeps both ranges inside the array; a move that would
    // leave it is dropped rather than reaching past the vector.
    if (count <= 0 || !inside(to) || !inside(from) || !inside(std::max(to, from) + count - 1)) return;
    const std::vector<std::string> block(lines_.begin() + (from - 1), lines_.begin() + (from - 1 + count));
    std::copy(block.begin(), block.end(), lines_.begin() + (to - 1));
    for (int k = to + count; k < from + count; ++k) lines_[size_t(k - 1)] = std::string(size_t(width_), ' ');
}

}  // namespace demodata
