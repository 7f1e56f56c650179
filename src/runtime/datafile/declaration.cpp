// Checking a data file's declaration and deriving its fingerprints; see
// declaration.h.
#include "runtime/datafile/declaration.h"

#include <set>

namespace rt {

namespace {

bool storable(bind::Kind k) { return bind::isNumeric(k) || k == bind::Kind::String || k == bind::Kind::Group; }

// The letters go into the fingerprints stored in the file, so changing one makes existing files
// fail the layout or key comparison in check().
char kindLetter(bind::Kind k) {
    switch (k) {
        case bind::Kind::String: return 'S';
        case bind::Kind::Group: return 'G';
        case bind::Kind::Byte: return 'B';
        case bind::Kind::Short: return 'I';
        case bind::Kind::Long: return 'L';
        case bind::Kind::Real: return 'R';
        default: return '?';
    }
}

// A string of 30 bytes at offset 4 gives "S4+30".
std::string place(bind::Kind k, uint16_t offset, uint16_t size) {
    return kindLetter(k) + std::to_string(offset) + "+" + std::to_string(size);
}

}  // namespace

ResolvedDecl ResolvedDecl::resolve(const DataFileDecl& d) {
    ResolvedDecl r;
    // Keeps the first reason only; checking goes on, so the code below must cope with fields and
    // keys already refused.
    auto fail = [&r](std::string why) {
        if (r.problem.empty()) r.problem = std::move(why);
    };
    if (d.fileName.empty()) fail("no file name");
    if (d.record.size == 0) fail("empty record");
    if (d.memo && d.memo->size == 0) fail("empty memo");

    std::set<std::string_view> names;
    r.layoutPrint = d.prefix + "|" + std::to_string(d.record.size) + "|" +
                    std::to_string(d.memo ? d.memo->size : 0) + "|";
    for (const RecordFieldDecl& f : d.fields) {
        if (!storable(f.kind)) fail("field " + f.name + " has a kind a record cannot hold");
        if (f.bytes() == 0) fail("field " + f.name + " has no size");
        // Summed in 32 bits: offset 65530 with 10 bytes gives 65540, where 16 bits would wrap to 4
        // and pass. A field may end exactly at the record's end.
        if (uint32_t(f.offset) + f.bytes() > d.record.size) fail("field " + f.name + " lies outside the record");
        if (!names.insert(f.name).second) fail("field " + f.name + " is declared twice");
        // Field names stay out of the print, so renaming a field keeps existing files valid, while
        // reordering the declarations does not.
        r.layoutPrint += place(f.kind, f.offset, f.bytes()) + ";";
    }

    for (const KeyDecl& k : d.keys) {
        KeyLayout layout;
        layout.unique = !k.duplicates;
        layout.ignoreCase = k.ignoreCase;
        if (k.components.empty()) fail("key " + k.name + " has no component");
        // A unique key ignoring case on that string field prints as "UN[S4+30;]".
        r.keyPrint += std::string(layout.unique ? "U" : "D") + (layout.ignoreCase ? "N" : "C") + "[";
        for (const std::string& c : k.components) {
            const RecordFieldDecl* field = nullptr;
            for (const RecordFieldDecl& f : d.fields)
                if (f.name == c) field = &f;
            if (!field) {
                fail("key " + k.name + " names the unknown field " + c);
                continue;
            }
            layout.parts.push_back({field->kind, field->offset, field->bytes()});
            r.keyPrint += place(field->kind, field->offset, field->bytes()) + ";";
        }
        r.keyPrint += "]";
        // Pushed even when a component was unknown, so positions match the declaration's keys;
        // column and index names in the file derive from them.
        r.keys.push_back(std::move(layout));
    }
    return r;
}

}  // namespace rt
