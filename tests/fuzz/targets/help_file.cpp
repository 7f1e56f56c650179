// Fuzz target: the help compiler and reader.  An input that starts as a
// compiled help file does is read as one: the reader must refuse it or
// read every window it lists, and those windows must compile and read
// back unchanged.  Any other input is a help source: if it compiles, each
// window, as compiled and as read back from the compiled file, must be
// what the source shows (name, title, lines, references), in the
// source's order.  What the source shows is read here on its own, from
// the source form's rules (help_file.h), so that the compiler's own
// reading cannot hide what it loses.
#include <cctype>

#include "platform/cp437.h"
#include "runtime/help_file.h"
#include "target.h"

namespace fuzz {

namespace {

using rt::HelpWindow;

std::string describe(const HelpWindow& w) {
    std::string s = w.name + " " + escaped(w.title);
    for (const std::string& l : w.lines) s += "\n      " + escaped(l);
    for (const rt::HelpReference& r : w.refs)
        s += "\n      ref " + r.target + " at " + std::to_string(r.line) + ":" + std::to_string(r.column) + "+" +
             std::to_string(r.length);
    return s;
}

bool same(const HelpWindow& a, const HelpWindow& b) {
    if (a.name != b.name || a.title != b.title || a.lines != b.lines || a.refs.size() != b.refs.size()) return false;
    for (size_t i = 0; i < a.refs.size(); ++i) {
        const rt::HelpReference &x = a.refs[i], &y = b.refs[i];
        if (x.target != y.target || x.line != y.line || x.column != y.column || x.length != y.length) return false;
    }
    return true;
}

std::string trimmed(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    return std::string(s.substr(b, s.find_last_not_of(" \t\r") - b + 1));
}

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(uint8_t(c)));
    return s;
}

// The windows a well-formed source shows: a line "== NAME Title" starts a
// window, '#' starts a comment line, and in a text line {shown|TARGET}
// or {TARGET} is a reference showing its text; trailing empty lines are
// no part of a window.
std::vector<HelpWindow> shownBy(std::string_view source) {
    std::vector<HelpWindow> windows;
    auto endWindow = [&] {
        if (windows.empty()) return;
        std::vector<std::string>& lines = windows.back().lines;
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
    };
    size_t pos = 0;
    while (pos <= source.size()) {
        size_t nl = std::min(source.find('\n', pos), source.size());
        std::string_view line = source.substr(pos, nl - pos);
        pos = nl + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.substr(0, 1) == "#") continue;
        if (line.substr(0, 2) == "==") {
            endWindow();
            std::string rest = trimmed(line.substr(2));
            size_t space = rest.find(' ');
            HelpWindow w;
            w.name = upper(rest.substr(0, space));
            w.title = vpc::cp437::fromUtf8Text(space == std::string::npos ? "" : trimmed(rest.substr(space)));
            windows.push_back(w);
            continue;
        }
        if (windows.empty()) continue;
        HelpWindow& w = windows.back();
        std::string shown;
        while (!line.empty()) {
            size_t open = line.find('{');
            shown += vpc::cp437::fromUtf8Text(line.substr(0, open));
            if (open == std::string_view::npos) break;
            size_t close = line.find('}', open);
            std::string_view inner = line.substr(open + 1, close - open - 1);
            size_t bar = inner.find('|');
            std::string text = vpc::cp437::fromUtf8Text(inner.substr(0, bar));
            w.refs.push_back({upper(trimmed(bar == std::string_view::npos ? inner : inner.substr(bar + 1))),
                              int(w.lines.size()), int(shown.size()), int(text.size())});
            shown += text;
            line.remove_prefix(close + 1);
        }
        w.lines.push_back(shown);
    }
    endWindow();
    return windows;
}

// Each of `got` is the window `want` has at its place.
Finding sameWindows(const std::vector<HelpWindow>& got, const std::vector<HelpWindow>& want, std::string_view what) {
    if (got.size() != want.size())
        return std::string(what) + " has " + std::to_string(got.size()) + " windows for " + std::to_string(want.size());
    for (size_t i = 0; i < got.size(); ++i)
        if (!same(got[i], want[i]))
            return std::string(what) + ": window " + want[i].name + " differs\n  source shows " + describe(want[i]) +
                   "\n  it has       " + describe(got[i]);
    return std::nullopt;
}

// Compiles `windows` and reads each back; what differs, if anything.
Finding roundTrip(const std::vector<HelpWindow>& windows, std::string_view from) {
    rt::HelpError error;
    auto file = rt::HelpFile::load(rt::compileHelp(windows), error);
    if (!file) return std::string(from) + ": the compiled file does not load: " + error.message;
    std::vector<std::string> names;
    for (const HelpWindow& w : windows) names.push_back(w.name);
    if (file->names() != names)
        return std::string(from) + ": the compiled file lists " + std::to_string(file->names().size()) +
               " windows for " + std::to_string(names.size());
    for (const HelpWindow& w : windows) {
        auto back = file->window(w.name);
        if (!back) return std::string(from) + ": window " + w.name + " is not in the compiled file";
        if (!same(*back, w))
            return std::string(from) + ": window " + w.name + " reads back changed\n  was  " + describe(w) +
                   "\n  now  " + describe(*back);
    }
    return std::nullopt;
}

}  // namespace

Finding helpFile(std::string_view input) {
    rt::HelpError error;
    if (input.substr(0, 6) == "EDHELP") {
        auto file = rt::HelpFile::load(std::string(input), error);
        if (!file) return std::nullopt;
        std::vector<HelpWindow> windows;
        for (const std::string& name : file->names()) {
            auto w = file->window(name);
            // A name the reader cannot look up again, and a name listed
            // twice, are the damaged file's; every other window must read.
            bool twice = false;
            for (const HelpWindow& seen : windows) twice = twice || seen.name == name;
            if (w && w->name == name && !twice) windows.push_back(*w);
        }
        return roundTrip(windows, "a compiled file's windows");
    }
    auto windows = rt::parseHelpSource(input, error);
    if (!windows) return std::nullopt;
    if (auto f = sameWindows(*windows, shownBy(input), "the compiled source")) return f;
    return roundTrip(*windows, "the source");
}

}  // namespace fuzz
