// ML2.BIN's routines, handlers and data, registered against the table.
// Every body gets an Ml2 made for its call; the native side (the tick
// demand) is shared by all of them.
#include "mouse/ml2_register.h"

#include <memory>

#include "mouse/hot_routines.h"
#include "mouse/ml2_start.h"
#include "mouse/screen_utils.h"

namespace mouse {

// Ties the names the program calls in ML2.BIN to C++ functions. Three adapters give the bodies one
// calling form: one passes the call on for its arguments, one drops it, and one takes the
// registers of an interrupt. Since the Ml2 they build dies when the call returns, whatever must
// last from one call to the next has to sit in the module's data or in the shared native object.
void int33Stub(vpc::Regs& r);

void registerMl2(bind::Code& code, RowHeightSource arrowRowHeight) {
    // Each wrapper copies this pointer, so the object outlives registerMl2 for as long as a
    // wrapper exists.
    auto native = std::make_shared<Ml2Native>();
    native->arrowRowHeight = std::move(arrowRowHeight);
    // A routine body on an Ml2 of its call.
    auto routine = [native](void (*body)(Ml2&, bind::ExtensionCall&)) {
        return [native, body](bind::ExtensionCall& c) {
            Ml2 ml2(c.module(), *native);
            body(ml2, c);
        };
    };
    // For bodies that read no arguments; whatever the caller passed is not looked at.
    auto simple = [native](void (*body)(Ml2&)) {
        return [native, body](bind::ExtensionCall& c) {
            Ml2 ml2(c.module(), *native);
            body(ml2);
        };
    };
    // An interrupt comes without an ExtensionCall, so the module is handed in directly.
    auto handler = [native](void (*body)(Ml2&, vpc::Regs&)) {
        return [native, body](bind::Module& m, vpc::Regs& r) {
            Ml2 ml2(m, *native);
            body(ml2, r);
        };
    };
    // Lambdas without captures turn into the plain function pointers the adapters take. They
    // unpack the arguments, which leaves bullet callable with bare numbers, as rebullet does.
    code.extension("ML2.BIN")
        .data<Ml2Data>()
        .procedure("MOUSERESET", routine(mouseReset))
        .procedure("MOUSEEXIT2", simple(mouseExit2))
        .procedure("MOUSESHOW", simple(mouseShow))
        .procedure("MOUSEHIDE", simple(mouseHide))
        .procedure("CHECKBUTTON", simple(checkButton))
        .procedure("SETCLMGROUP", routine(setClmGroup))
        .procedure("KEYSTUFF", routine([](Ml2& m, bind::ExtensionCall& c) { keyStuff(m, uint16_t(int16_t(c.shortInt(1)))); }))
        .procedure("KEYSTUFF2", routine(keyStuff2))
        .procedure("SHADOW", routine(shadow))
        .procedure("BULLET", routine([](Ml2& m, bind::ExtensionCall& c) { bullet(m, c.shortInt(1), c.shortInt(2)); }))
        .procedure("SCROLLBAR", routine(scrollBar))
        .procedure("RESET_HOT", simple(resetHot))
        .procedure("CLICK_HOT", routine(clickHot))
        .procedure("CHIRP", simple([](Ml2& m) { m.chirp(); }))
        .procedure("EXEC", routine(exec))
        .procedure("CLS_", simple(clearScreenRoutine))
        .procedure("QVCOLOR", routine(qvColor))
        .procedure("CLEARDOUBLE", simple(clearDouble))
        .procedure("PANMENU", routine([](Ml2& m, bind::ExtensionCall& c) { panMenu(m, c.shortInt(1)); }))
        .procedure("REBULLET", simple(rebullet))
        .procedure("GHOSTLAST", simple(ghostLast))
        .function("EXISTFILE", routine(existFile))
        .entry("TIMER", handler(timerHook))
        .entry("KEYBOARD", handler(keyboardHook))
        .entry("DOS", handler(dosHook))
        .entry("STUB33", [](bind::Module&, vpc::Regs& r) { int33Stub(r); });
}

}  // namespace mouse
