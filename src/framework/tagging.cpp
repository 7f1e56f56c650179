// Record tagging on browse lists: the tags are the record numbers held in
// an in-memory table (passed as its record buffer, with the field of it
// that holds the number).  Space, Ctrl-T, Ctrl-F4 or a click in the tag
// column toggle the current record's tag; Ctrl-A asks to tag all, Ctrl-U
// untags all.
#include "framework/framework_core.h"
#include "runtime/key_codes.h"
#include "runtime/memory_services.h"

namespace framework {

namespace {

using bind::Activation;
using bind::Kind;

// Keeps the tagged records of a browse list as entries of an in-memory table and offers four entry
// points to change or query them. A click never touches the table: it becomes a Ctrl-F4 keystroke,
// so mouse and keyboard end in the same key handler. Lookup walks the table from its first entry
// and reads through the table's record buffer, so a query can change both the table's position and
// the number field the caller passed in.
constexpr uint32_t kShiftFlags = 0x417;   // BIOS keyboard flags: bits 0-1 the Shift keys
// BIOS key words: the scan code in the high byte, and a zero low byte for keys that have no
// character.
constexpr int16_t kCtrlF4Word = 0x6100, kDownWord = 0x5000;
constexpr const char* kTagMark = "\xFB";

class Tagging {
public:
    explicit Tagging(std::shared_ptr<Framework> fw) : fw_(std::move(fw)) {}

    void button(Activation& a);
    // Whether the file's current record is tagged; the table then stands
    // on its entry.
    bool tagged(rt::DataFile& f, rt::RecordTable& t, const bind::VarRef& tag);
    int key(Activation& a);
    void check(Activation& a);

private:
    void toggle(rt::DataFile& f, rt::RecordTable& t, const bind::VarRef& tag);

    std::shared_ptr<Framework> fw_;
};

void Tagging::button(Activation& a) {
    mouse::MouseGroup mg = fw_->g().mouse;
    const int col = a.byte(1), width = a.byte(2), row = a.byte(3), rows = a.byte(4);
    const bool shift = (rt::peekByte(fw_->rt().memory(), kShiftFlags) & 0x03) != 0;
    // Column 0 means there is no tag column. Both ends count as inside: with col 5 and width 3,
    // columns 5 to 7 hit. With Shift down a click anywhere is accepted.
    const bool inArea = col != 0 && mg.MOUSECOL >= col && mg.MOUSECOL <= col + width - 1 && mg.MOUSEROW >= row &&
                        mg.MOUSEROW <= row + rows - 1;
    if (!inArea && !shift) return;
    fw_->lib().clearDouble();
    fw_->lib().keyStuff(kCtrlF4Word);
}

bool Tagging::tagged(rt::DataFile& f, rt::RecordTable& t, const bind::VarRef& tag) {
    vpc::Memory& m = fw_->rt().memory();
    for (uint32_t i = 1; i <= t.count(); ++i) {
        // A nonzero result from get ends the search, and the record then counts as untagged.
        if (t.get(i) != 0) break;
        // get has just filled the record buffer, so the tag field now holds entry i's number.
        if (bind::load(m, tag).asInteger() == f.pointer()) return true;
    }
    return false;
}

void Tagging::toggle(rt::DataFile& f, rt::RecordTable& t, const bind::VarRef& tag) {
    fw_->g().mouse.REDRAWREQUEST = 1;
    if (tagged(f, t, tag)) {
        // This relies on tagged() having stopped on the matching entry, which is the one removed.
        t.remove();
    } else {
        // The failed search may have left another entry's number in the field, so it is set before
        // the buffer is added.
        bind::store(fw_->rt().memory(), tag, bind::Value(int64_t(f.pointer())));
        t.add();
    }
}

// Argument 2 is set to 1 on a tagging key and is otherwise left as it was, so the caller has to
// clear it.
int Tagging::key(Activation& a) {
    rt::FileRef file = fw_->rt().structures().file(a, 1);
    rt::RecordTable& table = fw_->table(a.ref(3));
    const bind::VarRef tag = a.ref(4);
    mouse::MouseGroup mg = fw_->g().mouse;
    auto changed = [&] { a.set(2, bind::Value(int64_t(1))); };
    const bool named = mg.KEY == rt::key::NamedKey;
    if (mg.KEY == ' ' || (named && mg.HOTWORD == "CTRL_T")) {
        changed();
        toggle(*file, table, tag);
        fw_->lib().keyStuff(kDownWord);   // on to the next line
    } else if (named && mg.HOTWORD == "CTRL_F4") {
        changed();
        toggle(*file, table, tag);
    } else if (named && mg.HOTWORD == "CTRL_A") {
        changed();
        // Only Ctrl-A returns 1. Nothing is tagged here; the caller does that on seeing the
        // result.
        return 1;
    } else if (named && mg.HOTWORD == "CTRL_U") {
        table.clear();
        changed();
    }
    return 0;
}

// Makes sure at least one record is tagged. Argument 1 becomes 1 if the current record had to be
// added, and 0 if tags existed already.
void Tagging::check(Activation& a) {
    rt::FileRef file = fw_->rt().structures().file(a, 2);
    rt::RecordTable& table = fw_->table(a.ref(3));
    a.set(1, bind::Value(int64_t(0)));
    if (table.count() != 0) return;
    a.set(1, bind::Value(int64_t(1)));
    bind::store(fw_->rt().memory(), a.ref(4), bind::Value(int64_t(file->pointer())));
    table.add();
}

}  // namespace

void registerTagging(bind::Code& code, const std::shared_ptr<Framework>& fw) {
    // The handlers share this one object, and their captured pointers keep it alive after this
    // function returns.
    auto tags = std::make_shared<Tagging>(fw);
    code.procedure("QVAGBUTTON",
                   {bind::byValue(Kind::Byte), bind::byValue(Kind::Byte), bind::byValue(Kind::Byte),
                    bind::byValue(Kind::Byte), bind::byAddress(Kind::File)},
                   [tags](Activation& a) { tags->button(a); });
    code.function("QVAGKEY", Kind::Short, {bind::byAddress(Kind::File), bind::anyKind(), bind::anyKind(), bind::anyKind()},
                  [tags](Activation& a) { a.result(int64_t(tags->key(a))); });
    code.function("QVAGGED", Kind::String, {bind::byAddress(Kind::File), bind::anyKind(), bind::anyKind()},
                  [tags, fw](Activation& a) {
                      rt::FileRef file = fw->rt().structures().file(a, 1);
                      const bool on = tags->tagged(*file, fw->table(a.ref(2)), a.ref(3));
                      a.result(bind::Value(on ? kTagMark : " "));
                  });
    code.procedure("QVAGCHECK", {bind::anyKind(), bind::byAddress(Kind::File), bind::anyKind(), bind::anyKind()},
                   [tags](Activation& a) { tags->check(a); });
}

}  // namespace framework
