// The program image: built once at start-up from the program's
// declarations and laid out in the virtual PC's memory as
// table_layout.h says.
//
// The global data block (one DOS allocation) holds the procedure table
// (module and routine records), the routine references and the program's
// globals (laid out from their declared layout, initial values written).
// Each procedure module is one block: a 16-byte code block per
// procedure, the reference area (each procedure's own reference and its
// parameter records), the data area (untyped module variables, then each
// procedure's own variables from its layout, then each procedure's
// passed flags and parameter storage).  Each extension module is one
// block at a paragraph boundary: "BIO" header, name table with slots,
// one code byte per routine and per extra entry point, its data (from
// its layout), a result area.  A small neutral area for views after an
// error lies after the globals.
//
// The image only lays out and records; the code bytes it defines call
// back into whoever runs the code (the binder).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "binding/declarations.h"
#include "binding/far_heap.h"
#include "binding/module.h"
#include "binding/space.h"
#include "binding/table_layout.h"
#include "platform/core/machine.h"

namespace bind {

// A procedure as the image holds it.
struct ProcedureEntry {
    std::string name;
    ProcedureBody body;               // empty: listed, not in this build
    std::optional<Kind> result;       // set for a function
    uint32_t locals = 0;              // its own variables (linear)
    uint32_t localsSize = 0;
};

// An extension routine as the image holds it.
struct ExtensionEntry {
    std::string name;
    ExtensionBody body;
    Module* module = nullptr;
};

// Who runs the code the image's code bytes stand for.
class CodeRunner {
public:
    virtual void runProcedure(const ProcedureEntry& p) = 0;
    virtual void runExtension(const ExtensionEntry& r) = 0;

protected:
    ~CodeRunner() = default;
};

class ProgramImage {
public:
    // Bytes of the neutral area views go on with after an error.
    static constexpr uint32_t kNeutralBytes = 1024;

    ProgramImage(vpc::Machine& m, FarHeap& heap, Space& space) : m_(m), heap_(heap), space_(space) {}
    ProgramImage(const ProgramImage&) = delete;
    ProgramImage& operator=(const ProgramImage&) = delete;

    // Lays the image out: `modules` in table order, the globals of
    // `globals` (its initial values written) and `extraGlobalBytes` of
    // untyped globals after them; every module header gets
    // `serviceEntry`.  Throws RunTimeError 8 when DOS has no room.
    void build(const std::vector<ModuleDecl>& modules, LayoutRef globals, uint32_t extraGlobalBytes,
               vpc::FarPtr serviceEntry, CodeRunner& runner);
    bool built() const { return referenceArea_ != 0; }

    uint32_t globalData() const { return globalData_; }   // linear: the table first
    uint32_t tableBytes() const { return tableBytes_; }
    uint32_t referenceArea() const { return referenceArea_; }
    uint32_t globals() const { return globals_; }         // linear: the program's globals
    uint32_t globalBytes() const { return globalBytes_; }

    // The reference number of a routine; throws for an unknown name.
    uint16_t reference(std::string_view routine) const;
    // The procedure whose block lies at `block`, or nullptr.
    const ProcedureEntry* procedureAt(uint32_t block) const;
    // The extension module of a segment or a file name, or nullptr.
    Module* moduleAt(uint16_t segment) const;
    Module* module(std::string_view file) const;

private:
    void buildProcedureModule(const ProcedureModuleDecl& d, uint16_t moduleRef, uint32_t& record, uint32_t& ref,
                              CodeRunner& runner);
    void buildExtensionModule(const ExtensionModuleDecl& d, uint16_t moduleRef, uint32_t& record, uint32_t& ref,
                              vpc::FarPtr serviceEntry, CodeRunner& runner);
    void writeName(uint32_t at, std::string_view name);
    // The module record and module reference; the routine reference after
    // the routine record at `record` has been written.  Both advance
    // `record` and `ref` past what they wrote.
    void writeModuleEntry(const std::string& file, layout::RefKind kind, size_t routines, uint32_t& record,
                          uint32_t& ref);
    void writeRoutineReference(const std::string& name, uint16_t moduleRef, uint32_t& record, uint32_t& ref);
    uint32_t allocate(uint32_t bytes, const std::string& what);

    vpc::Machine& m_;
    FarHeap& heap_;
    Space& space_;
    uint32_t globalData_ = 0, tableBytes_ = 0, referenceArea_ = 0, globals_ = 0, globalBytes_ = 0;
    std::map<std::string, uint16_t, std::less<>> refs_;
    std::map<uint32_t, std::unique_ptr<ProcedureEntry>> procedures_;   // by block
    std::vector<std::unique_ptr<ExtensionEntry>> extensionRoutines_;
    std::map<uint16_t, std::unique_ptr<Module>> modules_;              // by segment
};

}  // namespace bind
