// Strings and raw bytes in memory; see views.h.
#include "binding/views.h"

#include <algorithm>

namespace bind {

namespace {

// The result points into the caller's characters, so it must be used or copied while they still
// exist. The callers below do so within the same expression that creates the temporary string.
std::string_view withoutTrailingBlanks(std::string_view s) {
    size_t end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

// `text` cut or blank padded to `n` bytes at `at`.
void writePadded(vpc::Memory& m, uint32_t at, uint16_t n, std::string_view text) {
    // For "AB" in a 5-byte field k is 2, so two bytes are copied and three blanks follow at at +
    // 2; longer text gives k = n and no blanks.
    size_t k = std::min<size_t>(text.size(), n);
    m.write(at, text.data(), k);
    m.fill(uint32_t(at + k), ' ', n - k);
}

}  // namespace

std::string StrRef::str() const {
    std::string s(len_, ' ');
    m_->read(addr_, s.data(), len_);
    return s;
}

std::string StrRef::clipped() const { return std::string(withoutTrailingBlanks(str())); }

void StrRef::set(std::string_view text) const { writePadded(*m_, addr_, len_, text); }

bool StrRef::operator==(std::string_view text) const { return withoutTrailingBlanks(str()) == withoutTrailingBlanks(text); }

std::string GroupRef::str() const {
    std::string s(size_, '\0');
    m_->read(addr_, s.data(), size_);
    return s;
}

void GroupRef::set(std::string_view text) const { writePadded(*m_, addr_, size_, text); }

}  // namespace bind
