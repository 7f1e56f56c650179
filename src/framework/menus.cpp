// Menus on top of the runtime's menu fields: coloured hot letters
// (HILIGHTMENU), the chosen item's text in HOTNAME (PERSISTMENU), the
// chosen menu-bar item kept marked (REHILIGHT), and the check boxes and
// radio groups a hot list declares (INITTOGGLE, ASSIGNMENU).
#include <optional>
#include <vector>

#include "framework/framework_core.h"
#include "framework/hot_list.h"
#include "runtime/key_codes.h"

namespace framework {

namespace {

using bind::Activation;
using bind::Kind;

constexpr int kToggles = 32;
constexpr int kMaxPositions = 32;
constexpr char kBlank = ' ';

class Menus {
public:
    explicit Menus(std::shared_ptr<Framework> fw) : fw_(std::move(fw)) {}

    void hilight(Activation& a);
    void persist(Activation& a);
    void rehilight(Activation& a);
    void initToggle(Activation& a);
    void assign(Activation& a);

private:
    // Each hot letter's cell, in the order of the positions.
    template <class F>
    void forEachLetter(F f);

    std::shared_ptr<Framework> fw_;
    // HILIGHTMENU's state: the hot letters' positions (whole row, column pairs), the window's corner,
    // the foreground last seen under each hot letter (in the order of the positions) and
    // under any of them.  Each letter gets its own colour back: a letter
    // under a selection bar has another background than the rest, and
    // one foreground for all could match it and hide the letter.
    std::string positions_;
    int cornerRow_ = 0, cornerCol_ = 0;
    std::vector<std::optional<uint8_t>> foregrounds_;
    uint8_t lastForeground_ = 0x07;
};

template <class F>
void Menus::forEachLetter(F f) {
    for (size_t i = 0; i + 1 < positions_.size(); i += 2) {
        const int row = cornerRow_ + uint8_t(positions_[i]), col = cornerCol_ + uint8_t(positions_[i + 1]);
        if (row >= 1 && row <= rt::TextScreen::kRows && col >= 1 && col <= rt::TextScreen::kCols) f(i / 2, row, col);
    }
}

void Menus::hilight(Activation& a) {
    rt::TextScreen& screen = fw_->rt().screen();
    if (a.passed(1)) {
        std::string positions = a.str(1).str().substr(0, kMaxPositions);
        if (positions.size() % 2) positions.pop_back();
        // Only a pair blank in both bytes is padding: column 32 is a real column.
        while (positions.size() >= 2 && positions[positions.size() - 2] == kBlank && positions.back() == kBlank)
            positions.resize(positions.size() - 2);
        positions_ = positions;
        foregrounds_.assign(positions_.size() / 2, std::nullopt);
        if (a.passed(2)) {
            const std::optional<rt::Rect> r = fw_->stack().screenRect(fw_->rt().structures().screen(a, 2).id());
            if (r) cornerRow_ = r->row - 1, cornerCol_ = r->col - 1;
        }
        return;
    }
    const uint8_t hot = uint8_t(fw_->g().mouse.MENUHOTFG & 0x0F);
    if (!a.passed(3)) {
        forEachLetter([&](size_t letter, int row, int col) {
            rt::Cell c = screen.cell(row, col);
            // The hot colour itself is never the colour to give back.
            if ((c.attr & 0x0F) != hot) foregrounds_[letter] = lastForeground_ = uint8_t(c.attr & 0x0F);
            c.attr = uint8_t((c.attr & 0xF0) | hot);
            screen.put(row, col, c);
        });
    } else {
        forEachLetter([&](size_t letter, int row, int col) {
            rt::Cell c = screen.cell(row, col);
            // A letter never seen in another colour than the hot one gets
            // the last one seen under any letter.
            const uint8_t fg = foregrounds_[letter].value_or(lastForeground_);
            c.attr = uint8_t((c.attr & 0xF0) | fg);
            screen.put(row, col, c);
        });
    }
    fw_->rt().restoreDefaultColour();
}

void Menus::persist(Activation& a) {
    const HotTable t(fw_->rt().memory(), a.ref(1));
    const int field = a.shortInt(3), item = a.shortInt(4);
    rt::FieldLoop& loop = fw_->loop();
    if (loop.fieldUnderCursor() != field && loop.field() != field) return;
    if (!t.has(item)) return;
    const std::optional<rt::Rect> r = fw_->stack().screenRect(fw_->rt().structures().screen(a, 2).id());
    if (!r) return;
    const int row = r->row + t(item, Zone::Row) - 1, col = r->col + t(item, Zone::Col) - 1;
    std::string text;
    for (int i = 0; i < t(item, Zone::Width) && col + i <= rt::TextScreen::kCols; ++i)
        text += char(fw_->rt().screen().cell(row, col + i).ch);
    fw_->g().mouse.HOTNAME = text;
}

void Menus::rehilight(Activation& a) {
    const HotTable t(fw_->rt().memory(), a.ref(1));
    mouse::MouseGroup mg = fw_->g().mouse;
    const int item = mg.HOTCLASS;
    if (!t.has(item)) return;
    const std::optional<rt::Rect> r = fw_->stack().screenRect(fw_->rt().structures().screen(a, 2).id());
    if (!r) return;
    mg.HOTROW = int16_t(r->row + t(item, Zone::Row));
    mg.HOTCOL = int16_t(r->col + t(item, Zone::Col));
    rt::Runtime& rt = fw_->rt();
    rt.setColour(a.shortInt(3), a.shortInt(4));
    rt.screen().recolour(r->row + t(item, Zone::Row) - 1, r->col + t(item, Zone::Col) - 1, 1, t(item, Zone::Width),
                         rt.colour());
    rt.restoreDefaultColour();
}

void Menus::initToggle(Activation& a) {
    const HotTable t(fw_->rt().memory(), a.ref(1));
    mouse::MouseGroup mg = fw_->g().mouse;
    for (long n = 1; n <= kToggles; ++n) mg.TOGGLEISCHECK[n] = 0;
    for (int i = 1; i <= t.count(); ++i) {
        if (t(i, Zone::Class) != 1) continue;
        const bool alone = i == t.count() || t(i + 1, Zone::Class) != 2;
        const int field = t(i, Zone::Kind);
        if (alone && field >= 1 && field <= kToggles) mg.TOGGLEISCHECK[field] = 1;
    }
}

void Menus::assign(Activation& a) {
    mouse::MouseGroup mg = fw_->g().mouse;
    rt::FieldLoop& loop = fw_->loop();
    const int n = a.shortInt(1);
    if (n >= 1 && n <= kToggles && mg.TOGGLEISCHECK[n] != 0) {
        bind::StrRef state = mg.TOGGLESTATE[n];
        if (loop.field() <= 1) state = a.get(2).asString();
        if ((loop.field() == n && mg.KEY == ' ') || mg.HOTKIND == n) {
            state = state == "X" ? " " : "X";
            loop.select(n);
        }
        a.set(2, bind::Value(state.str()));
        return;
    }
    if (mg.HOTKIND == n && mg.HOTCLASS >= 1 && mg.HOTCLASS <= 40) {
        a.set(2, bind::Value(mg.HOTNAME.str()));
        fw_->stack().display(n);
    }
}

}  // namespace

void registerMenus(bind::Code& code, const std::shared_ptr<Framework>& fw) {
    auto menus = std::make_shared<Menus>(fw);
    code.procedure("ASSIGNMENU", {bind::byValue(Kind::Short), bind::anyKind()},
                   [menus](Activation& a) { menus->assign(a); });
    code.procedure("HILIGHTMENU",
                   {bind::byValue(Kind::String, kMaxPositions), bind::byAddress(Kind::Screen), bind::byValue(Kind::String, 32)},
                   [menus](Activation& a) { menus->hilight(a); });
    code.procedure("INITTOGGLE", {bind::anyKind()}, [menus](Activation& a) { menus->initToggle(a); });
    code.procedure("PERSISTMENU",
                   {bind::anyKind(), bind::byAddress(Kind::Screen), bind::byValue(Kind::Short), bind::byValue(Kind::Short)},
                   [menus](Activation& a) { menus->persist(a); });
    code.procedure("REHILIGHT",
                   {bind::anyKind(), bind::byAddress(Kind::Screen), bind::byValue(Kind::Short), bind::byValue(Kind::Short)},
                   [menus](Activation& a) { menus->rehilight(a); });
}

}  // namespace framework
