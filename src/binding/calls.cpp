// Calls through the procedure table: parameter binding for procedures and
// the slot protocol for extension routines; see binder.h.
#include <algorithm>
#include <cstdio>

#include "binding/binder.h"
#include "binding/table_layout.h"
#include "platform/core/fault.h"

namespace bind {

namespace L = layout;

namespace {

// Whether a variable of kind `have` may be bound by address to a
// parameter declared as `want` (strings and groups are both byte strings).
bool sameKind(Kind want, Kind have) {
    // Numbers must match exactly, since the body works straight on the caller's bytes with no
    // conversion in between.
    auto text = [](Kind k) { return k == Kind::String || k == Kind::Group; };
    return want == have || (text(want) && text(have));
}

// With three parameters and two arguments this gives "3 DEFINED - 2 PASSED".
std::string countDetail(size_t defined, size_t passed) {
    char detail[48];
    std::snprintf(detail, sizeof detail, "%d DEFINED - %d PASSED", int(defined), int(passed));
    return detail;
}

// Here k counts from 0 while the text counts from 1, so k = 0 is "parameter 1".
std::string parameter(size_t k) { return "parameter " + std::to_string(k + 1); }

// The kind a constant passed by address to an any-kind parameter keeps.
Kind kindOfValue(const Value& v) {
    if (v.isString()) return Kind::String;
    if (v.isReal()) return Kind::Real;
    // An integer takes Long whatever its size: a constant 5 gets four bytes.
    return Kind::Long;
}

// Pops a call frame on every way out, telling `onPop` the depth it had.
template <typename Stack>
class FrameGuard {
public:
    // The frame must already be on the stack when the guard is made, because the destructor pops
    // without checking.
    explicit FrameGuard(Stack& s, const std::function<void(size_t)>* onPop = nullptr) : s_(s), onPop_(onPop) {}
    // The depth is read before the pop, so the outermost frame reports 1, and the hook runs after
    // it, when current() is already the caller. This also happens while an exception unwinds; the
    // hook must not let one escape, since a destructor that throws ends the program.
    ~FrameGuard() {
        size_t depth = s_.size();
        s_.pop_back();
        // Extension calls give no hook, and a hook that was never set is an empty function that
        // would throw if called.
        if (onPop_ && *onPop_) (*onPop_)(depth);
    }
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;

private:
    Stack& s_;
    const std::function<void(size_t)>* onPop_;
};

}  // namespace

Value deliver(const Value& v, Want want) {
    switch (want) {
        // The routine has run in full by now; only its result is dropped.
        case Want::None: return Value();
        case Want::Integer: return Value(v.asInteger());
        case Want::Real: return Value(v.asReal());
        case Want::String: return Value(v.asString());
    }
    return Value();
}

// Members are built in the order the class declares them, so the heap and space exist before the
// service entry and image that take them. Keep that order when adding members.
Binder::Binder(vpc::Machine& m) : m_(m), heap_(m), space_(m.memory()), service_(m, heap_, space_), image_(m, heap_, space_) {
    // The runtime's error state exists from the start: operations may
    // report into it before the image is built.
    service_.install();
}

Binder::~Binder() = default;

void Binder::build(const std::vector<ModuleDecl>& modules, LayoutRef globals) {
    // The binder passes itself as the code runner, through which runProcedure and runExtension are
    // reached.
    image_.build(modules, globals, 0, service_.address(), *this);
    temporaries_.reserve(heap_, temporaryStackBytes_);
}

void Binder::build(const std::vector<ModuleDecl>& modules, uint32_t globalBytes) {
    image_.build(modules, LayoutRef{}, globalBytes, service_.address(), *this);
    temporaries_.reserve(heap_, temporaryStackBytes_);
}

Module& Binder::module(std::string_view file) const {
    Module* m = image_.module(file);
    if (!m) throw vpc::PlatformFault("no extension module " + std::string(file));
    return *m;
}

Value Binder::call(uint16_t ref, const std::vector<Arg>& args, Want want) {
    vpc::Memory& mem = m_.memory();
    uint32_t refAt = image_.referenceArea() + uint32_t(ref) * L::kReferenceSize;
    // The tests run left to right: the kind byte is read only once the image is built and the
    // whole reference is known to lie before the globals, where the reference area must end.
    if (!image_.built() || refAt + L::kReferenceSize > image_.globals() ||
        mem.read8(refAt) != uint8_t(L::RefKind::Routine))
        throw vpc::PlatformFault("call through reference " + std::to_string(ref) + ", which names no routine");
    // A reference holds its record's place as a 24-bit offset from the start of the global data,
    // three bytes in.
    uint32_t record = image_.globalData() + L::read24(mem, refAt + 3);
    try {
        switch (L::RoutineKind(mem.read8(record + L::kRoutineKind))) {
            case L::RoutineKind::Procedure: return callProcedure(record, args, want);
            case L::RoutineKind::ExtensionProcedure: return callExtension(record, false, args, want);
            case L::RoutineKind::ExtensionFunction: return callExtension(record, true, args, want);
        }
    } catch (const RunTimeError& e) {
        // With no handler to show the error, it goes to the C++ caller as an exception. Whatever
        // fail() throws below also leaves this function, because the handlers of one try block do
        // not catch for each other.
        if (!space_.hasHandler()) throw;
        space_.fail(e);   // Enter: the caller goes on after the failed call
    } catch (const CallAbandoned&) {
    }
    // Reached after a reported error, after an abandoned body, and for a kind byte that matches no
    // case above.
    return emptyResult(record, want);
}

// A procedure with a declared result yields 0 or an empty string by that kind and then converts it
// as asked. Otherwise the caller's wish alone decides, so a failed extension function asked for a
// string gives an empty one.
Value Binder::emptyResult(uint32_t record, Want want) const {
    if (want == Want::None) return Value();
    const vpc::Memory& mem = m_.memory();
    if (L::RoutineKind(mem.read8(record + L::kRoutineKind)) == L::RoutineKind::Procedure) {
        const ProcedureEntry* p = image_.procedureAt(mem.readFar(record + L::kRoutineCode).linear());
        if (p && p->result) return deliver(isNumeric(*p->result) ? Value(0) : Value(""), want);
    }
    return deliver(want == Want::String ? Value("") : Value(0), want);
}

// Takes the newest activation, so callProcedure must push it before the far call that leads here.
// Entries without a body were turned away there.
void Binder::runProcedure(const ProcedureEntry& p) { p.body(*frames_.back()); }

void Binder::runExtension(const ExtensionEntry& r) {
    // For an extension the absent body shows only here, after the slots are filled; the exception
    // passes through the far call and the guard pops the frame.
    if (!r.body) throw RunTimeError(err::NoRoutine, r.name);
    r.body(*extFrames_.back());
}

Value Binder::callProcedure(uint32_t record, const std::vector<Arg>& args, Want want) {
    vpc::Memory& mem = m_.memory();
    // Step into the module: its block tells the code segment, its own
    // reference and its data area.
    vpc::FarPtr block = mem.readFar(record + L::kRoutineCode);
    vpc::Regs r;
    // This first far call only locates the block: it returns the segment in AX. With AX = 2345h
    // and offset 10h the block is at 23450h + 10h = 23460h.
    m_.callFar(block, r);
    uint32_t blockAt = (uint32_t(r.ax) << 4) + block.off;
    uint32_t own = mem.readFar(blockAt + L::kBlockReferences).linear();
    uint32_t data = mem.readFar(blockAt + L::kBlockData).linear();

    // A routine listed in the table but without code in this build says
    // so before anything is bound.
    const ProcedureEntry* entry = image_.procedureAt(blockAt);
    if (!entry || !entry->body) throw RunTimeError(err::NoRoutine, entry ? entry->name : std::string("?"));

    size_t n = mem.read8(own + L::kOwnParamCount);
    // Only too many arguments are an error; those left off the end are bound as omitted.
    if (args.size() > n) throw RunTimeError(err::WrongParameterCount, countDetail(n, args.size()));

    // The constructor is private and open to Binder as a friend, so std::make_unique could not
    // call it.
    auto a = std::unique_ptr<Activation>(new Activation(*this));
    a->dataArea_ = data;
    a->locals_ = entry->locals;
    a->localsSize_ = entry->localsSize;
    a->params_.resize(n);
    uint32_t flags = L::read24(mem, own + L::kOwnPassedFlags);
    // One byte per parameter tells the module's data area what was passed. The area outlives the
    // call, so marks from the last call must be cleared before new ones are set.
    if (flags != L::kNoPassedFlags) mem.fill(data + flags, 0, n);

    // Declared outside the guard's block so that the copies outlive the frame whose parameters
    // point at them.
    Temporaries temps(heap_, temporaries_);
    // Binds from last to first: for n = 3, k is 2, 1, 0, and for n = 0 the loop does nothing. The
    // test comes before the decrement takes effect because k is unsigned and cannot go below 0.
    for (size_t k = n; k-- > 0;) {
        // The procedure's own record lists a 16-bit number for each parameter, counted in
        // references from that record: the number 4 leads to own + 4 * kReferenceSize.
        uint32_t paramRecord = own + uint32_t(mem.read16(uint32_t(own + L::kOwnParamRefs + 2 * k))) * L::kReferenceSize;
        bindParameter(*a, k, paramRecord, k < args.size() ? args[k] : Arg::omitted(), temps);
        if (a->params_[k].passed && flags != L::kNoPassedFlags) mem.write8(uint32_t(data + flags + k), 1);
    }

    Value result;
    // Pushed only once all parameters are bound. An error while binding therefore leaves the
    // frames as they were and does not set off the return hook.
    frames_.push_back(std::move(a));
    {
        FrameGuard guard(frames_, &returnHook_);
        vpc::Regs code;
        // The second far call enters the block's code part, using the segment the first one
        // returned.
        m_.callFar(vpc::FarPtr(r.ax, uint16_t(block.off + L::kBlockCode)), code);
        // The result must be copied inside this block, as the guard destroys the activation at its
        // end.
        result = frames_.back()->result_;
    }
    if (!entry->result) return Value();   // a procedure: no result
    // Two conversions, in this order: a body result of 2.5 in a function declared Short becomes a
    // whole number first, even when the caller wants a Real.
    return deliver(convert(result, *entry->result), want);
}

// Reads the parameter's declaration from its record in memory, then binds by value, as an array,
// as a structure or as a plain variable. A mismatch throws, which ends the whole call before the
// body runs.
void Binder::bindParameter(Activation& a, size_t k, uint32_t paramRecord, const Arg& arg, Temporaries& temps) {
    vpc::Memory& mem = m_.memory();
    Activation::Param& p = a.params_[k];
    uint8_t flagsByte = mem.read8(paramRecord + L::kVarFlags);
    // The low five bits hold the kind, so a byte of 43h means kind 3.
    p.decl.kind = Kind(mem.read8(paramRecord + L::kVarKind) & 0x1F);
    p.decl.byAddress = (flagsByte & L::kVarByAddress) != 0;
    p.decl.anyKind = (flagsByte & L::kVarAnyKind) != 0;
    p.decl.array = (flagsByte & L::kVarArray) != 0;
    uint16_t size = mem.read16(paramRecord + L::kVarSize);
    // For a value parameter the slot is the variable itself; for a by-address one it holds a far
    // pointer or a structure's id.
    uint32_t slot = a.dataArea_ + L::read24(mem, paramRecord + L::kVarOffset);
    // A value parameter is the procedure's own variable, passed or not:
    // left out, it keeps what it held.
    if (!p.decl.byAddress) p.bound = VarRef{p.decl.kind, slot, size};
    // An omitted by-address parameter keeps an empty binding and an untouched slot; the activation
    // reports it if the body uses it.
    if (arg.type() == Arg::Type::Omitted) return;

    if (!p.decl.byAddress) {
        // Structures and whole arrays have no single value to copy, so they cannot go to a value
        // parameter.
        if (arg.type() == Arg::Type::Structure || arg.type() == Arg::Type::Array ||
            (arg.type() == Arg::Type::Variable && isStructure(arg.variable().kind)))
            throw RunTimeError(err::ParameterExpected, parameter(k));
        store(mem, p.bound, arg.valueIn(mem));
    } else if (p.decl.array || arg.type() == Arg::Type::Array) {
        // The caller's array, whole: an array parameter takes only an array
        // of its element kind; an any-kind parameter takes any array.
        bool fits = arg.type() == Arg::Type::Array &&
                    (p.decl.anyKind || (p.decl.array && sameKind(p.decl.kind, arg.arrayRef().first.kind)));
        if (!fits) throw RunTimeError(err::ParameterTypeMismatch, parameter(k));
        p.isArray = true;
        p.array = arg.arrayRef();
        // The whole array also counts as one group, so ref() works on it: 10 elements 20 bytes
        // apart make a group of 200 bytes.
        p.bound = arg.wholeArray();
        // The slot takes eight bytes here: the far pointer, the element distance at +4 and the
        // count at +6, which is 20 and 10 for that array.
        mem.writeFar(slot, p.bound.far());
        mem.write16(slot + 4, p.array.stride);
        mem.write16(slot + 6, p.array.count);
    } else if (arg.type() == Arg::Type::Structure) {
        if (!p.decl.anyKind && p.decl.kind != arg.variable().kind)
            throw RunTimeError(err::ParameterTypeMismatch, parameter(k));
        p.bound = arg.variable();
        mem.write32(slot, p.bound.addr);   // the structure's id
    } else {
        if (arg.type() == Arg::Type::Variable) {
            if (!p.decl.anyKind && !sameKind(p.decl.kind, arg.variable().kind))
                throw RunTimeError(err::ParameterTypeMismatch, parameter(k));
            // This is the caller's own variable, so what the body stores is seen there at once.
            p.bound = arg.variable();
        } else {
            // A constant or expression: the procedure gets a copy of its own
            // kind, so the caller's data cannot change.
            Value v = arg.valueIn(mem);
            Kind kind = p.decl.anyKind ? kindOfValue(v) : p.decl.kind;
            // The cap comes before the cast: a string of 70000 characters gives 65535, where the
            // cast alone would wrap to 4464.
            uint16_t bytes = isNumeric(kind) ? sizeOf(kind) : uint16_t(std::min<size_t>(v.asString().size(), 0xFFFF));
            // An empty string still gets a variable of one byte.
            p.bound = temps.make(kind, std::max<uint16_t>(bytes, 1), 0, v, mem);
        }
        mem.writeFar(slot, p.bound.far());
    }
    // Kept for Activation::arg. Arrays and structures go on as they came, while a value copy or a
    // temporary goes on as a variable.
    p.asArg = p.decl.array || arg.type() == Arg::Type::Array ? Arg::array(p.array)
              : arg.type() == Arg::Type::Structure          ? arg
                                                             : Arg::var(p.bound);
    // Set last, so a parameter counts as passed only when its binding is complete.
    p.passed = true;
}

Value Binder::callExtension(uint32_t record, bool function, const std::vector<Arg>& args, Want want) {
    vpc::Memory& mem = m_.memory();
    vpc::FarPtr entryPtr = mem.readFar(record + L::kRoutineNameEntry);
    uint32_t entry = entryPtr.linear();
    size_t n = mem.read8(entry + L::kEntryParamCount);
    size_t omitted = size_t(std::count_if(args.begin(), args.end(), [](const Arg& a) { return a.type() == Arg::Type::Omitted; }));
    // Extension routines have no optional parameters, so an omitted argument is an error even when
    // the count agrees: three arguments with one omitted report 3 defined and 2 passed.
    if (args.size() != n || omitted) throw RunTimeError(err::WrongParameterCount, countDetail(n, args.size() - omitted));

    Temporaries temps(heap_, temporaries_);
    for (size_t k = n; k-- > 0;) {
        uint32_t slot = uint32_t(entry + L::kEntrySlots + k * L::kSlotSize);
        uint8_t type = mem.read8(slot + L::kSlotType);
        // A slot type beyond the last value type is left as it stands, and its argument is
        // ignored.
        if (type > uint8_t(SlotType::Real2)) continue;
        const Arg& arg = args[k];
        if (arg.type() == Arg::Type::Structure ||
            (arg.type() == Arg::Type::Variable && (arg.variable().kind == Kind::Screen || arg.variable().kind == Kind::File)))
            throw RunTimeError(err::WrongParameterCount, parameter(k) + " is not a value");
        // Inside this loop `want` is the slot's kind and hides the function's parameter; after the
        // loop the name means the caller's wish again.
        Kind want = slotKind(SlotType(type));
        bool variable = arg.type() == Arg::Type::Variable || arg.type() == Arg::Type::Array;
        VarRef var = arg.type() == Arg::Type::Array ? arg.wholeArray() : arg.variable();
        VarRef bound;
        // The module gets the caller's own variable only if it is writable and of a fitting kind,
        // and can then change it. Otherwise it works on a copy, and what it writes there does not
        // reach the caller.
        if (variable && arg.writable() && sameKind(want, var.kind)) {
            bound = var;
        } else {
            // Converted into a temporary of the slot's type, sized to the
            // converted value and never smaller than callers may rely on.
            Value v = convert(arg.valueIn(mem), want);
            uint16_t bytes = isNumeric(want) ? sizeOf(want) : uint16_t(std::min<size_t>(v.asString().size(), 0xFFFF));
            // The room and the slot's length differ: "ABC" has length 3 in 281 bytes, and 300
            // characters get 301, leaving space for the terminator.
            bound = temps.make(want, bytes, std::max<uint32_t>(kTemporaryBytes, uint32_t(bytes) + 1), v, mem);
        }
        mem.writeFar(slot + L::kSlotPointer, bound.far());
        mem.write16(slot + L::kSlotLength, bound.size);
    }

    Module* module = image_.moduleAt(entryPtr.seg);
    if (!module) throw vpc::PlatformFault("a routine record points outside every extension module");
    vpc::Regs r;
    r.ds = entryPtr.seg;
    // runExtension takes the newest frame, so this must come before the far call.
    extFrames_.push_back(std::make_unique<ExtensionCall>(*module, entry, r));
    {
        FrameGuard guard(extFrames_);
        m_.callFar(mem.readFar(record + L::kRoutineCode), r);
    }
    if (!function) return Value();

    // BX is an offset in the module's segment, taken from the entry pointer and not from DS as the
    // routine left it. Segment 3000h with BX = 0120h gives 30120h.
    uint32_t at = (uint32_t(entryPtr.seg) << 4) + r.bx;
    Value result;
    switch (r.al()) {
        case 0: {
            // CX is the length, cut to 255: a routine that returns 300 yields the first 255
            // characters.
            std::string s(std::min<uint16_t>(r.cx, 255), ' ');
            mem.read(at, s.data(), s.size());
            result = Value(std::move(s));
            break;
        }
        case 1: result = load(mem, VarRef::shortInt(at)); break;
        case 2: result = load(mem, VarRef::longInt(at)); break;
        // Both real result types are read as the same eight-byte Real.
        case 3:
        case 4: result = load(mem, VarRef::real(at)); break;
        default: throw vpc::PlatformFault("extension function returned result type " + std::to_string(r.al()));
    }
    // AL alone decides the result's kind; unlike in callProcedure there is no declared kind to
    // convert to first.
    return deliver(result, want);
}

}  // namespace bind
