// The spell check's test fixture; see dialog_fixture.h.
#include "dialog_fixture.h"

#include <stdlib.h>

#include <iostream>

#include "editor/text_line.h"
#include "runtime/strings.h"

namespace spell::testing {

namespace {

constexpr uint32_t kColourText = 0xB8000;
constexpr int kWordRow = 5, kWordCol = 35;
constexpr uint8_t kHighlight = 0x4E;   // yellow on red, the editor's selection colours

// Attribute bytes sit at the odd offsets of the second screen row, which starts 160 bytes in;
// column 7 is read at 160 + 13. Columns count from 1, so 0 can mean that nothing is highlighted.
int highlightColumn(vpc::Pc& pc) {
    for (int col = 1; col <= 80; ++col)
        if (pc.memory().read8(kColourText + 160 + uint32_t((col - 1) * 2 + 1)) == kHighlight) return col;
    return 0;
}

}  // namespace

void SpellCheckScript::passes(const std::string& script, DialogRunOptions options) {
    waits.clear();
    // The caller's hook is copied out first because the next statement overwrites it with a
    // wrapper that calls it.
    auto eachWait = options.eachWait;
    options.eachWait = [this, eachWait](vpc::Pc& pc) {
        Wait w;
        // The label fills columns 18 to 34 and the word up to 25 columns from 35, so a longer word
        // is recorded cut to 25 characters.
        if (screenRow(pc, kWordRow).substr(17, 17) == "Incorrect   Word:")
            w.word = rt::clip(screenRow(pc, kWordRow).substr(kWordCol - 1, 25));
        w.highlight = highlightColumn(pc);
        w.emsFree = freeEmsPages(pc);
        w.handles = openFileHandles(pc);
        waits.push_back(w);
        if (eachWait) eachWait(pc);
    };
    auto after = options.after;
    options.after = [this, after](shell::Program& program, vpc::Pc& pc) {
        memo.clear();
        const auto lines = program.globals().SHELL.DEMOMEMO.TEXT79;
        for (long i = 1; i <= lines.count(); ++i) {
            std::string line = lines[i].clipped();
            // The mark comes off after clipping, when it is the last character, so tests can
            // compare plain text.
            if (!line.empty() && line.back() == editor::kHiddenMark) line.pop_back();
            memo.push_back(line);
        }
        statusCount = program.globals().EDITOR.STATUSCOUNT;
        statusText = program.globals().EDITOR.STATUSTEXT.clipped();
        emsAtEnd = freeEmsPages(pc);
        if (after) after(program, pc);
    };
    const DialogRun r = runDemo(start, script, options);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    if (getenv("SHOWSCREEN")) std::cout << r.out;
}

std::vector<std::string> SpellCheckScript::questions() const {
    std::vector<std::string> asked;
    std::string last;
    for (const Wait& w : waits) {
        // Word and column together identify a question: "caat@1" followed by "caat@10" counts
        // twice, while repeated waits on "caat@1" count once. A wait without a dialog gives an
        // empty key, which resets the comparison, so the same word coming back after the help
        // screen is counted again.
        const std::string key = w.word.empty() ? std::string() : w.word + "@" + std::to_string(w.highlight);
        if (!key.empty() && key != last) asked.push_back(w.word);
        last = key;
    }
    return asked;
}

std::string SpellCheckScript::lineStarting(const std::string& prefix) const {
    // The demo text is the memo's first paragraphs; the test's paragraph
    // comes after its last line.
    bool pastDemo = false;
    for (const std::string& line : memo) {
        if (line.rfind("menu to accept your changes, or Exit to drop them.", 0) == 0) pastDemo = true;
        else if (pastDemo && line.rfind(prefix, 0) == 0) return line;
    }
    // A failed search returns this text rather than an empty string, so the failing comparison
    // names the prefix.
    return "(no line starting with \"" + prefix + "\")";
}

}  // namespace spell::testing
