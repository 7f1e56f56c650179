// String helpers; see strings.h.
#include "runtime/strings.h"

#include <algorithm>
#include <cstdint>

#include "binding/value.h"

namespace rt {

// Each helper reads a view and returns a fresh string or number, so the caller's text is never
// changed. Blank means the space character alone; tabs and NULs count as text. The searching and
// cutting helpers take 1-based positions, clip them in signed 64-bit arithmetic and subtract 1
// only when indexing the view. The numeric helpers hand over to the binding layer's conversion.
std::string upper(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

std::string lower(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

std::string clip(std::string_view text) {
    size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string leftJustify(std::string_view text) {
    // For all-blank text the search gives npos, which min turns into the full size: nothing is
    // kept and the same number of blanks is appended.
    size_t lead = std::min(text.find_first_not_of(' '), text.size());
    std::string s(text.substr(lead));
    s.append(lead, ' ');
    return s;
}

std::string centre(std::string_view text, int64_t width) {
    if (width <= 0) return {};
    size_t b = text.find_first_not_of(' ');
    std::string_view core;
    if (b != std::string_view::npos) core = text.substr(b, text.find_last_not_of(' ') - b + 1);
    size_t w = size_t(width);
    if (core.size() >= w) return std::string(core.substr(0, w));
    // Integer division rounds the left margin down: "abc" in width 6 gets 1 blank before it and 2
    // after.
    size_t left = (w - core.size()) / 2;
    std::string s(left, ' ');
    s += core;
    s.resize(w, ' ');
    return s;
}

std::string centre(std::string_view text) { return centre(text, int64_t(text.size())); }

std::string substring(std::string_view text, int64_t start, int64_t length) {
    if (length <= 0) return {};
    // The wanted range [start, start + length) clipped to [1, size + 1);
    // the end saturates, so huge arguments cannot overflow.
    const int64_t size = int64_t(text.size());
    int64_t end;
    if (__builtin_add_overflow(start, length, &end)) end = INT64_MAX;
    // Start -1 with length 4 ends before 3, so only positions 1 and 2 are returned.
    const int64_t from = std::max<int64_t>(start, 1);
    end = std::min(end, size + 1);
    if (from >= end) return {};
    return std::string(text.substr(size_t(from - 1), size_t(end - from)));
}

int64_t position(std::string_view pattern, std::string_view text, int64_t step, int64_t start) {
    if (pattern.empty() || step < 1) return 0;
    // Zero or negative when the pattern is longer than the text, so the loop never runs.
    const int64_t last = int64_t(text.size()) - int64_t(pattern.size()) + 1;   // last place it fits
    for (int64_t p = std::max<int64_t>(start, 1); p <= last; p += step) {
        if (text.compare(size_t(p - 1), pattern.size(), pattern) == 0) return p;
        if (step > last - p) break;   // the next step would pass the end (and could overflow)
    }
    return 0;
}

double numericValue(std::string_view text) { return bind::leadingNumber(text); }
bool isNumeric(std::string_view text) { return bind::isNumericText(text); }

}  // namespace rt
