// Calls through the procedure table: parameter binding for procedures and
// the slot protocol for extension routines.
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
    auto text = [](Kind k) { return k == Kind::String || k == Kind::Group; };
    return want == have || (text(want) && text(have));
}

// Frees what a call allocated for its temporaries, on every way out.
class Temporaries {
public:
    explicit Temporaries(FarHeap& h) : heap_(h) {}
    ~Temporaries() {
        for (uint16_t s : segs_) heap_.free(s);
    }
    Temporaries(const Temporaries&) = delete;
    Temporaries& operator=(const Temporaries&) = delete;

    // A temporary of `bytes` for `value` of `kind`; error 8 when DOS has no room.
    VarRef make(Kind kind, uint16_t bytes, const Value& value, vpc::Memory& m) {
        auto seg = heap_.allocate(bytes ? bytes : 1);
        if (!seg) throw RunTimeError(err::InsufficientMemory, "no room for a parameter");
        segs_.push_back(*seg);
        VarRef v{kind, uint32_t(*seg) << 4, bytes};
        store(m, v, value);
        return v;
    }

private:
    FarHeap& heap_;
    std::vector<uint16_t> segs_;
};

// Pops a call frame on every way out, telling `onPop` the depth it had.
template <typename Stack>
class FrameGuard {
public:
    explicit FrameGuard(Stack& s, const std::function<void(size_t)>* onPop = nullptr) : s_(s), onPop_(onPop) {}
    ~FrameGuard() {
        size_t depth = s_.size();
        s_.pop_back();
        if (onPop_ && *onPop_) (*onPop_)(depth);
    }
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;

private:
    Stack& s_;
    const std::function<void(size_t)>* onPop_;
};

}  // namespace

vpc::Machine& Activation::machine() const { return binder_.machine(); }
vpc::Memory& Activation::memory() const { return binder_.machine().memory(); }

bool Activation::passed(int i) const { return i >= 1 && i <= declared() && params_[size_t(i - 1)].passed; }

VarRef Activation::ref(int i) const {
    if (i < 1 || i > declared())
        throw RunTimeError(err::SubscriptOutOfRange, "parameter " + std::to_string(i));
    const Param& p = params_[size_t(i - 1)];
    if (!p.passed && p.decl.byAddress) throw RunTimeError(err::ParameterNotPassed, "parameter " + std::to_string(i));
    return p.bound;
}

Arg Activation::arg(int i) const {
    if (i < 1 || i > declared()) return Arg::omitted();
    const Param& p = params_[size_t(i - 1)];
    return p.passed ? p.asArg : Arg::omitted();
}

Value Binder::call(uint16_t ref, const std::vector<Arg>& args, Want want) {
    try {
        return dispatch(ref, args, want);
    } catch (const RunTimeError& e) {
        if (!errorHandler_) throw;
        errorHandler_(e);
        return deliver(Value(), want);
    }
}

Value Binder::dispatch(uint16_t ref, const std::vector<Arg>& args, Want want) {
    vpc::Memory& mem = m_.memory();
    uint32_t refAt = referenceArea_ + uint32_t(ref) * L::kReferenceSize;
    if (referenceArea_ == 0 || refAt + L::kReferenceSize > globals_ ||
        mem.read8(refAt) != uint8_t(L::RefKind::Routine))
        throw vpc::PlatformFault("call through reference " + std::to_string(ref) + ", which names no routine");
    uint32_t record = globalData_ + L::read24(mem, refAt + 3);
    switch (L::RoutineKind(mem.read8(record + L::kRoutineKind))) {
        case L::RoutineKind::Procedure: return callProcedure(record, args, want);
        case L::RoutineKind::ExtensionProcedure: return callExtension(record, false, args, want);
        case L::RoutineKind::ExtensionFunction: return callExtension(record, true, args, want);
    }
    throw vpc::PlatformFault("routine record with an unknown kind");
}

Value Binder::deliver(const Value& v, Want want) const {
    switch (want) {
        case Want::None: return Value();
        case Want::Integer: return Value(v.asInteger());
        case Want::Real: return Value(v.asReal());
        case Want::String: return Value(v.asString());
    }
    return Value();
}

Value Binder::callProcedure(uint32_t record, const std::vector<Arg>& args, Want want) {
    vpc::Memory& mem = m_.memory();
    // Step into the module: its block tells the code segment, its own
    // reference and its data area.
    vpc::FarPtr block = mem.readFar(record + L::kRoutineCode);
    vpc::Regs r;
    m_.callFar(block, r);
    uint32_t blockAt = (uint32_t(r.ax) << 4) + block.off;
    uint32_t own = mem.readFar(blockAt + L::kBlockReferences).linear();
    uint32_t data = mem.readFar(blockAt + L::kBlockData).linear();

    // A routine listed in the table but without code in this build says
    // so before anything is bound.
    auto body = bodies_.find(blockAt);
    if (body == bodies_.end() || !body->second.body)
        throw RunTimeError(err::NoRoutine, body == bodies_.end() ? std::string("?") : body->second.name);

    size_t n = mem.read8(own + L::kOwnParamCount);
    if (args.size() > n) {
        char detail[48];
        std::snprintf(detail, sizeof detail, "%d DEFINED - %d PASSED", int(n), int(args.size()));
        throw RunTimeError(err::WrongParameterCount, detail);
    }

    auto a = std::unique_ptr<Activation>(new Activation(*this));
    a->dataArea_ = data;
    a->params_.resize(n);
    uint32_t flags = L::read24(mem, own + L::kOwnPassedFlags);
    if (flags != L::kNoPassedFlags) mem.fill(data + flags, 0, n);

    Temporaries temps(heap_);
    for (size_t k = n; k-- > 0;) {
        uint32_t varRec = own + uint32_t(mem.read16(uint32_t(own + L::kOwnParamRefs + 2 * k))) * L::kReferenceSize;
        Activation::Param& p = a->params_[k];
        uint8_t flagsByte = mem.read8(varRec + L::kVarFlags);
        p.decl.kind = Kind(mem.read8(varRec + L::kVarKind) & 0x1F);
        p.decl.byAddress = (flagsByte & L::kVarByAddress) != 0;
        p.decl.anyKind = (flagsByte & L::kVarAnyKind) != 0;
        uint16_t size = mem.read16(varRec + L::kVarSize);
        uint32_t slot = data + L::read24(mem, varRec + L::kVarOffset);
        // A value parameter is the procedure's own variable, passed or not:
        // left out, it keeps what it held.
        if (!p.decl.byAddress) p.bound = VarRef{p.decl.kind, slot, size};
        if (k >= args.size() || args[k].type() == Arg::Type::Omitted) continue;
        const Arg& arg = args[k];

        if (p.decl.byAddress) {
            if (arg.type() == Arg::Type::Variable) {
                if (!p.decl.anyKind && !sameKind(p.decl.kind, arg.variable().kind))
                    throw RunTimeError(err::ParameterTypeMismatch, "parameter " + std::to_string(k + 1));
                p.bound = arg.variable();
            } else if (arg.type() == Arg::Type::Structure) {
                if (!p.decl.anyKind && p.decl.kind != arg.variable().kind)
                    throw RunTimeError(err::ParameterTypeMismatch, "parameter " + std::to_string(k + 1));
                p.bound = arg.variable();
            } else {
                // A constant or expression: the procedure gets a copy, so the
                // caller's data cannot change.
                Value v = arg.valueIn(mem);
                Kind kind = p.decl.anyKind ? (v.isString() ? Kind::String : Kind::Long) : p.decl.kind;
                uint16_t bytes = isNumeric(kind) ? sizeOf(kind) : uint16_t(std::min<size_t>(v.asString().size(), 0xFFFF));
                p.bound = temps.make(kind, std::max<uint16_t>(bytes, 1), v, mem);
            }
            mem.writeFar(slot, p.bound.far());
            p.asArg = Arg::var(p.bound);
        } else {
            if (arg.type() == Arg::Type::Structure ||
                (arg.type() == Arg::Type::Variable && isStructure(arg.variable().kind)))
                throw RunTimeError(err::ParameterExpected, "parameter " + std::to_string(k + 1));
            store(mem, p.bound, arg.valueIn(mem));
            p.asArg = Arg::var(p.bound);
        }
        p.passed = true;
        if (flags != L::kNoPassedFlags) mem.write8(uint32_t(data + flags + k), 1);
    }

    Value result;
    frames_.push_back(std::move(a));
    {
        FrameGuard guard(frames_, &returnHook_);
        vpc::Regs code;
        m_.callFar(vpc::FarPtr(r.ax, uint16_t(block.off + L::kBlockCode)), code);
        result = frames_.back()->result_;
    }
    if (!body->second.result) return Value();   // a procedure: no result
    return deliver(convert(result, *body->second.result), want);
}

Value Binder::callExtension(uint32_t record, bool function, const std::vector<Arg>& args, Want want) {
    vpc::Memory& mem = m_.memory();
    vpc::FarPtr entryPtr = mem.readFar(record + L::kRoutineNameEntry);
    uint32_t entry = entryPtr.linear();
    size_t n = mem.read8(entry + L::kEntryParamCount);
    int omitted = 0;
    for (const Arg& a : args) omitted += a.type() == Arg::Type::Omitted;
    if (args.size() != n || omitted) {
        char detail[48];
        std::snprintf(detail, sizeof detail, "%d DEFINED - %d PASSED", int(n), int(args.size()) - omitted);
        throw RunTimeError(err::WrongParameterCount, detail);
    }

    Temporaries temps(heap_);
    for (size_t k = n; k-- > 0;) {
        uint32_t slot = uint32_t(entry + L::kEntrySlots + k * L::kSlotSize);
        uint8_t type = mem.read8(slot + L::kSlotType);
        if (type > uint8_t(SlotType::Real2)) continue;
        const Arg& arg = args[k];
        if (arg.type() == Arg::Type::Structure ||
            (arg.type() == Arg::Type::Variable && (arg.variable().kind == Kind::Screen || arg.variable().kind == Kind::File)))
            throw RunTimeError(err::WrongParameterCount, "parameter " + std::to_string(k + 1) + " is not a value");
        Kind want = slotKind(SlotType(type));
        VarRef bound;
        if (arg.type() == Arg::Type::Variable && arg.writable() && sameKind(want, arg.variable().kind)) {
            bound = arg.variable();
        } else {
            // Converted into a temporary of the slot's type, sized to the
            // converted value.
            Value v = convert(arg.valueIn(mem), want);
            uint16_t bytes = isNumeric(want) ? sizeOf(want) : uint16_t(std::min<size_t>(v.asString().size(), 0xFFFF));
            bound = temps.make(want, bytes, v, mem);
        }
        mem.writeFar(slot + L::kSlotPointer, bound.far());
        mem.write16(slot + L::kSlotLength, bound.size);
    }

    vpc::Regs r;
    r.ds = entryPtr.seg;
    extFrames_.push_back(std::unique_ptr<ExtensionCall>(new ExtensionCall(m_, *this, entryPtr.seg, entry, r)));
    {
        FrameGuard guard(extFrames_);
        m_.callFar(mem.readFar(record + L::kRoutineCode), r);
    }
    if (!function) return Value();

    uint32_t at = (uint32_t(entryPtr.seg) << 4) + r.bx;
    Value result;
    switch (r.al()) {
        case 0: {
            std::string s(std::min<uint16_t>(r.cx, 255), ' ');
            mem.read(at, s.data(), s.size());
            result = Value(std::move(s));
            break;
        }
        case 1: result = load(mem, VarRef::shortInt(at)); break;
        case 2: result = load(mem, VarRef::longInt(at)); break;
        case 3:
        case 4: result = load(mem, VarRef::real(at)); break;
        default: throw vpc::PlatformFault("extension function returned result type " + std::to_string(r.al()));
    }
    return deliver(result, want);
}

}  // namespace bind
