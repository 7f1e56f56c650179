// The runtime's structure table; see structures.h.
#include "runtime/structures.h"

#include "runtime/runtime.h"

namespace rt {

// The table owns the data files, while screens go straight to the screen stack and only their
// handle comes back. Files are held by pointer, so a FileRef's address survives growth of the
// vector. The constructor already uses the runtime's memory and files, which must be ready by
// then.
Structures::Structures(Runtime& rt)
    : rt_(rt), none_(std::make_unique<DataFile>(rt.memory(), DataFileDecl{}, rt.files())) {}

Structures::~Structures() = default;

FileRef Structures::declareFile(DataFileDecl d) {
    files_.push_back(std::make_unique<DataFile>(rt_.memory(), std::move(d), rt_.files()));
    // The size after the push is the id: the first file gets 1, leaving 0 for no file.
    return FileRef(uint32_t(files_.size()), files_.back().get());
}

ScreenRef Structures::declareScreen(ScreenDecl d) { return ScreenRef(rt_.screens().stack.declare(std::move(d))); }

FileRef Structures::file(uint32_t id) const {
    if (id < 1 || id > files_.size()) return FileRef(0, none_.get());
    return FileRef(id, files_[id - 1].get());
}

FileRef Structures::file(const bind::Activation& a, int i) { return file(a.structure(i, bind::Kind::File)); }

ScreenRef Structures::screen(const bind::Activation& a, int i) {
    return ScreenRef(ScreenId(a.structure(i, bind::Kind::Screen)));
}

std::vector<RecordFieldDecl> recordFields(bind::LayoutRef layout) {
    std::vector<RecordFieldDecl> fields;
    for (const bind::FieldInfo& f : layout.fields) {
        if (f.name.empty()) continue;
        // An array becomes one Group field of its total bytes; a single numeric field gets length
        // 0.
        const bool whole = f.count > 1;
        fields.push_back(RecordFieldDecl{std::string(f.name), whole ? bind::Kind::Group : f.kind, uint16_t(f.offset),
                                         uint16_t(whole || !bind::isNumeric(f.kind) ? f.bytes() : 0)});
    }
    return fields;
}

}  // namespace rt
