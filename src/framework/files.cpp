// Data files: OPEN1FILE opens a file with its status window, creating a
// missing one on request and rebuilding damaged keys; QVREFINT carries a
// parent's changed or deleted key value into the records of a child file.
#include "binding/error_codes.h"
#include "framework/framework_core.h"
#include "framework/values.h"
#include "runtime/strings.h"

namespace framework {

namespace {

using bind::Activation;
using bind::Kind;

// OPEN1FILE's own variables: the name its status window shows.
struct Open1Vars : bind::Group<Open1Vars> {
    using Group::Group;
    bind::Str<40> NAME{this};
};

// QVREFINT's own variables: what its counting window shows.
struct RefIntVars : bind::Group<RefIntVars> {
    using Group::Group;
    bind::Long CHECKED{this};
    bind::Long CHANGED{this};
    bind::Str<7> LABEL{this};
};

class Files {
public:
    explicit Files(std::shared_ptr<Framework> fw) : fw_(std::move(fw)) {}

    void open1File(Activation& a);
    void refInt(Activation& a);

private:
    int openShared(rt::DataFile& f) {
        return f.open(fw_->g().own.SHAREFILES != 0 ? rt::OpenMode::Shared : rt::OpenMode::Exclusive);
    }
    int rebuild(rt::DataFile& f, const std::string& name);
    void showStatus(Open1Vars own, const std::string& name);
    void openCounter(RefIntVars own, bool deleting);
    // One change or deletion of the current child record; false (after
    // the stop box) when the operation failed.
    bool apply(rt::DataFile& f, bind::VarRef field, const bind::Value& value, bool deleting, RefIntVars own);

    std::shared_ptr<Framework> fw_;
    std::optional<rt::ScreenId> status_, counter_;
};

void Files::showStatus(Open1Vars own, const std::string& name) {
    rt::ScreenDecl d;
    d.row = 11, d.col = 20, d.height = 3, d.width = 40, d.attr = 0x1F;
    d.boxes = {{1, 1, 3, 40, rt::FrameStyle::Single, {}}};
    d.texts = {{2, 3, "OPENING:", {}}};
    d.fields = {rt::FieldDecl::display(2, 12, "@S27", own.NAME.ref())};
    const rt::ScreenId id = fw_->declareOnce(status_, d);
    own.NAME = name;
    fw_->stack().open(id);   // this procedure's: gone once it returns
    fw_->stack().display();
}

// The keys must be rebuilt: they are, with the file open exclusively for
// it; the result is what the file's last opening gave (0 when it is open
// again).  A file another program holds open cannot be rebuilt: -1 after
// the stop box.
int Files::rebuild(rt::DataFile& f, const std::string& name) {
    rt::Runtime& rt = fw_->rt();
    if (!name.empty()) rt.screen().write(25, 13, "REBUILDING KEY  FILES FOR: " + name, rt.colour());
    f.close();
    int rc = f.open(rt::OpenMode::Exclusive);
    if (rc != 0 && rc != bind::err::KeysMustBeRebuilt) {
        rt.stop("NEED EXCLUSIVE ACCESS TO REBUILD KEY");
        return -1;
    }
    f.close();
    rc = f.rebuildKeys();
    if (rc != 0) return rc;
    return openShared(f);
}

void Files::open1File(Activation& a) {
    rt::FileRef file = fw_->rt().structures().file(a, 1);
    const std::string name = a.passed(2) ? rt::clip(a.str(2).str()) : std::string();
    GlobalViews g = fw_->g();
    rt::Runtime& rt = fw_->rt();
    file->close();
    if (a.passed(3) && a.shortInt(3) != 0) {
        g.own.CREATEMISSING = 0;
        return;
    }
    if (!name.empty()) showStatus(a.locals<Open1Vars>(), name);
    int rc = openShared(*file);
    if (rc == bind::err::KeysMustBeRebuilt) rc = rebuild(*file, name);
    if (rc == bind::err::NoSuchFile && g.own.CREATEMISSING != 0) {
        rc = file->create();
        if (rc != 0) rt.stop("Can't Create " + name + " " + rt.errorText());
        rc = openShared(*file);
        if (rc == bind::err::KeysMustBeRebuilt) rc = rebuild(*file, name);
    }
    // Cleared on every way out, so a later open of a missing file never
    // creates it unasked.
    g.own.CREATEMISSING = 0;
    if (rc <= 0) return;   // open, or refused after its own stop box
    rt.stop(rt.errorText() + " in " + name);
    fw_->bailout();
}

void Files::openCounter(RefIntVars own, bool deleting) {
    rt::ScreenDecl d;
    d.row = 10, d.col = 18, d.height = 4, d.width = 44, d.attr = 0x1F;
    d.boxes = {{1, 1, 4, 44, rt::FrameStyle::Single, {}}};
    d.texts = {{2, 2, "Rebuilding Child File  Checked:", {}}, {3, 9, ":", {}}};
    d.fields = {rt::FieldDecl::display(3, 2, "@S7", own.LABEL.ref()),
                rt::FieldDecl::display(2, 34, "@N8", own.CHECKED.ref()),
                rt::FieldDecl::display(3, 34, "@N8", own.CHANGED.ref())};
    const rt::ScreenId id = fw_->declareOnce(counter_, d);
    own.CHECKED = 0;
    own.CHANGED = 0;
    own.LABEL = deleting ? "Deleted" : "Changed";
    fw_->stack().open(id);
    const std::optional<rt::Rect> r = fw_->stack().screenRect(id);
    fw_->lib().shadow(r->row, r->col, r->height, r->width, 3, "");
    fw_->stack().display();
}

bool Files::apply(rt::DataFile& f, bind::VarRef field, const bind::Value& value, bool deleting, RefIntVars own) {
    int rc = 0;
    if (deleting) {
        rc = f.remove();
    } else {
        bind::store(fw_->rt().memory(), field, value);
        rc = f.rewrite();
    }
    if (rc != 0) {
        fw_->rt().stop(fw_->rt().errorText());
        return false;
    }
    ++own.CHANGED;
    return true;
}

void Files::refInt(Activation& a) {
    GlobalViews g = fw_->g();
    vpc::Memory& mem = fw_->rt().memory();
    if (!a.passed(3)) {
        a.set(1, a.get(2));   // the parent's value as the form starts
        return;
    }
    const bind::Value oldValue = a.get(1), newValue = a.get(2);
    const int request = g.own.EXITSTATE;
    const bool deleting = request == 3;
    if (request != 2 && !deleting) return;
    if (!deleting && sameValue(oldValue, newValue)) return;

    rt::FileRef child = fw_->rt().structures().file(a, 4);
    const bind::VarRef field = a.ref(3);
    if (a.passed(6)) child->clearBuffer();
    RefIntVars own = a.locals<RefIntVars>();
    openCounter(own, deleting);
    auto matches = [&] { return sameValue(bind::load(mem, field), oldValue); };
    auto counted = [&] {
        ++own.CHECKED;
        fw_->stack().display();
    };

    const std::optional<size_t> key = a.passed(5) ? child->key(rt::clip(a.str(5).str())) : std::nullopt;
    if (!key) {
        // Record order: a rewritten or deleted record does not move the walk.
        child->startRecordOrder();
        while (child->next() == 0) {
            counted();
            if (matches() && !apply(*child, field, newValue, deleting, own)) return;
        }
        return;
    }
    // Key order: a rewritten record moves away in key order, so the walk
    // starts at the old value again after each change until no child
    // with it is left.
    for (;;) {
        bind::store(mem, field, oldValue);
        if (child->positionKey(*key) != 0 || child->next() != 0) return;
        counted();
        if (!matches()) return;
        if (!apply(*child, field, newValue, deleting, own)) return;
    }
}

}  // namespace

void registerFiles(bind::Code& code, const std::shared_ptr<Framework>& fw) {
    auto files = std::make_shared<Files>(fw);
    code.procedure("OPEN1FILE",
                   {bind::byAddress(Kind::File), bind::byValue(Kind::String, 40), bind::byValue(Kind::Short)},
                   [files](Activation& a) { files->open1File(a); })
        .locals<Open1Vars>();
    code.procedure("QVREFINT",
                   {bind::anyKind(), bind::anyKind(), bind::anyKind(), bind::byAddress(Kind::File),
                    bind::byValue(Kind::String, 40), bind::anyKind()},
                   [files](Activation& a) { files->refInt(a); })
        .locals<RefIntVars>();
}

}  // namespace framework
