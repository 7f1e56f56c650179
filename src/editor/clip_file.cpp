// The clip file; see clip_file.h.
#include "editor/clip_file.h"

#include "binding/error_codes.h"

namespace editor {

rt::DataFileDecl clipFileDecl(bind::VarRef record, std::string name) {
    rt::DataFileDecl d;
    d.fileName = std::move(name);
    d.prefix = "QE";
    d.record = record;
    d.fields = rt::recordFields<ClipRecord>();
    d.privateFile = true;
    return d;
}

rt::DataFile& ClipFile::file() {
    if (file_.id() == 0) file_ = rt_.structures().declareFile(clipFileDecl(g_.CLIP.ref(), g_.CLIPNAME.clipped()));
    return *file_;
}

// Shows the stop box for a failed operation; false for the caller to
// return.  (Esc in the stop box ends the program there.)  A file that
// cannot be read says it is the clip that failed.
bool ClipFile::failed(int code, Doing doing) {
    if (code == 0) return true;
    rt_.stop((doing == Doing::Reading ? "DOS ERROR READING CLIP: " : "DOS ERROR ") + bind::errorText(code));
    return false;
}

bool ClipFile::renew() {
    rt::DataFile& f = file();
    if (!failed(f.close())) return false;
    if (!failed(f.create())) return false;
    return failed(f.open(rt::OpenMode::Shared));
}

bool ClipFile::add() {
    rt::DataFile& f = file();
    if (!f.isOpen() && !failed(f.open(rt::OpenMode::Shared))) return false;
    return failed(f.add());
}

long ClipFile::count() {
    rt::DataFile& f = file();
    if (!f.isOpen()) {
        const int code = f.open(rt::OpenMode::Shared);
        if (code == bind::err::NoSuchFile) return 0;
        if (!failed(code, Doing::Reading)) return -1;
    }
    const int64_t n = f.records();
    if (!failed(f.error(), Doing::Reading)) return -1;
    return long(n);
}

bool ClipFile::read(long r) {
    rt::DataFile& f = file();
    if (!f.isOpen() && !failed(f.open(rt::OpenMode::Shared), Doing::Reading)) return false;
    return failed(f.getRecord(r), Doing::Reading);
}

void ClipFile::close() {
    if (file_.id() != 0) file_->close();
}

}  // namespace editor
