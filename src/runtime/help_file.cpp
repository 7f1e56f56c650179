// Help file source, compiled form and reader; see help_file.h.
#include "runtime/help_file.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <unordered_set>

#include "platform/cp437.h"
#include "runtime/strings.h"

namespace rt {

namespace {

// Converts help text between readable source, HelpWindow values and the compiled image.
// parseHelpSource first rewrites each source line as a compiled line and passes it to decodeLine,
// which HelpFile::window uses as well, so lines and columns of references follow one set of rules
// for both inputs. compileHelp goes the other way, writing a directory of fixed-size entries and
// then the bodies. HelpFile::load checks the header and the directory; a body is decoded anew
// whenever window asks for it.
constexpr std::string_view kMagic = "EDHELP\x1A";
constexpr uint8_t kVersion = 2;
// Twelve characters and at least one zero, which is why validName refuses a name of 13.
constexpr size_t kNameBytes = 13;
constexpr size_t kEntryBytes = kNameBytes + 8;
constexpr char kEscape = '\x00', kRefStart = '\x01', kRefShown = '\x02', kRefEnd = '\x03', kLineEnd = '\n';

// The bytes the compiled form gives a meaning; as text they are escaped.
bool special(char c) { return c == kEscape || c == kRefStart || c == kRefShown || c == kRefEnd || c == kLineEnd; }

// A marked byte grows to two, so a 00h in the text becomes 00h 00h; findMarker and unescaped rely
// on this pairing.
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (special(c)) out.push_back(kEscape);
        out.push_back(c);
    }
    return out;
}

// Where the next unescaped `marker` is in `raw` from `from`, or npos.
size_t findMarker(std::string_view raw, char marker, size_t from) {
    // The byte after an escape is stepped over whatever it is: in 00h 0Ah 41h 0Ah the search for a
    // line end from 0 gives 3, not 1. `from` must not point at the second byte of such a pair.
    for (size_t i = from; i < raw.size(); ++i) {
        if (raw[i] == kEscape) {
            ++i;
        } else if (raw[i] == marker) {
            return i;
        }
    }
    return std::string_view::npos;
}

// The text of a compiled run without its escapes (an escape at the very
// end, in a damaged file, escapes nothing).
std::string unescaped(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        // The increment moves onto the escaped byte, which is then copied even if it is itself
        // 00h.
        if (raw[i] == kEscape && ++i == raw.size()) break;
        out.push_back(raw[i]);
    }
    return out;
}

// The next compiled line of `body` (up to an unescaped line end), taken off it.
std::string_view takeLine(std::string_view& body) {
    const size_t end = findMarker(body, kLineEnd, 0);
    std::string_view line = body.substr(0, end);
    // Without a line end the whole rest was taken, and emptying `body` is what ends the loop in
    // HelpFile::window.
    body.remove_prefix(end == std::string_view::npos ? body.size() : end + 1);
    return line;
}

std::string trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

void put16(std::string& out, uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}
void put32(std::string& out, uint32_t v) {
    put16(out, uint16_t(v));
    put16(out, uint16_t(v >> 16));
}
// The bytes go through uint8_t because a signed char of 80h or more would spread its sign over the
// higher bits. The caller must have checked that four bytes are there.
uint32_t get32(std::string_view s, size_t at) {
    return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
           uint32_t(uint8_t(s[at + 3])) << 24;
}

// Passing names hold no marker bytes, so parseHelpSource can place a target between markers
// unescaped. The cast matters: isalnum is undefined for a negative char.
bool validName(std::string_view n) {
    if (n.empty() || n.size() >= kNameBytes) return false;
    return std::all_of(n.begin(), n.end(), [](char c) { return std::isalnum(uint8_t(c)) || c == '_' || c == '-'; });
}

// Splits a compiled line into what is shown and its references.
void decodeLine(std::string_view raw, int lineNo, HelpWindow& w) {
    // The length of `shown` so far is the current column, counted without escapes, markers and
    // targets. "See ", 01h, "KEYS", 02h, "keys", 03h gives the line "See keys" and a reference at
    // column 4 with length 4.
    std::string shown;
    size_t i = 0;
    while (i < raw.size()) {
        if (raw[i] == kEscape) {
            if (i + 1 < raw.size()) shown.push_back(raw[i + 1]);
            i += 2;
            continue;
        }
        if (raw[i] != kRefStart) {
            shown.push_back(raw[i++]);
            continue;
        }
        // Both searches skip escaped bytes, so an escaped 03h inside the shown text does not end
        // the reference early.
        const size_t mid = findMarker(raw, kRefShown, i + 1);
        const size_t end = findMarker(raw, kRefEnd, i + 1);
        if (mid == std::string_view::npos || end == std::string_view::npos || end < mid) {
            ++i;   // a broken marker is dropped, the text kept
            continue;
        }
        HelpReference r;
        r.target = unescaped(raw.substr(i + 1, mid - i - 1));
        r.line = lineNo;
        // Taken before the shown text is appended, so that it is the column where that text
        // starts.
        r.column = int(shown.size());
        const std::string text = unescaped(raw.substr(mid + 1, end - mid - 1));
        r.length = int(text.size());
        shown.append(text);
        w.refs.push_back(r);
        i = end + 1;
    }
    w.lines.push_back(shown);
}

}  // namespace

std::optional<std::vector<HelpWindow>> parseHelpSource(std::string_view utf8, HelpError& error) {
    std::vector<HelpWindow> windows;
    std::unordered_set<std::string> names;
    std::vector<std::string> rawLines;   // compiled lines of the current window
    int lineNo = 0;
    auto fail = [&](const std::string& m) {
        error.message = "line " + std::to_string(lineNo) + ": " + m;
        return std::nullopt;
    };
    // Decodes the collected lines into the last window, so it must run before the next window is
    // added. The lines wait until then because only at the end of a window is it known which empty
    // lines are trailing; a line of spaces is not empty and stays.
    auto finish = [&] {
        if (windows.empty()) return;
        HelpWindow& w = windows.back();
        // Trailing empty lines are not part of the window.
        while (!rawLines.empty() && rawLines.back().empty()) rawLines.pop_back();
        for (size_t k = 0; k < rawLines.size(); ++k) decodeLine(rawLines[k], int(k), w);
        rawLines.clear();
    };

    size_t pos = 0;
    // `<=` lets a source ending in a newline give one more, empty line, which finish drops;
    // without a further newline pos becomes size + 1 and the loop ends. An empty source gives an
    // empty list, not an error.
    while (pos <= utf8.size()) {
        size_t nl = utf8.find('\n', pos);
        std::string_view line = utf8.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? utf8.size() + 1 : nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Only a # in the first column makes a comment. Inside a window it leaves no empty line
        // behind, so the window's own line numbers do not count it.
        if (line.rfind("#", 0) == 0) continue;
        if (line.rfind("==", 0) == 0) {
            finish();
            std::string rest = trim(line.substr(2));
            size_t sp = rest.find(' ');
            // Without a space sp is npos, the name is the whole rest and the title stays empty.
            std::string name = upper(rest.substr(0, sp));
            if (!validName(name)) return fail("a window needs a name of 1-12 letters, digits, _ or -");
            if (windows.size() == kMaxHelpWindows)
                return fail("a help file holds at most " + std::to_string(kMaxHelpWindows) + " windows");
            if (!names.insert(name).second) return fail("window " + name + " is defined twice");
            HelpWindow w;
            w.name = name;
            w.title = vpc::cp437::fromUtf8Text(sp == std::string::npos ? "" : trim(rest.substr(sp)));
            windows.push_back(std::move(w));
            continue;
        }
        if (windows.empty()) {
            if (trim(line).empty()) continue;
            return fail("text before the first window (a window starts with '== NAME Title')");
        }
        // Cross-references: {shown|TARGET} or {TARGET}.
        std::string compiled;
        size_t i = 0;
        while (i < line.size()) {
            if (line[i] != '{') {
                size_t next = line.find('{', i);
                // Conversion comes before escaping because the marker values are bytes of the
                // converted text. A '}' outside a reference is ordinary text.
                compiled += escaped(
                    vpc::cp437::fromUtf8Text(line.substr(i, next == std::string_view::npos ? next : next - i)));
                i = next == std::string_view::npos ? line.size() : next;
                continue;
            }
            // The first '}' closes the reference, so braces do not nest and a reference cannot run
            // over a line end.
            size_t close = line.find('}', i);
            if (close == std::string_view::npos) return fail("a '{' without its '}'");
            std::string_view inner = line.substr(i + 1, close - i - 1);
            size_t bar = inner.find('|');
            std::string shown = std::string(bar == std::string_view::npos ? inner : inner.substr(0, bar));
            // The target is trimmed and the shown text is not: "{ keys }" shows its spaces but
            // leads to KEYS.
            std::string target = upper(trim(bar == std::string_view::npos ? inner : inner.substr(bar + 1)));
            if (!validName(target)) return fail("a reference needs a window name");
            // "{the keys|keys}" becomes 01h, "KEYS", 02h, "the keys", 03h.
            compiled += kRefStart + target + kRefShown + escaped(vpc::cp437::fromUtf8Text(shown)) + kRefEnd;
            i = close + 1;
        }
        rawLines.push_back(compiled);
    }
    // The last window has no heading after it to finish it. Targets are checked after this, when
    // all names are known, so a reference may lead to a window defined further down.
    finish();
    // Every reference must lead somewhere.
    for (const HelpWindow& w : windows)
        for (const HelpReference& r : w.refs)
            if (!names.count(r.target)) {
                error.message = "window " + w.name + " refers to " + r.target + ", which no window is";
                return std::nullopt;
            }
    return windows;
}

std::string compileHelp(const std::vector<HelpWindow>& windows) {
    if (windows.size() > kMaxHelpWindows) throw std::length_error("more help windows than a help file holds");
    std::string out(kMagic);
    out.push_back(char(kVersion));
    put16(out, uint16_t(windows.size()));
    std::vector<std::string> bodies;
    // Summed in 64 bits so that it cannot wrap before the comparison with the 32-bit limit below.
    uint64_t total = out.size() + windows.size() * kEntryBytes;
    for (const HelpWindow& w : windows) {
        std::string body = escaped(w.title) + kLineEnd;
        for (size_t k = 0; k < w.lines.size(); ++k) {
            // The text around and inside the references, escaped, with
            // the references' markers between.
            const std::string& line = w.lines[k];
            // The end of what has been written of this line. A reference that starts before it, or
            // reaches past the line, is skipped and its text written plain. In "See keys" a
            // reference at column 4, length 4, writes "See " first and moves `done` to 8.
            size_t done = 0;
            for (const HelpReference& r : w.refs) {
                // References of this line, in reading order and inside it.
                if (r.line != int(k) || r.column < 0 || r.length < 0 || size_t(r.column) < done ||
                    size_t(r.column) + size_t(r.length) > line.size())
                    continue;
                body += escaped(std::string_view(line).substr(done, size_t(r.column) - done));
                body += kRefStart + escaped(r.target) + kRefShown;
                body += escaped(std::string_view(line).substr(size_t(r.column), size_t(r.length)));
                body += kRefEnd;
                done = size_t(r.column + r.length);
            }
            body += escaped(std::string_view(line).substr(done)) + kLineEnd;
        }
        total += body.size();
        bodies.push_back(std::move(body));
    }
    if (total > UINT32_MAX) throw std::length_error("help windows larger than a help file holds");
    // The first body follows the directory directly: with two windows it starts at 10 + 2 * 21 =
    // 52.
    uint32_t offset = uint32_t(out.size() + windows.size() * kEntryBytes);
    for (size_t i = 0; i < windows.size(); ++i) {
        std::string name = windows[i].name;
        name.resize(kNameBytes, '\0');
        out += name;
        put32(out, offset);
        put32(out, uint32_t(bodies[i].size()));
        offset += uint32_t(bodies[i].size());
    }
    for (const std::string& b : bodies) out += b;
    return out;
}

std::optional<HelpFile> HelpFile::load(std::string bytes, HelpError& error) {
    const size_t header = kMagic.size() + 3;
    if (bytes.size() < header || std::string_view(bytes).substr(0, kMagic.size()) != kMagic) {
        error.message = "not a help file";
        return std::nullopt;
    }
    if (uint8_t(bytes[kMagic.size()]) != kVersion) {
        error.message = "help file of another version";
        return std::nullopt;
    }
    size_t count = uint8_t(bytes[kMagic.size() + 1]) | size_t(uint8_t(bytes[kMagic.size() + 2])) << 8;
    // Must come before the loop, which reads the entries without further checks; count is at most
    // 65535, so the product stays small.
    if (bytes.size() < header + count * kEntryBytes) {
        error.message = "help file cut short";
        return std::nullopt;
    }
    HelpFile f;
    for (size_t i = 0; i < count; ++i) {
        size_t at = header + i * kEntryBytes;
        Entry e;
        e.name = std::string(bytes.data() + at, kNameBytes);
        // A name that fills all 13 bytes without a zero is kept whole.
        e.name.resize(e.name.find('\0') == std::string::npos ? kNameBytes : e.name.find('\0'));
        e.offset = get32(bytes, at + kNameBytes);
        e.length = get32(bytes, at + kNameBytes + 4);
        // The offset is tested first so that the subtraction cannot wrap. Adding the two 32-bit
        // values could: FFFFFFF0h + 20h gives 10h, which would pass.
        if (e.offset > bytes.size() || e.length > bytes.size() - e.offset) {
            error.message = "help file damaged at window " + std::to_string(i + 1);
            return std::nullopt;
        }
        f.entries_.push_back(e);
    }
    // Moved last, since the loop still reads `bytes`. The entries hold offsets, not pointers, so
    // they stay valid when the file object is moved.
    f.bytes_ = std::move(bytes);
    return f;
}

std::optional<HelpWindow> HelpFile::window(std::string_view name) const {
    std::string want = upper(trim(name));
    // Searched in file order, so the first of two entries with the same name is used.
    for (const Entry& e : entries_) {
        if (e.name != want) continue;
        std::string_view body = std::string_view(bytes_).substr(e.offset, e.length);
        HelpWindow w;
        w.name = e.name;
        // Takes the title line off `body`, so that the text lines after it count from 0.
        w.title = unescaped(takeLine(body));
        int lineNo = 0;
        while (!body.empty()) decodeLine(takeLine(body), lineNo++, w);
        return w;
    }
    return std::nullopt;
}

// In directory order; the viewer opens the first one when no window name is given.
std::vector<std::string> HelpFile::names() const {
    std::vector<std::string> n;
    for (const Entry& e : entries_) n.push_back(e.name);
    return n;
}

}  // namespace rt
