// The framework's shared services and its one registration function; see
// framework_core.h and framework.h.
#include "framework/framework_core.h"

namespace framework {

// BAILOUT is kept as a plain reference, not a Routine, because Framework::bailout() transfers to
// it and never returns.
Library::Library(bind::Binder& b)
    : shadow(b, "SHADOW"), setClmGroup(b, "SETCLMGROUP"), keyStuff(b, "KEYSTUFF"), keyStuff2(b, "KEYSTUFF2"),
      chirp(b, "CHIRP"), mouseShow(b, "MOUSESHOW"), mouseHide(b, "MOUSEHIDE"), checkButton(b, "CHECKBUTTON"),
      exec(b, "EXEC"), clearDouble(b, "CLEARDOUBLE"), mouseExit2(b, "MOUSEEXIT2"), zulMouseOn(b, "ZULMOUSE_ON"),
      zulMouseOff(b, "ZULMOUSE_OFF"), gOpenFiles(b, "G_OPENFILES"), mouseAsk(b, "MOUSEASK"),
      hilightMenu(b, "HILIGHTMENU"),
      bailout(b.reference("BAILOUT")) {}

Library& Framework::lib() {
    if (!lib_) lib_.emplace(binder());
    return *lib_;
}

// With depth 3 the window is opened for level 2, so it outlives the procedure running now; at
// depth 0 the level stays 0 instead of wrapping around.
void Framework::openForCaller(rt::ScreenId id) {
    const size_t depth = binder().depth();
    stack().open(id, rt::OpenOptions{depth > 0 ? depth - 1 : 0, {}, {}});
}

// Tables are keyed by address alone. The same address with another size replaces the table, which
// ends any reference returned earlier for it.
rt::RecordTable& Framework::table(const bind::VarRef& buffer) {
    std::unique_ptr<rt::RecordTable>& t = tables_[buffer.addr];
    if (!t || t->buffer().size != buffer.size) t = std::make_unique<rt::RecordTable>(rt().machine(), binder(), buffer);
    return *t;
}

// Once the slot is filled, decl is ignored, so later changes to its layout or field variables have
// no effect.
rt::ScreenId Framework::declareOnce(std::optional<rt::ScreenId>& slot, const rt::ScreenDecl& decl) {
    if (!slot) slot = rt().structures().declareScreen(decl).id();
    return *slot;
}

// All eight groups share one Framework, and with it the resolved routines and the record tables.
void registerCode(bind::Code& code, Context context) {
    auto fw = std::make_shared<Framework>(std::move(context));
    registerForms(code, fw);
    registerMenus(code, fw);
    registerFiles(code, fw);
    registerReports(code, fw);
    registerProgramControl(code, fw);
    registerDates(code, fw);
    registerBrowse(code, fw);
    registerTagging(code, fw);
}

}  // namespace framework
