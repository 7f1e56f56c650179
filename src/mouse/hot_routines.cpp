// SETCLMGROUP, GHOSTLAST, PANMENU, CLEARDOUBLE, RESET_HOT, CLICK_HOT,
// KEYSTUFF2 and EXEC; see hot_routines.h.
#include <sstream>

#include "mouse/hot_routines.h"
#include "mouse/hot_zones.h"

namespace mouse {

namespace {
constexpr size_t kHotNameLength = 20;

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}
std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}
}  // namespace

// The zones are not copied. CURRENT keeps the string's address and length, and currentZones reads
// the list from there again at each test, so the string must stay in place while it is current. A
// nonzero HOTLISTLOCK leaves both CURRENT and the screen as they are.
void setClmGroup(Ml2& ml2, bind::ExtensionCall& c) {
    if (!ml2.started() || ml2.group().HOTLISTLOCK != 0) return;
    const bind::StrRef list = c.str(1);
    HotData& h = ml2.hot();
    h.CURRENT.ADDRESS = bind::farAddress(list.address());
    h.CURRENT.LENGTH = int16_t(list.length());
    h.CURRENT.WINROW = c.shortInt(2);
    h.CURRENT.WINCOL = c.shortInt(3);
    paintList(ml2, list.address(), list.length(), c.shortInt(2), c.shortInt(3));
}

void ghostLast(Ml2& ml2) {
    if (!ml2.started()) return;
    HotData& h = ml2.hot();
    // The copy comes first because the dimming below takes its list and window position from
    // CURRENT. LAST becomes current whatever GHOSTON says.
    h.CURRENT.copyFrom(h.LAST);
    ml2.driver().LASTROW = Ml2::kRows - 1;
    ml2.driver().LASTCOL = Ml2::kCols - 1;
    if (ml2.group().GHOSTON == "Y")
        ghostList(ml2, h.CURRENT.ADDRESS.linear(), uint16_t(int16_t(h.CURRENT.LENGTH)), h.CURRENT.WINROW,
                  h.CURRENT.WINCOL);
}

void panMenu(Ml2& ml2, int code) { ml2.hot().REQUEST = int16_t(code); }

void clearDouble(Ml2& ml2) { ml2.driver().DOUBLECOUNT = -1; }

void resetHot(Ml2& ml2) {
    ml2.hot().CLICKHOTCOUNT = 0;
    if (ml2.started()) ml2.group().HOTCLASS = 0;
}

void clickHot(Ml2& ml2, bind::ExtensionCall& c) {
    if (!ml2.started()) return;
    HotData& h = ml2.hot();
    // Counted before the class test, so a call keeps its number even after a match. With HOTWORD
    // "NO", the calls "OK,YES" and "NO" count 1 and 2, and HOTCLASS becomes 2.
    ++h.CLICKHOTCOUNT;
    MouseGroup g = ml2.group();
    if (g.HOTCLASS != 0) return;
    const std::string word = g.HOTWORD.clipped();
    std::istringstream words(c.str(1).str());
    // Only commas separate words and the comparison is exact, so a blank after a comma belongs to
    // the next word.
    for (std::string w; std::getline(words, w, ',');)
        if (w == word) {
            g.HOTCLASS = h.CLICKHOTCOUNT;
            return;
        }
}

void keyStuff2(Ml2& ml2, bind::ExtensionCall& c) {
    if (!ml2.started()) return;
    std::string name = c.str(1).str();
    if (!name.empty() && name[0] == '_') name.erase(0, 1);
    if (std::optional<uint16_t> w = ml2.lookup(name)) ml2.pushKey(*w, true);
}

void exec(Ml2& ml2, bind::ExtensionCall& c) {
    if (!ml2.started()) return;
    const std::string name = c.str(1).str();
    if (std::optional<uint16_t> w = ml2.lookup(name)) {
        ml2.pushKey(*w, true);
        return;
    }
    // The queued word is the same for every unlisted name, so the name itself travels in HOTNAME
    // and is set before the push.
    ml2.group().HOTNAME = upper(trimmed(name)).substr(0, kHotNameLength);
    ml2.pushKey(word::kNamedKey, true);
}

}  // namespace mouse
