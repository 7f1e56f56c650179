// The procedure table and calls through it.
//
// The binder builds the program image at start-up from the program's
// declarations: the procedure table (module and routine records), the
// routine references, one code block per procedure with its own
// reference and the module's data area, and one image per extension
// module with its "BIO" header and name table.  All of it lies in the
// virtual PC's memory in its documented layout, and a call reads it from
// there: it names a routine reference number, never a name.
//
// Calling a procedure binds its parameters (by address to the caller's
// variable, or a copy for constants and expressions; by value as a
// converted copy in the module's data area) and runs its body.  Calling
// an extension routine fills its parameter slots and calls its entry with
// the module's segment in DS; a function returns its value through AL, BX
// and CX.  Failures are run-time errors (error_codes.h).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "binding/declarations.h"
#include "binding/error_codes.h"
#include "binding/far_heap.h"
#include "binding/table_layout.h"
#include "binding/value.h"
#include "binding/variable.h"
#include "platform/core/machine.h"

namespace bind {

// The kind of result a caller asks for.
enum class Want { None, Integer, Real, String };

// An argument at a call site.
class Arg {
public:
    enum class Type { Variable, Value, Omitted, Structure };

    // A variable of the caller (`writable` false for a constant's storage).
    static Arg var(const VarRef& v, bool writable = true) { return Arg(Type::Variable, v, {}, writable); }
    static Arg value(Value v) { return Arg(Type::Value, {}, std::move(v), false); }
    static Arg omitted() { return Arg(Type::Omitted, {}, {}, false); }
    // A screen or file: `handle` identifies it to the runtime.
    static Arg structure(Kind k, uint32_t handle) { return Arg(Type::Structure, VarRef{k, handle, 0}, {}, false); }

    Type type() const { return type_; }
    const VarRef& variable() const { return var_; }
    bool writable() const { return writable_; }
    // The argument's value (a variable's current contents).
    Value valueIn(const vpc::Memory& m) const { return type_ == Type::Variable ? load(m, var_) : value_; }

private:
    Arg(Type t, VarRef v, Value val, bool w) : type_(t), var_(v), value_(std::move(val)), writable_(w) {}
    Type type_;
    VarRef var_;
    Value value_;
    bool writable_;
};

class Binder;

// One call of a procedure: its bound parameters and its module's data.
class Activation {
public:
    Binder& binder() const { return binder_; }
    vpc::Machine& machine() const;
    vpc::Memory& memory() const;

    int declared() const { return int(params_.size()); }
    // Whether parameter i (from 1) was passed.
    bool passed(int i) const;
    // The variable parameter i is bound to: the caller's variable for a
    // by-address parameter, the procedure's own copy for a value one.  A
    // by-address parameter that was not passed stops with error 25.
    VarRef ref(int i) const;
    Var var(int i) const { return Var(memory(), ref(i)); }
    Value get(int i) const { return load(memory(), ref(i)); }
    void set(int i, const Value& v) { store(memory(), ref(i), v); }
    // Parameter i as an argument for another call: an omitted parameter
    // arrives omitted, a by-address one as the same variable.
    Arg arg(int i) const;

    // A variable of the module's data area (offsets from its start).
    VarRef data(uint16_t offset, Kind kind, uint16_t size = 0) const {
        return VarRef{kind, dataArea_ + offset, size ? size : sizeOf(kind)};
    }
    uint32_t dataArea() const { return dataArea_; }

    // A function's result (converted to its declared kind on return).
    void result(const Value& v) { result_ = v; }

private:
    friend class Binder;
    struct Param {
        ParamDecl decl;
        bool passed = false;
        VarRef bound;      // what ref() gives
        Arg asArg = Arg::omitted();
    };
    explicit Activation(Binder& b) : binder_(b) {}

    Binder& binder_;
    std::vector<Param> params_;
    uint32_t dataArea_ = 0;
    Value result_;
};

// One call of an extension routine, as the routine sees it: its slots,
// its module's segment and the way back for a function's result.
class ExtensionCall {
public:
    vpc::Machine& machine() { return m_; }
    vpc::Memory& memory() { return m_.memory(); }
    vpc::Regs& regs() { return regs_; }

    uint16_t segment() const { return segment_; }
    int slotCount() const;
    // Slot i (from 1): its type, address and length as the binding filled it.
    SlotType slotType(int i) const;
    VarRef slot(int i) const;
    Var var(int i) const { return Var(m_.memory(), slot(i)); }

    // Module data after the name table (offsets from the data's start).
    VarRef data(uint16_t offset, Kind kind, uint16_t size = 0) const;

    // A function's result: the value is written to the module's result
    // area and AL, BX and CX are set as the protocol wants.
    void returnString(std::string_view text);
    void returnShort(int16_t v);
    void returnLong(int32_t v);
    void returnReal(double v);

    // The runtime's error code and text (what a failed start reports).
    void setError(int code, std::string_view text = {});

private:
    friend class Binder;
    ExtensionCall(vpc::Machine& m, Binder& b, uint16_t seg, uint32_t entry, vpc::Regs& r)
        : m_(m), binder_(b), segment_(seg), entry_(entry), regs_(r) {}
    uint32_t slotAddr(int i) const;
    uint32_t resultArea() const;
    void answer(uint8_t type, uint16_t length);

    vpc::Machine& m_;
    Binder& binder_;
    uint16_t segment_;
    uint32_t entry_;     // linear address of the routine's name-table entry
    vpc::Regs& regs_;
};

class Binder {
    friend class ExtensionCall;

public:
    // Bytes of an extension module's result area (a function's value).
    static constexpr uint16_t kResultArea = 512;
    // Numbered runtime variables and functions of the service entry.
    static constexpr unsigned kServiceVariables = 0x5D;
    static constexpr unsigned kServiceFunctions = 0xC8;
    static constexpr uint8_t kVarErrorCode = 0x1D;
    static constexpr uint8_t kVarTextSegment = 0x3D;
    static constexpr uint8_t kVarMessageText = 0x5A;
    static constexpr uint16_t kMessageTextSize = 256;

    explicit Binder(vpc::Machine& m);
    ~Binder();
    Binder(const Binder&) = delete;
    Binder& operator=(const Binder&) = delete;

    vpc::Machine& machine() { return m_; }
    FarHeap& heap() { return heap_; }

    // Lays out the program image.  `globalBytes` of program globals follow
    // the table and references in the global data block.
    void build(const std::vector<ModuleDecl>& modules, uint32_t globalBytes);

    // The reference number of a routine, for the program's typed wrappers
    // to resolve once at start-up.  Throws for an unknown name.
    uint16_t reference(std::string_view routine) const;

    uint32_t globalData() const { return globalData_; }   // linear: table first
    uint32_t globals() const { return globals_; }         // linear: program globals
    uint32_t tableBytes() const { return tableBytes_; }
    uint32_t referenceArea() const { return referenceArea_; }
    uint16_t moduleSegment(std::string_view file) const;  // an extension module's segment

    // Calls the routine of reference number `ref` with `args`; the result
    // comes as `want` asks (nothing for Want::None).
    Value call(uint16_t ref, const std::vector<Arg>& args, Want want = Want::None);
    // The same for a routine named at start-up (tests and the program's
    // wrappers; resolves the name once per call, so not for hot paths).
    Value call(std::string_view routine, const std::vector<Arg>& args, Want want = Want::None) {
        return call(reference(routine), args, want);
    }

    // The runtime's error code and message text (service variables 1Dh, 5Ah).
    VarRef errorCode() const { return VarRef::shortInt(runtimeVars_ + kErrorCodeOffset); }
    VarRef messageText() const { return VarRef::string(runtimeVars_ + kMessageOffset, kMessageTextSize); }
    // Leaves an error code and its text there; without a text, a code
    // other than 0 gets the one errorText() gives it.
    void setError(int code, std::string_view text = {});
    vpc::FarPtr serviceEntry() const { return serviceEntry_; }

    // Who shows a run-time error: called with the error when a call fails;
    // it returns to let the program continue (the failed call then yields
    // an empty value) or throws to end the program.  Without a handler the
    // error propagates to the caller of call().
    void setErrorHandler(std::function<void(const RunTimeError&)> handler) { errorHandler_ = std::move(handler); }
    // Called whenever a procedure's activation ends (returned, failed or
    // abandoned), with the call depth it had, so the runtime can close the
    // screens that procedure opened.
    void setReturnHook(std::function<void(size_t depth)> hook) { returnHook_ = std::move(hook); }

    // The procedure being run, or nullptr.
    Activation* current() { return frames_.empty() ? nullptr : frames_.back().get(); }
    size_t depth() const { return frames_.size(); }

private:
    static constexpr uint16_t kErrorCodeOffset = 0;
    static constexpr uint16_t kTextSegOffset = 2;
    static constexpr uint16_t kMessageOffset = 4;

    void buildProcedureModule(const ProcedureModuleDecl& d, uint16_t moduleRef, uint32_t& routineRecord,
                              uint32_t& ref);
    void buildExtensionModule(const ExtensionModuleDecl& d, uint16_t moduleRef, uint32_t& routineRecord,
                              uint32_t& ref);
    void writeName(uint32_t at, std::string_view name);
    // The module record and module reference; the routine reference after
    // the routine record at `record` has been written.  Both advance
    // `record` and `ref` past what they wrote.
    void writeModuleEntry(const std::string& file, layout::RefKind kind, size_t routines, uint32_t& record,
                          uint32_t& ref);
    void writeRoutineReference(const std::string& name, uint16_t moduleRef, uint32_t& record, uint32_t& ref);
    uint32_t allocateOrThrow(uint32_t bytes, const char* what);
    void installServiceEntry();
    void serviceEntryCall(vpc::Regs& r);

    Value dispatch(uint16_t ref, const std::vector<Arg>& args, Want want);
    Value callProcedure(uint32_t routineRecord, const std::vector<Arg>& args, Want want);
    Value callExtension(uint32_t routineRecord, bool function, const std::vector<Arg>& args, Want want);
    void bindParameter(Activation& a, int index, uint32_t varRecord, const Arg& arg, std::vector<uint16_t>& temps);
    Value deliver(const Value& v, Want want) const;

    vpc::Machine& m_;
    FarHeap heap_;
    uint32_t globalData_ = 0, globals_ = 0, tableBytes_ = 0, referenceArea_ = 0;
    uint32_t runtimeVars_ = 0;
    vpc::FarPtr serviceEntry_;
    std::map<std::string, uint16_t, std::less<>> refs_;
    std::map<std::string, uint16_t, std::less<>> extensionSegs_;
    struct ExtensionInfo {
        uint16_t dataOffset;
        uint16_t resultOffset;
        uint16_t dataSize;
    };
    struct ProcedureInfo {
        std::string name;
        ProcedureBody body;             // empty: listed but not in this build
        std::optional<Kind> result;     // set for a function
    };
    std::map<uint32_t, ProcedureInfo> bodies_;          // procedure block -> its code
    std::map<uint16_t, ExtensionInfo> extensions_;      // module segment -> its areas
    std::function<void(const RunTimeError&)> errorHandler_;
    std::function<void(size_t)> returnHook_;
    std::vector<std::unique_ptr<Activation>> frames_;
    std::vector<std::unique_ptr<ExtensionCall>> extFrames_;
};

}  // namespace bind
