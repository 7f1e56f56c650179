// What the program declares about a data file: its name, the record
// buffer with its fields, the optional memo and the keys.
//
// The record buffer and the memo are variables in the virtual PC's memory
// (bind::VarRef); a field is a range of the record buffer with a kind.
// A key orders the records by one or more fields (most significant
// first); string fields compare byte by byte, blank padded, and
// optionally without regard to the case of A-Z; numeric fields compare by
// value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "binding/kinds.h"
#include "binding/variable.h"

namespace rt {

struct RecordFieldDecl {
    std::string name;                    // "SH:NAME"
    bind::Kind kind = bind::Kind::String;
    uint16_t offset = 0;                 // bytes from the start of the record
    uint16_t size = 0;                   // strings and groups; numeric kinds: 0 means sizeOf(kind)

    uint16_t bytes() const { return bind::isNumeric(kind) ? bind::sizeOf(kind) : size; }
};

struct KeyDecl {
    std::string name;                    // "SH:KNAME"
    std::vector<std::string> components; // field names, most significant first
    bool duplicates = false;             // several records may share a key value
    bool ignoreCase = false;             // string components compare with a-z as A-Z
};

struct DataFileDecl {
    std::string fileName;                // the program's DOS name: "VELDEMO.DAT"
    std::string prefix;                  // "SH"
    bind::VarRef record;                 // the record buffer (a group)
    std::vector<RecordFieldDecl> fields;
    std::optional<bind::VarRef> memo;    // at most one memo per record
    std::vector<KeyDecl> keys;
    // A private file (the clip file): made readable and writable by its
    // owner only, and never made or opened through a symbolic link.
    bool privateFile = false;
};

// One component of a key, resolved to its place in the record image.
struct KeyPart {
    bind::Kind kind = bind::Kind::String;
    uint16_t offset = 0;
    uint16_t size = 0;
};

struct KeyLayout {
    std::vector<KeyPart> parts;
    bool unique = true;
    bool ignoreCase = false;
};

// A declaration checked and resolved: the key layouts and the fingerprints
// stored in the file.  A declaration that does not hold together (a field
// outside the record, a key on an unknown field) keeps the reason in
// `problem`, and every operation on the file reports it.
struct ResolvedDecl {
    std::string problem;                 // empty: the declaration is sound
    std::vector<KeyLayout> keys;         // in declaration order
    std::string layoutPrint;             // prefix, record and memo sizes, field kinds and places
    std::string keyPrint;                // every key's flags and components

    static ResolvedDecl resolve(const DataFileDecl& d);
};

}  // namespace rt
