// Building the program image: the procedure table, references, procedure
// blocks and extension module images, laid out as table_layout.h says.
#include <algorithm>
#include <cctype>

#include "binding/binder.h"
#include "binding/table_layout.h"
#include "platform/core/fault.h"

namespace bind {

namespace L = layout;

namespace {

uint16_t paramStorage(const ParamDecl& p) {
    if (p.byAddress) return 4;   // the bound variable's far address
    if (isNumeric(p.kind)) return sizeOf(p.kind);
    return std::max<uint16_t>(p.length, 1);
}

uint16_t ownReferenceBytes(size_t params) {
    // The own reference is padded to whole 8-byte records so that the
    // parameter records after it are numbered in 8-byte units.
    size_t bytes = L::kOwnParamRefs + 2 * params;
    return uint16_t((bytes + 7) / 8 * 8);
}

}  // namespace

Binder::Binder(vpc::Machine& m) : m_(m), heap_(m) {}

Binder::~Binder() = default;

uint32_t Binder::allocateOrThrow(uint32_t bytes, const char* what) {
    auto seg = heap_.allocate(bytes);
    if (!seg) throw RunTimeError(err::InsufficientMemory, std::string("loading ") + what);
    return uint32_t(*seg) << 4;
}

void Binder::writeName(uint32_t at, std::string_view name) {
    if (name.size() > L::kNameLength - 1) throw vpc::PlatformFault("routine or module name too long: " + std::string(name));
    for (size_t i = 0; i < L::kNameLength; ++i) {
        uint8_t c = i < name.size() ? uint8_t(std::toupper(uint8_t(name[i]))) : 0;
        m_.memory().write8(uint32_t(at + i), c);
    }
}

void Binder::build(const std::vector<ModuleDecl>& modules, uint32_t globalBytes) {
    // Sizes first: the table, then one reference per module and routine.
    uint32_t table = 0, refs = 0;
    for (const ModuleDecl& md : modules) {
        size_t routines = std::visit([](const auto& d) -> size_t {
            if constexpr (std::is_same_v<std::decay_t<decltype(d)>, ProcedureModuleDecl>) return d.procedures.size();
            else return d.routines.size();
        }, md);
        table += L::kModuleRecordSize + uint32_t(routines) * L::kRoutineRecordSize;
        refs += 1 + uint32_t(routines);
    }
    tableBytes_ = table;
    globalData_ = allocateOrThrow(table + refs * L::kReferenceSize + globalBytes, "the procedure table");
    referenceArea_ = globalData_ + table;
    globals_ = referenceArea_ + refs * L::kReferenceSize;

    installServiceEntry();

    uint32_t record = globalData_;
    uint32_t ref = 0;
    for (const ModuleDecl& md : modules) {
        uint16_t moduleRef = uint16_t(ref);
        if (const auto* p = std::get_if<ProcedureModuleDecl>(&md)) {
            buildProcedureModule(*p, moduleRef, record, ref);
        } else {
            buildExtensionModule(std::get<ExtensionModuleDecl>(md), moduleRef, record, ref);
        }
    }
}

void Binder::buildProcedureModule(const ProcedureModuleDecl& d, uint16_t moduleRef, uint32_t& record,
                                  uint32_t& ref) {
    vpc::Memory& mem = m_.memory();
    writeModuleEntry(d.file, L::RefKind::ProcedureModule, d.procedures.size(), record, ref);

    // The module block: code blocks, reference area, data area.
    uint32_t codeBytes = uint32_t(d.procedures.size()) * L::kBlockSize;
    uint32_t refBytes = 0, dataBytes = d.dataSize;
    for (const ProcedureDecl& p : d.procedures) {
        refBytes += ownReferenceBytes(p.params.size()) + uint32_t(p.params.size()) * L::kReferenceSize;
        dataBytes += uint32_t(p.params.size());
        for (const ParamDecl& prm : p.params) dataBytes += paramStorage(prm);
    }
    uint32_t base = allocateOrThrow(codeBytes + refBytes + dataBytes, d.file.c_str());
    uint16_t seg = uint16_t(base >> 4);
    uint32_t refArea = base + codeBytes;
    uint32_t dataArea = refArea + refBytes;
    uint32_t nextRef = refArea;
    uint32_t nextData = d.dataSize;   // offset in the data area

    for (size_t i = 0; i < d.procedures.size(); ++i) {
        const ProcedureDecl& p = d.procedures[i];
        uint16_t blockOff = uint16_t(i * L::kBlockSize);
        uint32_t block = base + blockOff;
        uint16_t routineRef = uint16_t(ref);

        // Routine record and routine reference.
        writeName(record, p.name);
        mem.write8(record + L::kRoutineKind, uint8_t(L::RoutineKind::Procedure));
        mem.writeFar(record + L::kRoutineNameEntry, vpc::FarPtr());
        mem.writeFar(record + L::kRoutineCode, vpc::FarPtr(seg, blockOff));
        writeRoutineReference(p.name, moduleRef, record, ref);

        // The block header: bytes 0-2 return the code segment.
        m_.defineNative(vpc::FarPtr(seg, blockOff), [seg](vpc::Regs& r) { r.ax = seg; });
        mem.write8(block + 1, 0xCB);
        mem.write8(block + 2, 0x90);
        mem.writeFar(block + L::kBlockReferences, farAddress(nextRef));
        mem.writeFar(block + L::kBlockData, farAddress(dataArea));

        // The procedure's own reference and its parameter records.
        uint32_t own = nextRef;
        size_t n = p.params.size();
        mem.write8(own + L::kOwnKind, uint8_t(p.result ? L::RefKind::FunctionOwn : L::RefKind::ProcedureOwn));
        mem.write16(own + L::kOwnRoutineRef, routineRef);
        mem.write8(own + L::kOwnParamCount, uint8_t(n));
        L::write24(mem, own + L::kOwnPassedFlags, n ? nextData : L::kNoPassedFlags);
        nextData += uint32_t(n);
        uint32_t varRec = own + ownReferenceBytes(n);
        for (size_t k = 0; k < n; ++k) {
            const ParamDecl& prm = p.params[k];
            mem.write16(uint32_t(own + L::kOwnParamRefs + 2 * k), uint16_t((varRec - own) / L::kReferenceSize));
            mem.write8(varRec + L::kVarKind, uint8_t(uint8_t(L::RefKind::Variable) | uint8_t(prm.kind)));
            mem.write8(varRec + L::kVarFlags,
                       uint8_t((prm.byAddress ? L::kVarByAddress : 0) | (prm.anyKind ? L::kVarAnyKind : 0)));
            uint16_t storage = paramStorage(prm);
            mem.write16(varRec + L::kVarSize, prm.byAddress ? sizeOf(prm.kind) : storage);
            L::write24(mem, varRec + L::kVarOffset, nextData);
            mem.write8(varRec + 7, 0);
            nextData += storage;
            varRec += L::kReferenceSize;
        }
        nextRef = varRec;

        // The code: the procedure's body, run with the current activation.
        bodies_[block] = ProcedureInfo{p.name, p.body, p.result};
        m_.defineNative(vpc::FarPtr(seg, uint16_t(blockOff + L::kBlockCode)), [this, block](vpc::Regs&) {
            bodies_.at(block).body(*frames_.back());
        });
    }
}

void Binder::buildExtensionModule(const ExtensionModuleDecl& d, uint16_t moduleRef, uint32_t& record,
                                  uint32_t& ref) {
    vpc::Memory& mem = m_.memory();
    writeModuleEntry(d.file, L::RefKind::ExtensionModule, d.routines.size(), record, ref);

    // Header, name table, one code byte per routine, data, result area.
    uint32_t names = 0;
    for (const ExtensionRoutineDecl& r : d.routines) names += L::kEntrySlots + uint32_t(r.slots.size()) * L::kSlotSize;
    uint32_t codeOff = L::kBioNameTable + names;
    uint32_t dataOff = codeOff + uint32_t(d.routines.size());
    uint32_t resultOff = dataOff + d.dataSize;
    uint32_t size = resultOff + kResultArea;
    if (size > 0xFFFF) throw vpc::PlatformFault("extension module too large: " + d.file);
    uint32_t base = allocateOrThrow(size, d.file.c_str());
    uint16_t seg = uint16_t(base >> 4);
    extensionSegs_[d.file] = seg;
    extensions_[seg] = ExtensionInfo{uint16_t(dataOff), uint16_t(resultOff), d.dataSize};

    mem.write(base + L::kBioSignature, "BIO", 3);
    mem.writeFar(base + L::kBioServiceEntry, serviceEntry_);
    mem.write16(base + L::kBioModuleSize, uint16_t(size));
    mem.write8(base + L::kBioRoutineCount, uint8_t(d.routines.size()));

    uint32_t entry = base + L::kBioNameTable;
    for (size_t i = 0; i < d.routines.size(); ++i) {
        const ExtensionRoutineDecl& r = d.routines[i];
        uint16_t code = uint16_t(codeOff + i);
        writeName(entry + L::kEntryName, r.name);
        mem.write16(entry + L::kEntryOffset, code);
        mem.write8(entry + L::kEntryKind, r.function ? 1 : 0);
        mem.write8(entry + L::kEntryParamCount, uint8_t(r.slots.size()));
        for (size_t k = 0; k < r.slots.size(); ++k) {
            uint32_t slot = uint32_t(entry + L::kEntrySlots + k * L::kSlotSize);
            mem.write8(slot + L::kSlotType, uint8_t(r.slots[k]));
            mem.writeFar(slot + L::kSlotPointer, vpc::FarPtr());
            mem.write16(slot + L::kSlotLength, 0);
        }

        writeName(record, r.name);
        mem.write8(record + L::kRoutineKind,
                   uint8_t(r.function ? L::RoutineKind::ExtensionFunction : L::RoutineKind::ExtensionProcedure));
        mem.writeFar(record + L::kRoutineNameEntry, vpc::FarPtr(seg, uint16_t(entry - base)));
        mem.writeFar(record + L::kRoutineCode, vpc::FarPtr(seg, code));
        writeRoutineReference(r.name, moduleRef, record, ref);

        std::string name = r.name;
        ExtensionBody body = r.body;
        m_.defineNative(vpc::FarPtr(seg, code), [this, name, body](vpc::Regs&) {
            if (!body) throw RunTimeError(err::NoRoutine, name);
            body(*extFrames_.back());
        });
        entry += L::kEntrySlots + uint32_t(r.slots.size()) * L::kSlotSize;
    }
}

void Binder::writeModuleEntry(const std::string& file, L::RefKind kind, size_t routines, uint32_t& record,
                              uint32_t& ref) {
    vpc::Memory& mem = m_.memory();
    writeName(record, file);
    uint32_t at = referenceArea_ + ref * L::kReferenceSize;
    mem.write8(at, uint8_t(kind));
    mem.write16(at + 1, uint16_t(routines));
    L::write24(mem, at + 3, record - globalData_);
    mem.write16(at + 6, 0xFFFF);
    record += L::kModuleRecordSize;
    ++ref;
}

void Binder::writeRoutineReference(const std::string& name, uint16_t moduleRef, uint32_t& record, uint32_t& ref) {
    vpc::Memory& mem = m_.memory();
    uint32_t at = referenceArea_ + ref * L::kReferenceSize;
    mem.write8(at, uint8_t(L::RefKind::Routine));
    mem.write16(at + 1, 0xFFFF);
    L::write24(mem, at + 3, record - globalData_);
    mem.write16(at + 6, moduleRef);
    refs_[name] = uint16_t(ref);
    record += L::kRoutineRecordSize;
    ++ref;
}

uint16_t Binder::reference(std::string_view routine) const {
    auto it = refs_.find(routine);
    if (it == refs_.end()) throw vpc::PlatformFault("no routine " + std::string(routine) + " in the procedure table");
    return it->second;
}

uint16_t Binder::moduleSegment(std::string_view file) const {
    auto it = extensionSegs_.find(file);
    if (it == extensionSegs_.end()) throw vpc::PlatformFault("no extension module " + std::string(file));
    return it->second;
}

}  // namespace bind
