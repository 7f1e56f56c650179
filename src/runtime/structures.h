// The runtime's structure table: the data files and screens a program
// declares for its run, by id, so that a procedure can pass them as
// arguments and the callee gets the caller's real objects back, typed.
//
//     rt::FileRef demo = rt.structures().declareFile(decl);
//     rt::ScreenRef form = rt.structures().declareScreen(screenDecl);
//     open1file(demo, ...);                          // a typed wrapper's call
//     ... in the callee:
//     rt::FileRef file = rt.structures().file(a, 1);
//     file->open(rt::OpenMode::Shared);
//
// A file or screen parameter that was not passed is run-time error 25,
// reported where the callee asks for it; when the user goes on, the file
// is one that is never open (every operation on it fails with an error
// code) and the screen is 0, which the screen stack's queries take as the
// current screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "binding/activation.h"
#include "binding/arg.h"
#include "binding/layout.h"
#include "runtime/datafile/data_file.h"
#include "runtime/screens/open_screen.h"
#include "runtime/screens/screen_decl.h"

namespace rt {

class Runtime;

// A data file of the program, as procedures pass it.
class FileRef {
public:
    FileRef() = default;
    uint32_t id() const { return id_; }
    DataFile& operator*() const { return *file_; }
    DataFile* operator->() const { return file_; }

    // As an argument of a call (found by bind::Routine and bind::Function).
    friend bind::Arg argOf(const FileRef& f) { return bind::Arg::structure(bind::Kind::File, f.id_); }

private:
    friend class Structures;
    FileRef(uint32_t id, DataFile* f) : id_(id), file_(f) {}
    uint32_t id_ = 0;
    DataFile* file_ = nullptr;
};

// A declared screen, as procedures pass it.
class ScreenRef {
public:
    ScreenRef() = default;
    explicit ScreenRef(ScreenId id) : id_(id) {}
    ScreenId id() const { return id_; }

    friend bind::Arg argOf(const ScreenRef& s) { return bind::Arg::structure(bind::Kind::Screen, s.id_); }

private:
    ScreenId id_ = 0;
};

class Structures {
public:
    explicit Structures(Runtime& rt);
    ~Structures();
    Structures(const Structures&) = delete;
    Structures& operator=(const Structures&) = delete;

    // A data file for the whole run.
    FileRef declareFile(DataFileDecl d);
    // A screen for the whole run (the screen stack holds it); throws
    // std::invalid_argument for a faulty declaration.
    ScreenRef declareScreen(ScreenDecl d);

    // What parameter i of a procedure names.
    FileRef file(const bind::Activation& a, int i);
    ScreenRef screen(const bind::Activation& a, int i);

    // Every declared file (closing them all at the end of a run).
    size_t fileCount() const { return files_.size(); }
    FileRef file(uint32_t id) const;

private:
    Runtime& rt_;
    std::vector<std::unique_ptr<DataFile>> files_;   // id i + 1
    std::unique_ptr<DataFile> none_;                 // what an omitted file parameter gives
};

// The fields of record layout R that carry a name, for a data file's
// declaration (an array field is one field of its bytes).
std::vector<RecordFieldDecl> recordFields(bind::LayoutRef layout);
template <class R>
std::vector<RecordFieldDecl> recordFields() {
    return recordFields(bind::layoutOf<R>());
}

}  // namespace rt
