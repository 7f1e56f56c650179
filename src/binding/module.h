// An extension module as its native code sees it, and one call of one of
// its routines.
//
// Module: the module's image in the PC's memory ("BIO" header, name
// table, code bytes, its data, its result area), its extra native entry
// points by name, bounds-checked views of its data (a layout larger than
// the data the image holds is refused), and the hook helper every
// resident module needs:
//
//   hook(vector, entry, saved)  saves the vector in `saved` (a far
//       pointer in the module's data) and points it at the entry; a
//       vector that already points there is left alone;
//   chain(saved, regs)          calls the handler the vector had;
//   unhook(vector, saved)       puts the saved vector back, but only while
//       the vector still points into this module: when another program
//       hooked it since, the vector is left as it is (it chains to us).
//
// ExtensionCall: the routine's slots as the binding filled them (typed
// views of the arguments), its module, and the way a function returns
// its value (AL, BX, CX).
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "binding/space.h"
#include "binding/views.h"
#include "platform/core/machine.h"

namespace bind {

class ServiceClient;

class Module {
public:
    // Bytes of the result area a function's value is returned in.
    static constexpr uint16_t kResultArea = 512;

    struct Image {
        uint16_t segment = 0;
        uint32_t size = 0;           // the whole image
        uint16_t dataOffset = 0;     // the module's data, from the segment
        uint16_t dataSize = 0;
        uint16_t resultOffset = 0;
    };

    Module(vpc::Machine& m, const Space& s, std::string file, Image place, std::map<std::string, uint16_t, std::less<>> entries)
        : m_(m), space_(s), file_(std::move(file)), place_(place), entries_(std::move(entries)) {}
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    const std::string& file() const { return file_; }
    vpc::Machine& machine() const { return m_; }
    vpc::Memory& memory() const { return m_.memory(); }
    const Space& space() const { return space_; }

    uint16_t segment() const { return place_.segment; }
    uint32_t base() const { return uint32_t(place_.segment) << 4; }
    uint32_t size() const { return place_.size; }
    // Whether a far address lies inside this module's image.
    bool contains(vpc::FarPtr p) const { return p.linear() >= base() && p.linear() < base() + size(); }
    // The far address of a native entry point declared with the module.
    vpc::FarPtr entry(std::string_view name) const;

    // ---- its data ----
    uint32_t dataAddress() const { return base() + place_.dataOffset; }
    uint16_t dataSize() const { return place_.dataSize; }
    // The data seen through layout L, which must fit in it.
    template <class L>
    L data() const {
        if (L::bytes() > dataSize()) throw std::logic_error(file_ + ": its data seen through a larger layout");
        return L(space_, dataAddress());
    }
    // A variable of its data (offsets from the data's start), inside it.
    VarRef data(uint16_t offset, Kind kind, uint16_t size = 0) const;
    uint16_t resultOffset() const { return place_.resultOffset; }
    uint32_t resultArea() const { return base() + place_.resultOffset; }

    // The runtime's service entry, as the module's header holds it.
    ServiceClient services() const;

    // ---- hooks ----
    bool hook(uint8_t vector, std::string_view entryName, const Far& saved) const;
    void chain(const Far& saved, vpc::Regs& r) const;
    bool unhook(uint8_t vector, const Far& saved) const;

private:
    vpc::Machine& m_;
    const Space& space_;
    std::string file_;
    Image place_;
    std::map<std::string, uint16_t, std::less<>> entries_;   // name -> offset in the segment
};

class ExtensionCall {
public:
    ExtensionCall(Module& module, uint32_t entry, vpc::Regs& r) : module_(module), entry_(entry), regs_(r) {}

    Module& module() const { return module_; }
    vpc::Machine& machine() const { return module_.machine(); }
    vpc::Memory& memory() const { return module_.memory(); }
    vpc::Regs& regs() const { return regs_; }
    uint16_t segment() const { return module_.segment(); }

    // ---- the slots (from 1) ----
    int slotCount() const;
    SlotType slotType(int i) const;
    // Slot i's address and length as the binding filled them.
    VarRef slot(int i) const;
    Var var(int i) const { return Var(memory(), slot(i)); }
    // Typed views of the arguments (the slot's type must be the view's).
    StrRef str(int i) const;
    Short shortInt(int i) const;
    Long longInt(int i) const;
    Real real(int i) const;

    // ---- its module's data ----
    template <class L>
    L data() const {
        return module_.data<L>();
    }
    VarRef data(uint16_t offset, Kind kind, uint16_t size = 0) const { return module_.data(offset, kind, size); }

    // ---- a function's result: written to the result area, AL, BX and CX
    // set as the protocol wants ----
    void returnString(std::string_view text);
    void returnShort(int16_t v);
    void returnLong(int32_t v);
    void returnReal(double v);

    // The runtime's error code and text, as a failed start reports them
    // (through the service entry).
    void setError(int code, std::string_view text = {});

private:
    uint32_t slotAddr(int i) const;
    VarRef typedSlot(int i, SlotType want) const;
    void answer(uint8_t type, uint16_t length);

    Module& module_;
    uint32_t entry_;   // linear address of the routine's name-table entry
    vpc::Regs& regs_;
};

}  // namespace bind
