// Calls through the procedure table.
//
// The binder owns the program image (program_image.h), the runtime's
// service entry (service_entry.h) and the program's data space
// (space.h), and performs every call: it names a routine reference
// number, never a name, and reads the table from memory.
//
// Calling a procedure binds its parameters (by address to the caller's
// variable or array, or a copy for constants and expressions; by value
// as a converted copy in the module's data area) and runs its body.
// Calling an extension routine fills its parameter slots and calls its
// entry with the module's segment in DS; a function returns its value
// through AL, BX and CX.  Failures are run-time errors (error_codes.h):
// the call is abandoned, the error reported through the space, and when
// the user goes on the caller gets the empty value of the routine's
// kind.  Errors inside a body that views report where they happen and
// the body goes on (space.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "binding/activation.h"
#include "binding/arg.h"
#include "binding/declarations.h"
#include "binding/error_codes.h"
#include "binding/far_heap.h"
#include "binding/module.h"
#include "binding/program_image.h"
#include "binding/service_entry.h"
#include "binding/space.h"
#include "binding/temporaries.h"
#include "binding/value.h"
#include "binding/variable.h"
#include "platform/core/machine.h"

namespace bind {

// The kind of result a caller asks for.
enum class Want { None, Integer, Real, String };



class Binder : private CodeRunner {
public:
    // Bytes an extension routine's temporary takes at least: what callers
    // of such modules may rely on (a module may write up to the slot's
    // length and a terminator after it).
    static constexpr uint16_t kTemporaryBytes = 281;

    // Bytes of the block call temporaries are stacked in, taken from DOS
    // when the image is built (0: every temporary from DOS on its own).
    void setTemporaryStack(uint32_t bytes) { temporaryStackBytes_ = bytes; }

    // Takes the runtime's variables and service entry from DOS at once.
    explicit Binder(vpc::Machine& m);
    ~Binder();
    Binder(const Binder&) = delete;
    Binder& operator=(const Binder&) = delete;

    vpc::Machine& machine() { return m_; }
    FarHeap& heap() { return heap_; }
    Space& space() { return space_; }
    const Space& space() const { return space_; }
    const ProgramImage& image() const { return image_; }

    // Lays out the program image, with `globals` as the program's global
    // variables (their initial values written) or `globalBytes` of
    // untyped ones.
    void build(const std::vector<ModuleDecl>& modules, LayoutRef globals);
    void build(const std::vector<ModuleDecl>& modules, uint32_t globalBytes);
    // The program's globals seen through their layout.
    template <class G>
    G globalsAs() const {
        if (G::bytes() > image_.globalBytes()) throw std::logic_error("the globals seen through a larger layout");
        return G(space_, image_.globals());
    }

    // The reference number of a routine, for the program's typed wrappers
    // to resolve once at start-up.  Throws for an unknown name.
    uint16_t reference(std::string_view routine) const { return image_.reference(routine); }

    uint32_t globalData() const { return image_.globalData(); }
    uint32_t globals() const { return image_.globals(); }
    uint32_t tableBytes() const { return image_.tableBytes(); }
    uint32_t referenceArea() const { return image_.referenceArea(); }
    // An extension module by its file name; throws for an unknown one.
    Module& module(std::string_view file) const;
    uint16_t moduleSegment(std::string_view file) const { return module(file).segment(); }

    // Calls the routine of reference number `ref` with `args`; the result
    // comes as `want` asks (nothing for Want::None).
    Value call(uint16_t ref, const std::vector<Arg>& args, Want want = Want::None);
    // The same for a routine named here (tests; resolves the name each time).
    Value call(std::string_view routine, const std::vector<Arg>& args, Want want = Want::None) {
        return call(reference(routine), args, want);
    }

    // The runtime's error code and message text (service variables 1Dh,
    // 5Ah): the one error state every operation leaves its result in.
    VarRef errorCode() const { return service_.errorCode(); }
    VarRef messageText() const { return service_.messageText(); }
    void setError(int code, std::string_view text = {}) { service_.setError(code, text); }
    vpc::FarPtr serviceEntry() const { return service_.address(); }

    // Who shows a run-time error (see Space::setHandler).
    void setErrorHandler(Space::Handler handler) { space_.setHandler(std::move(handler)); }
    // Called whenever a procedure's activation ends (returned, failed or
    // abandoned), with the call depth it had, so the runtime can close the
    // screens that procedure opened.
    void setReturnHook(std::function<void(size_t depth)> hook) { returnHook_ = std::move(hook); }

    // The procedure being run, or nullptr.
    Activation* current() { return frames_.empty() ? nullptr : frames_.back().get(); }
    size_t depth() const { return frames_.size(); }

private:
    void runProcedure(const ProcedureEntry& p) override;
    void runExtension(const ExtensionEntry& r) override;

    Value callProcedure(uint32_t record, const std::vector<Arg>& args, Want want);
    Value callExtension(uint32_t record, bool function, const std::vector<Arg>& args, Want want);
    void bindParameter(Activation& a, size_t k, uint32_t paramRecord, const Arg& arg, Temporaries& temps);
    // The empty value a failed call of routine record `record` yields.
    Value emptyResult(uint32_t record, Want want) const;

    vpc::Machine& m_;
    FarHeap heap_;
    Space space_;
    ServiceEntry service_;
    ProgramImage image_;
    TemporaryStack temporaries_;
    uint32_t temporaryStackBytes_ = TemporaryStack::kDefaultBytes;
    std::function<void(size_t)> returnHook_;
    std::vector<std::unique_ptr<Activation>> frames_;
    std::vector<std::unique_ptr<ExtensionCall>> extFrames_;
};

// The value `v` as a caller asked for it.
Value deliver(const Value& v, Want want);

}  // namespace bind
