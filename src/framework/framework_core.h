// What every framework procedure shares: the program's context, the
// runtime and its screens, the program's globals, and the routines of
// the mouse library and the program it calls (resolved once, on first
// use, since the image is built after the code is registered).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "binding/routine.h"
#include "framework/framework.h"
#include "runtime/record_table.h"
#include "runtime/runtime.h"

namespace framework {

// The routines the framework calls through the procedure table.
struct Library {
    explicit Library(bind::Binder& b);
    // ML2.BIN
    bind::Routine shadow, setClmGroup, keyStuff, keyStuff2, chirp, mouseShow, mouseHide, checkButton, exec,
        clearDouble, mouseExit2;
    // ZULMOUSE.BIN
    bind::Function<int64_t> zulMouseOn;
    bind::Routine zulMouseOff;
    // The program's own and the framework's
    bind::Routine gOpenFiles, mouseAsk, hilightMenu;
    uint16_t bailout;   // the transfer target
};

class Framework {
public:
    explicit Framework(Context context) : ctx_(std::move(context)) {}

    Context& context() { return ctx_; }
    rt::Runtime& rt() { return ctx_.host.runtime(); }
    bind::Binder& binder() { return ctx_.host.binder(); }
    rt::ScreenStack& stack() { return rt().screens().stack; }
    rt::FieldLoop& loop() { return rt().screens().loop; }
    GlobalViews g() { return ctx_.globals(); }
    Library& lib();

    // Abandons every active procedure and goes on in BAILOUT, which ends
    // the program through its exit procedure.
    [[noreturn]] void bailout() { rt().transfer(lib().bailout); }
    // Opens a window for the procedure that called the framework's one,
    // so that it stays until that caller returns or closes it.
    void openForCaller(rt::ScreenId id);
    // The in-memory table whose record buffer is `buffer`: a list's tag
    // table is passed as its buffer, and the framework keeps one table
    // per buffer for the whole run.
    rt::RecordTable& table(const bind::VarRef& buffer);
    // A screen of the framework's own, declared on first use.
    rt::ScreenId declareOnce(std::optional<rt::ScreenId>& slot, const rt::ScreenDecl& decl);

private:
    Context ctx_;
    std::optional<Library> lib_;
    std::map<uint32_t, std::unique_ptr<rt::RecordTable>> tables_;
};

// The hot list zone record: row, column, kind, class, height, width.
inline constexpr int kZoneBytes = 6;

// Each concern registers its procedures.
void registerForms(bind::Code& code, const std::shared_ptr<Framework>& fw);
void registerMenus(bind::Code& code, const std::shared_ptr<Framework>& fw);
void registerFiles(bind::Code& code, const std::shared_ptr<Framework>& fw);
void registerReports(bind::Code& code, const std::shared_ptr<Framework>& fw);
void registerProgramControl(bind::Code& code, const std::shared_ptr<Framework>& fw);
void registerDates(bind::Code& code, const std::shared_ptr<Framework>& fw);
void registerBrowse(bind::Code& code, const std::shared_ptr<Framework>& fw);
void registerTagging(bind::Code& code, const std::shared_ptr<Framework>& fw);

}  // namespace framework
