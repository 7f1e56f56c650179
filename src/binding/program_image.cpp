// Building the program image; see program_image.h and table_layout.h.
#include "binding/program_image.h"

#include <algorithm>
#include <cctype>

#include "platform/core/fault.h"

namespace bind {

namespace L = layout;

namespace {

// Bytes a parameter takes in its module's data area.
uint16_t paramStorage(const ParamDecl& p) {
    // The array's far address, element size and count; an untyped
    // parameter may be given an array too.
    if (p.array || (p.byAddress && p.anyKind)) return 8;
    // Reached after the 8-byte case, so this covers parameters by address that are neither arrays
    // nor untyped.
    if (p.byAddress) return 4;   // the bound variable's far address (a structure's id)
    if (isNumeric(p.kind)) return sizeOf(p.kind);
    // A declared length of 0 still takes one byte, so the next parameter gets an offset of its
    // own.
    return std::max<uint16_t>(p.length, 1);
}

uint16_t ownReferenceBytes(size_t params) {
    // The own reference is padded to whole 8-byte records so that the
    // parameter records after it are numbered in 8-byte units.
    size_t bytes = L::kOwnParamRefs + 2 * params;
    // Rounds up: 13 bytes become 16, while 16 stay 16.
    return uint16_t((bytes + 7) / 8 * 8);
}

}  // namespace

uint32_t ProgramImage::allocate(uint32_t bytes, const std::string& what) {
    auto seg = heap_.allocate(bytes);
    if (!seg) throw RunTimeError(err::InsufficientMemory, "loading " + what);
    // The heap hands out segments, so each block starts on a 16-byte boundary and callers can turn
    // the address back into a segment with a shift by 4.
    return uint32_t(*seg) << 4;
}

void ProgramImage::writeName(uint32_t at, std::string_view name) {
    // One byte of the field is kept for the terminating zero, so the longest name is kNameLength -
    // 1 characters.
    if (name.size() > L::kNameLength - 1) throw vpc::PlatformFault("routine or module name too long: " + std::string(name));
    for (size_t i = 0; i < L::kNameLength; ++i) {
        // The cast to uint8_t keeps toupper defined for characters above 127; positions past the
        // name become zeros, which clears the whole field.
        uint8_t c = i < name.size() ? uint8_t(std::toupper(uint8_t(name[i]))) : 0;
        m_.memory().write8(uint32_t(at + i), c);
    }
}

void ProgramImage::build(const std::vector<ModuleDecl>& modules, LayoutRef globals, uint32_t extraGlobalBytes,
                         vpc::FarPtr serviceEntry, CodeRunner& runner) {
    if (built()) throw vpc::PlatformFault("the program image is built once");
    // Sizes first: the table, then one reference per module and routine.
    uint32_t table = 0, refs = 0;
    for (const ModuleDecl& md : modules) {
        // The two kinds of module keep their routines in differently named members, so the branch
        // has to be settled at compile time for each type.
        size_t routines = std::visit([](const auto& d) -> size_t {
            if constexpr (std::is_same_v<std::decay_t<decltype(d)>, ProcedureModuleDecl>) return d.procedures.size();
            else return d.routines.size();
        }, md);
        table += L::kModuleRecordSize + uint32_t(routines) * L::kRoutineRecordSize;
        // A module with 3 routines adds one module record, 3 routine records and 4 references.
        refs += 1 + uint32_t(routines);
    }
    tableBytes_ = table;
    globalBytes_ = globals.size + extraGlobalBytes;
    // One block holds the table, the references, the globals with their extra bytes, and the
    // neutral area, in this order; the addresses set below depend on it.
    globalData_ = allocate(table + refs * L::kReferenceSize + globalBytes_ + kNeutralBytes, "the procedure table");
    referenceArea_ = globalData_ + table;
    globals_ = referenceArea_ + refs * L::kReferenceSize;
    writeLayout(m_.memory(), globals_, globals, Fill::Initial);
    space_.setNeutralArea(globals_ + globalBytes_, kNeutralBytes);

    // The record address and the reference number run on through all modules; the write helpers
    // advance both through their reference parameters, so table order is declaration order.
    uint32_t record = globalData_;
    uint32_t ref = 0;
    for (const ModuleDecl& md : modules) {
        // Taken before the builder advances ref, because the module's routines store this number.
        // If the first module has 2 routines it uses references 0 to 2, and the second module's
        // number is 3.
        uint16_t moduleRef = uint16_t(ref);
        if (const auto* p = std::get_if<ProcedureModuleDecl>(&md)) {
            buildProcedureModule(*p, moduleRef, record, ref, runner);
        } else {
            buildExtensionModule(std::get<ExtensionModuleDecl>(md), moduleRef, record, ref, serviceEntry, runner);
        }
    }
}

void ProgramImage::buildProcedureModule(const ProcedureModuleDecl& d, uint16_t moduleRef, uint32_t& record,
                                        uint32_t& ref, CodeRunner& runner) {
    vpc::Memory& mem = m_.memory();
    writeModuleEntry(d.file, L::RefKind::ProcedureModule, d.procedures.size(), record, ref);

    // The module block: code blocks, reference area, data area (untyped
    // variables, each procedure's own, then passed flags and parameters).
    uint32_t codeBytes = uint32_t(d.procedures.size()) * L::kBlockSize;
    uint32_t refBytes = 0, dataBytes = d.dataSize;
    for (const ProcedureDecl& p : d.procedures) {
        refBytes += ownReferenceBytes(p.params.size()) + uint32_t(p.params.size()) * L::kReferenceSize;
        // Besides its locals, a procedure needs one passed-flag byte per parameter; the
        // parameters' storage is added next.
        dataBytes += p.locals.size + uint32_t(p.params.size());
        for (const ParamDecl& prm : p.params) dataBytes += paramStorage(prm);
    }
    if (dataBytes > 0xFFFF) throw vpc::PlatformFault("procedure module data too large: " + d.file);
    uint32_t base = allocate(codeBytes + refBytes + dataBytes, d.file);
    uint16_t seg = uint16_t(base >> 4);
    uint32_t refArea = base + codeBytes;
    uint32_t dataArea = refArea + refBytes;
    uint32_t nextRef = refArea;
    uint32_t nextData = d.dataSize;   // offset in the data area

    std::vector<uint32_t> locals;
    // All procedures' locals are laid out before any flags or parameters, in the order in which
    // the sizes were summed. With 10 untyped bytes and locals of 4 and 6 bytes, they start at
    // offsets 10 and 14, and the first procedure's flags at 20.
    for (const ProcedureDecl& p : d.procedures) {
        locals.push_back(dataArea + nextData);
        writeLayout(mem, dataArea + nextData, p.locals, Fill::Initial);
        nextData += p.locals.size;
    }

    for (size_t i = 0; i < d.procedures.size(); ++i) {
        const ProcedureDecl& p = d.procedures[i];
        uint16_t blockOff = uint16_t(i * L::kBlockSize);
        uint32_t block = base + blockOff;
        // Kept before writeRoutineReference advances ref; the procedure's own reference points
        // back to this number.
        uint16_t routineRef = uint16_t(ref);

        // Routine record and routine reference.
        writeName(record, p.name);
        mem.write8(record + L::kRoutineKind, uint8_t(L::RoutineKind::Procedure));
        // Procedures have no name-table entry, so the address stays null; extension routines store
        // theirs here.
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
        // The flags sit directly before the parameters: for 2 parameters at offset 20 they take 20
        // and 21, and the first parameter starts at 22. Without parameters a marker is stored in
        // place of an offset.
        L::write24(mem, own + L::kOwnPassedFlags, n ? nextData : L::kNoPassedFlags);
        nextData += uint32_t(n);
        uint32_t varRec = own + ownReferenceBytes(n);
        for (size_t k = 0; k < n; ++k) {
            const ParamDecl& prm = p.params[k];
            // Parameter records are numbered by their distance from the own reference, in record
            // units. With 8-byte records and an own reference of 16 bytes, the first parameter is
            // number 2 and the next is 3.
            mem.write16(uint32_t(own + L::kOwnParamRefs + 2 * k), uint16_t((varRec - own) / L::kReferenceSize));
            mem.write8(varRec + L::kVarKind, uint8_t(uint8_t(L::RefKind::Variable) | uint8_t(prm.kind)));
            mem.write8(varRec + L::kVarFlags, uint8_t((prm.byAddress ? L::kVarByAddress : 0) |
                                                      (prm.anyKind ? L::kVarAnyKind : 0) |
                                                      (prm.array ? L::kVarArray : 0)));
            uint16_t storage = paramStorage(prm);
            // By address, the record gives the size of the kind, while the data area still
            // advances by the 4 or 8 bytes that hold the address.
            mem.write16(varRec + L::kVarSize, prm.byAddress ? sizeOf(prm.kind) : storage);
            L::write24(mem, varRec + L::kVarOffset, nextData);
            mem.write8(varRec + 7, 0);
            nextData += storage;
            varRec += L::kReferenceSize;
        }
        // The next procedure's own reference follows the last parameter record, matching the sum
        // that sized the reference area.
        nextRef = varRec;

        // The code: the procedure's body, run by the runner.
        auto entry = std::make_unique<ProcedureEntry>(
            ProcedureEntry{p.name, p.body, p.result, locals[i], p.locals.size});
        // The handler below keeps this raw pointer, so the entry is held through a unique_ptr,
        // which leaves its address unchanged when ownership moves. The runner is captured by
        // reference and must outlive the handlers.
        const ProcedureEntry* e = entry.get();
        procedures_[block] = std::move(entry);
        m_.defineNative(vpc::FarPtr(seg, uint16_t(blockOff + L::kBlockCode)),
                        [&runner, e](vpc::Regs&) { runner.runProcedure(*e); });
    }
}

void ProgramImage::buildExtensionModule(const ExtensionModuleDecl& d, uint16_t moduleRef, uint32_t& record,
                                        uint32_t& ref, vpc::FarPtr serviceEntry, CodeRunner& runner) {
    vpc::Memory& mem = m_.memory();
    writeModuleEntry(d.file, L::RefKind::ExtensionModule, d.routines.size(), record, ref);

    // Header, name table, one code byte per routine and per extra entry,
    // data, result area.
    uint32_t names = 0;
    // Entries differ in length: a fixed head, then one slot per parameter.
    for (const ExtensionRoutineDecl& r : d.routines) names += L::kEntrySlots + uint32_t(r.slots.size()) * L::kSlotSize;
    const uint32_t codeOff = L::kBioNameTable + names;
    // Each routine and extra entry gets a code byte, and so an address, of its own. With 3
    // routines and 2 entries, the routines take codeOff + 0 to 2, the entries 3 and 4, and the
    // data starts at codeOff + 5.
    const uint32_t dataOff = codeOff + uint32_t(d.routines.size() + d.entries.size());
    // A declared layout takes precedence; the plain byte count applies when the layout's size is
    // 0.
    const uint32_t dataSize = d.data.size ? d.data.size : d.dataSize;
    const uint32_t resultOff = dataOff + dataSize;
    const uint32_t size = resultOff + Module::kResultArea;
    // Offsets within the image are stored in 16 bits, so the whole image has to fit in one
    // segment.
    if (size > 0xFFFF) throw vpc::PlatformFault("extension module too large: " + d.file);
    const uint32_t base = allocate(size, d.file);
    const uint16_t seg = uint16_t(base >> 4);

    mem.write(base + L::kBioSignature, "BIO", 3);
    mem.writeFar(base + L::kBioServiceEntry, serviceEntry);
    mem.write16(base + L::kBioModuleSize, uint16_t(size));
    mem.write8(base + L::kBioRoutineCount, uint8_t(d.routines.size()));
    writeLayout(mem, base + dataOff, d.data, Fill::Initial);

    std::map<std::string, uint16_t, std::less<>> entryOffsets;
    for (size_t k = 0; k < d.entries.size(); ++k)
        entryOffsets[d.entries[k].name] = uint16_t(codeOff + d.routines.size() + k);
    auto module = std::make_unique<Module>(
        m_, space_, d.file,
        Module::Image{seg, size, uint16_t(dataOff), uint16_t(dataSize), uint16_t(resultOff)}, entryOffsets);
    // The raw pointer is taken before the move empties the unique_ptr; the routines and extra
    // entries below refer to the module through it.
    Module* mod = module.get();
    modules_[seg] = std::move(module);

    uint32_t entry = base + L::kBioNameTable;
    for (size_t i = 0; i < d.routines.size(); ++i) {
        const ExtensionRoutineDecl& r = d.routines[i];
        const uint16_t code = uint16_t(codeOff + i);
        writeName(entry + L::kEntryName, r.name);
        mem.write16(entry + L::kEntryOffset, code);
        mem.write8(entry + L::kEntryKind, r.function ? 1 : 0);
        mem.write8(entry + L::kEntryParamCount, uint8_t(r.slots.size()));
        for (size_t k = 0; k < r.slots.size(); ++k) {
            uint32_t slot = uint32_t(entry + L::kEntrySlots + k * L::kSlotSize);
            mem.write8(slot + L::kSlotType, uint8_t(r.slots[k]));
            // The slots start with their type alone; address and length stay null and 0 until a
            // call's binding fills them.
            mem.writeFar(slot + L::kSlotPointer, vpc::FarPtr());
            mem.write16(slot + L::kSlotLength, 0);
        }

        writeName(record, r.name);
        mem.write8(record + L::kRoutineKind,
                   uint8_t(r.function ? L::RoutineKind::ExtensionFunction : L::RoutineKind::ExtensionProcedure));
        mem.writeFar(record + L::kRoutineNameEntry, vpc::FarPtr(seg, uint16_t(entry - base)));
        mem.writeFar(record + L::kRoutineCode, vpc::FarPtr(seg, code));
        writeRoutineReference(r.name, moduleRef, record, ref);

        extensionRoutines_.push_back(std::make_unique<ExtensionEntry>(ExtensionEntry{r.name, r.body, mod}));
        const ExtensionEntry* e = extensionRoutines_.back().get();
        m_.defineNative(vpc::FarPtr(seg, code), [&runner, e](vpc::Regs&) { runner.runExtension(*e); });
        // This step must equal the sum used for the table's size above, or the last entries would
        // run into the code bytes.
        entry += L::kEntrySlots + uint32_t(r.slots.size()) * L::kSlotSize;
    }
    for (const EntryDecl& e : d.entries) {
        // The body is copied into the handler, which therefore does not depend on the declaration
        // staying alive. These entries get no table record and are called directly, not through
        // the runner.
        EntryBody body = e.body;
        m_.defineNative(mod->entry(e.name), [mod, body](vpc::Regs& r) { body(*mod, r); });
    }
}

void ProgramImage::writeModuleEntry(const std::string& file, L::RefKind kind, size_t routines, uint32_t& record,
                                    uint32_t& ref) {
    vpc::Memory& mem = m_.memory();
    writeName(record, file);
    uint32_t at = referenceArea_ + ref * L::kReferenceSize;
    mem.write8(at, uint8_t(kind));
    mem.write16(at + 1, uint16_t(routines));
    // Records are referred to by their offset from the table's start, so the first module's record
    // is at 0.
    L::write24(mem, at + 3, record - globalData_);
    mem.write16(at + 6, 0xFFFF);
    record += L::kModuleRecordSize;
    ++ref;
}

void ProgramImage::writeRoutineReference(const std::string& name, uint16_t moduleRef, uint32_t& record,
                                         uint32_t& ref) {
    vpc::Memory& mem = m_.memory();
    uint32_t at = referenceArea_ + ref * L::kReferenceSize;
    mem.write8(at, uint8_t(L::RefKind::Routine));
    mem.write16(at + 1, 0xFFFF);
    L::write24(mem, at + 3, record - globalData_);
    // The last word leads from a routine to its module's reference; in a module's own reference
    // the same word is 0xFFFF.
    mem.write16(at + 6, moduleRef);
    // The key keeps the declared spelling, although the record's name is upper-cased; a name
    // declared again replaces the earlier number.
    refs_[name] = uint16_t(ref);
    record += L::kRoutineRecordSize;
    ++ref;
}

uint16_t ProgramImage::reference(std::string_view routine) const {
    // The name is looked up as declared, and an unknown one is a fault, whereas the lookups below
    // return nullptr.
    auto it = refs_.find(routine);
    if (it == refs_.end()) throw vpc::PlatformFault("no routine " + std::string(routine) + " in the procedure table");
    return it->second;
}

const ProcedureEntry* ProgramImage::procedureAt(uint32_t block) const {
    // The key is the block's linear start address; an address further inside the block finds
    // nothing.
    auto it = procedures_.find(block);
    return it == procedures_.end() ? nullptr : it->second.get();
}

Module* ProgramImage::moduleAt(uint16_t segment) const {
    auto it = modules_.find(segment);
    return it == modules_.end() ? nullptr : it->second.get();
}

Module* ProgramImage::module(std::string_view file) const {
    for (const auto& [seg, m] : modules_)
        if (m->file() == file) return m.get();
    return nullptr;
}

}  // namespace bind
