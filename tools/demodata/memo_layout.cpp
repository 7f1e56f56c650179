// The demo data's source and its memo layout; see memo_layout.h.
#include "memo_layout.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

#include "editor/reflow.h"
#include "vector_line_store.h"

namespace demodata {

namespace {

// Equals the 25 bytes main() gives the name in the record; put() there would silently cut a longer
// one.
constexpr size_t kMaxName = 25;

// The casts keep bytes above 127 from reaching isspace() as negative values, which is undefined.
// Text of blanks alone ends with b == e and gives "".
std::string trimmed(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Needs a non-empty word, since back() on an empty string is undefined; words() yields none.
bool endsSentence(const std::string& w) {
    const char c = w.back();
    return c == '.' || c == '?' || c == '!';
}

// One paragraph's first draft: lines of at most `room` characters of
// text each, which the re-flow then lays out as the editor does.
void draftParagraph(const std::string& text, size_t room, std::vector<std::string>& lines) {
    std::string line;
    std::string gap;   // what goes before the next word on this line
    for (std::string w : words(text)) {
        // With room 4, "abcdefghij" becomes the lines "abcd" and "efgh", and "ij" goes on as the
        // next word. The strict > means something is always left for endsSentence() below.
        while (w.size() > room) {   // a word longer than a line breaks at the line's end
            if (!line.empty()) lines.push_back(line);
            lines.push_back(w.substr(0, room));
            w.erase(0, room);
            line.clear();
            gap.clear();
        }
        // The gap counts towards the length: with room 10, "One." and "words" need 4 + 2 + 5 = 11,
        // so "words" starts a new line and its gap is dropped.
        if (!line.empty() && line.size() + gap.size() + w.size() > room) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : gap) + w;
        gap = endsSentence(w) ? "  " : " ";
    }
    // Runs for a text without words too, so an empty paragraph becomes one line holding just the
    // mark.
    lines.push_back(line);
    lines.back() += kParagraphMark;
}

struct Reader {
    Parsed out;
    // Points into out.topics, whose elements may move when it grows, so header() sets it anew
    // after each push_back.
    Topic* topic = nullptr;
    std::string paragraph;
    int blanks = 0;      // blank lines since the last text line
    bool started = false;

    void error(int line, const std::string& message) { out.errors.push_back(std::to_string(line) + ": " + message); }

    // Does nothing to the topic unless text was read, so calling it twice, or right after a
    // header, adds no stray empty paragraph.
    void endParagraph() {
        if (topic && started) topic->paragraphs.push_back(paragraph);
        paragraph.clear();
        started = false;
    }

    void header(int lineNo, const std::string& rest) {
        // Must come before the new topic is added: the pending paragraph still belongs to the
        // previous one.
        endParagraph();
        out.topics.push_back(Topic{});
        topic = &out.topics.back();
        topic->line = lineNo;
        // The last space splits name from width, so names may hold spaces: "MY TOPIC 60" gives "MY
        // TOPIC" and 60. Without a space the name is empty and is reported.
        const size_t space = rest.find_last_of(' ');
        const std::string name = space == std::string::npos ? "" : trimmed(rest.substr(0, space));
        const std::string width = space == std::string::npos ? rest : rest.substr(space + 1);
        if (name.empty() || name.size() > kMaxName) error(lineNo, "a topic name has 1 to 25 characters");
        topic->name = name;
        std::transform(topic->name.begin(), topic->name.end(), topic->name.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
        // At most three digits reach stoi, so it cannot throw; anything else becomes 0, which the
        // range check below reports.
        topic->width = std::all_of(width.begin(), width.end(), [](unsigned char c) { return std::isdigit(c); }) &&
                               !width.empty() && width.size() <= 3
                           ? std::stoi(width)
                           : 0;
        if (topic->width < 2 || topic->width > 255) error(lineNo, "the line width is a number from 2 to 255");
        // Blank lines between a topic's last text and the next header are dropped here.
        blanks = 0;
    }

    void text(int lineNo, const std::string& t) {
        if (!topic) {
            error(lineNo, "text before the first \"== NAME WIDTH\" line");
            return;
        }
        // "a", two blank lines, "b" gives "a", "", "", "b": the open paragraph must be stored
        // first, so the empty ones land after it. Blank lines before a topic's first text add
        // nothing, as its list is still empty.
        if (started && blanks > 0) endParagraph();
        // Between two paragraphs each blank line stays as an empty paragraph.
        if (!topic->paragraphs.empty())
            for (int i = 0; i < blanks; ++i) topic->paragraphs.push_back("");
        blanks = 0;
        paragraph += (started ? " " : "") + t;
        started = true;
    }
};

}  // namespace

editor::ReflowState startingState(int width) {
    editor::ReflowState s;
    editor::checkMargins(s.margins, s.bullets, width, width);
    s.baseMargin = s.curCol = s.margins.left;
    s.mark = kParagraphMark;
    return s;
}

int reflowWhole(editor::LineStore& lines, int lineCount, int width) {
    editor::ReflowState s = startingState(width);
    s.lineCount = lineCount;
    for (int line = 1; line <= s.lineCount;) {
        // The state is passed on from paragraph to paragraph, and its lineCount is read again on
        // each pass, so the loop follows a count that changes.
        const editor::ReflowResult r = editor::reflowParagraph(lines, line, s);
        if (r.tooSmall) return -1;
        // The max makes each pass advance at least one line, whatever nextLine says, so the loop
        // ends.
        line = std::max(line, r.nextLine) + 1;
    }
    return s.lineCount;
}

std::vector<std::string> layOut(const std::vector<std::string>& paragraphs, int width) {
    // The draft's lines are at most one column narrower than the re-flow's,
    // so twice its lines are room enough for the re-flow to work in; no
    // room at all gives no lines, which parse() reports.
    std::vector<std::string> draft;
    // One column stays free for the mark: at width 60, 59 characters plus the mark fill the line,
    // and setLine() would cut a 61st. The floor of 1 matters too, as with room 0 the long-word
    // loop in draftParagraph() would never end.
    const size_t room = size_t(std::max(1, width - 1));
    for (const std::string& p : paragraphs) draftParagraph(p, room, draft);
    VectorLineStore lines(width, int(draft.size()) * 2 + 2);
    for (size_t i = 0; i < draft.size(); ++i) lines.setLine(int(i) + 1, draft[i]);
    const int count = reflowWhole(lines, int(draft.size()), width);
    std::vector<std::string> out;
    // A count of -1 skips this loop, so failure comes back as an empty vector.
    for (int i = 1; i <= count; ++i) out.push_back(lines.line(i));
    return out;
}

Parsed parse(std::string_view source, int maxBytes) {
    Reader r;
    std::istringstream in{std::string(source)};
    int lineNo = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // Skipped before blank lines are counted, so a comment line inside a paragraph doesn't
        // split it. Only a "#" in the first column counts; an indented one is text.
        if (raw.rfind("#", 0) == 0) continue;
        if (raw.rfind("==", 0) == 0) {
            r.header(lineNo, trimmed(raw.substr(2)));
        } else if (trimmed(raw).empty()) {
            ++r.blanks;
        } else {
            r.text(lineNo, trimmed(raw));
        }
    }
    // The last paragraph has no header after it to close it.
    r.endParagraph();

    std::set<std::string> names;
    for (const Topic& t : r.out.topics) {
        // Names are already in upper case, so "Intro" and "INTRO" clash; the later one's line is
        // reported.
        if (!names.insert(t.name).second) r.error(t.line, "the topic " + t.name + " is there twice");
        // header() has already reported this width, and there is nothing sensible to lay out.
        if (t.width < 2) continue;
        const size_t lines = layOut(t.paragraphs, t.width).size();
        // A topic without text also has no lines, but that is no error, hence the second test.
        if (lines == 0 && !t.paragraphs.empty()) {
            r.error(t.line, "the topic " + t.name + " found no room for its re-flow");
            continue;
        }
        // Lines are padded to full width, so 67 lines of 60 take 4020 bytes and fail a limit of
        // 4000, while 66 take 3960 and fit.
        if (lines * size_t(t.width) > size_t(maxBytes))
            r.error(t.line, "the topic " + t.name + " takes " + std::to_string(lines) + " lines of " +
                                std::to_string(t.width) + ": more than the memo's " + std::to_string(maxBytes) +
                                " bytes");
    }
    // Reported only if nothing else was, so text without a header gives just its own error.
    if (r.out.topics.empty() && r.out.errors.empty()) r.error(lineNo, "no topics");
    return r.out;
}

}  // namespace demodata
