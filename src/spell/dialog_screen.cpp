// The "Spelling" dialog window and its hot list, as data, and the user
// word list's declaration.
//
// The window is 51 columns by 19 rows with a frame of half-block
// characters; the suggestions stand in a single-line box with its title
// in the top edge.  Fields, in the field loop's order: an entry point
// right of the word (1), the replacement (2), the twelve suggestions
// (3-14: stops for the cursor, one per row, each shown by a display field
// beside it), an entry point at the box's right edge (15), then the
// display fields.  The hot list's zone kinds are those field numbers, so
// a click on a suggestion or the replacement goes to its field.
#include <array>

#include "runtime/screens/screen_decl.h"
#include "spell/dialog_check.h"

namespace spell {

namespace {

using rt::FieldDecl;

constexpr int kHeight = 19, kWidth = 51;
constexpr uint8_t kWindowAttr = 0x70;

// The buttons: their row, the caption's column, the zone's width (the
// zone starts at column 34, one cell before the widest captions, and is
// two rows high with the button's shadow).  The first upper-case letter
// of a caption is its hot letter; 0xFF shows as a blank and keeps "add to
// Dict" from reading as the key name ADD.
struct Button {
    int row, col, zoneWidth;
    const char* caption;
};
constexpr int kButtonZoneCol = 34, kButtonZoneHeight = 2, kButtonZoneKind = 0x60;
constexpr std::array<Button, 7> kButtons{{{5, 35, 13, "add\xFFto Dict"},
                                          {7, 37, 13, "Ignore"},
                                          {9, 35, 13, "iGnore all"},
                                          {11, 37, 13, "Replace"},
                                          {13, 35, 13, "replace alL"},
                                          {15, 38, 12, "Help"},
                                          {17, 38, 13, "Cancel"}}};

// The suggestion box: rows 5-18, columns 3-29, its title at column 6.
constexpr int kBoxRow = 5, kBoxCol = 3, kBoxHeight = 14, kBoxWidth = 27;
constexpr int kFirstSuggestionRow = 6, kSuggestionCol = 4;
constexpr int kWordRow = 2, kWordCol = 21, kReplacementRow = 3, kReplacementCol = 21;

std::vector<rt::ScreenText> frame() {
    std::vector<rt::ScreenText> t;
    t.push_back({1, 1, "\xDB" + std::string(kWidth - 2, '\xDF') + "\xDB", {}});
    for (int r = 2; r < kHeight; ++r) {
        t.push_back({r, 1, "\xDD", {}});
        t.push_back({r, kWidth, "\xDE", {}});
    }
    t.push_back({kHeight, 1, "\xDB" + std::string(kWidth - 2, '\xDC') + "\xDB", {}});
    return t;
}

// A button's face: the whole zone, with the caption at its column.
std::string face(const Button& b) {
    std::string s(size_t(b.zoneWidth), ' ');
    s.replace(size_t(b.col - kButtonZoneCol), std::char_traits<char>::length(b.caption), b.caption);
    return s;
}

rt::ScreenDecl dialogDecl(DialogGlobals& g) {
    rt::ScreenDecl d;
    d.height = kHeight;
    d.width = kWidth;
    d.attr = kWindowAttr;
    d.boxes = {{kBoxRow, kBoxCol, kBoxHeight, kBoxWidth, rt::FrameStyle::Single, {}}};
    d.texts = frame();
    d.texts.push_back({kBoxRow, 6, "\xB4Suggestions\xC3", {}});
    d.texts.push_back({kWordRow, 4, "Incorrect   Word:", {}});
    d.texts.push_back({kReplacementRow, 3, " Replacement Word:", {}});
    for (const Button& b : kButtons) d.texts.push_back({b.row, kButtonZoneCol, face(b), {}});

    d.fields.push_back(FieldDecl::pause(kWordRow, 46));
    d.fields.push_back(FieldDecl::entry(kReplacementRow, kReplacementCol, "@S25", g.ed.Q_E.REPLACEMENT.ref()));
    for (int i = 0; i < kSuggestions; ++i) d.fields.push_back(FieldDecl::pause(kFirstSuggestionRow + i, kSuggestionCol));
    d.fields.push_back(FieldDecl::pause(kFirstSuggestionRow + kSuggestions - 1, kBoxCol + kBoxWidth - 1));
    for (int i = 1; i <= kSuggestions; ++i)
        d.fields.push_back(FieldDecl::display(kFirstSuggestionRow + i - 1, kSuggestionCol, "@S25", g.spell.SUGGESTION[i].ref()));
    d.fields.push_back(FieldDecl::display(kWordRow, kWordCol, "@S25", g.spell.SPELLWORD.ref()));
    return d;
}

rt::DataFileDecl wordListDecl(DialogGlobals& g, const std::string& folder) {
    rt::DataFileDecl d;
    d.fileName = folder + kWordListFile;
    d.prefix = kWordListPrefix;
    d.record = g.ed.Q_E.ref();
    d.fields = rt::recordFields<editor::UserWordRecord>();
    d.keys = {{kTargetKey, {"Q_E:REPTARGET"}, false, false}, {kTempKey, {"Q_E:TEMP"}, true, false}};
    return d;
}

}  // namespace

std::string dialogHotList() {
    std::string list;
    for (const Button& b : kButtons)
        list += {char(b.row), char(kButtonZoneCol), char(kButtonZoneKind), char(0), char(kButtonZoneHeight), char(b.zoneWidth)};
    list += {char(kReplacementRow), char(kReplacementCol), char(kReplacementField), char(0), char(1), char(kSuggestionChars)};
    for (int i = 0; i < kSuggestions; ++i)
        list += {char(kFirstSuggestionRow + i), char(kSuggestionCol), char(kFirstSuggestionField + i), char(0), char(1),
                 char(kSuggestionChars)};
    return list;
}

void SpellCheck::declare() {
    if (declared_) return;
    rt::Structures& st = rt().structures();
    screen_ = st.declareScreen(dialogDecl(g()));
    wordList_ = st.declareFile(wordListDecl(g(), settings_.programFolder));
    declared_ = true;
}

// The hot list goes into its global byte for byte (its zones hold zeros).
void SpellCheck::writeHotList() {
    const std::string list = dialogHotList();
    bind::StrRef hot = g().spell.SPELLHOT;
    rt().memory().write(hot.address(), list.data(), std::min<size_t>(list.size(), hot.length()));
}

}  // namespace spell
