// The demo data file DEMOFILE ("VELDEMO.DAT"): one record per named topic,
// a 25-character name and a 32,832-byte memo in the editor's memo format.
// The memo is seen two ways, as the editor's line array: 432 lines of 76
// characters (the whole memo, the information screen's memo area) and
// 415 lines of 79 (its first 32,785 bytes, the full-screen editor).
//
// The program and the build tool that writes the shipped file
// (tools/demodata) share this declaration, so the file always matches
// what the program opens.
#pragma once

#include <string>

#include "binding/arrays.h"
#include "binding/views.h"
#include "runtime/datafile/declaration.h"
#include "runtime/structures.h"

namespace shell {

// The record buffer: the name is the only field, stored in upper case and
// left-justified.
struct DemoRecord : bind::Group<DemoRecord> {
    using Group::Group;
    bind::Str<25> NAME{named("SH:NAME")};
};

inline constexpr int kMemoBytes = 32832;
inline constexpr int kWide76Lines = 432, kWide79Lines = 415;

// The memo and its two views.
struct DemoMemo : bind::Group<DemoMemo, kMemoBytes> {
    using Group::Group;
    bind::Bytes<kMemoBytes> MEMO{this};
    bind::Array<bind::Str<76>, kWide76Lines> TEXT76{over(MEMO)};
    bind::Array<bind::Str<79>, kWide79Lines> TEXT79{over(MEMO)};
};
static_assert(bind::kLayout<DemoMemo>.size == kMemoBytes);

// The data file's DOS name.  It lies in the program's folder on drive C
// (the per-user data directory), so the demo finds it from any directory
// and records written back never touch the shipped copy.
inline constexpr const char* kDemoFileName = "C:\\VELDEMO\\VELDEMO.DAT";
inline constexpr const char* kDemoPrefix = "SH";
inline constexpr const char* kNameKey = "SH:KNAME";

// The declaration of the file over a record buffer and a memo.
inline rt::DataFileDecl demoFileDecl(bind::VarRef record, bind::VarRef memo, std::string fileName = kDemoFileName) {
    rt::DataFileDecl d;
    d.fileName = std::move(fileName);
    d.prefix = kDemoPrefix;
    d.record = record;
    d.fields = rt::recordFields<DemoRecord>();
    d.memo = memo;
    d.keys = {{kNameKey, {"SH:NAME"}, false, false}};
    return d;
}

}  // namespace shell
