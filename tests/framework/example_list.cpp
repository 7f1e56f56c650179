// The example browse screen; see example_list.h.
//
// LIST (rows 4-13, columns 20-59): field 1 the locator's display "Find:"
// at (5, 28), field 2 the pause field the list takes its keys in, fields
// 3-7 the five lines from the highlighted record on (the first one is
// the highlighted one), field 8 the related record's line.
#include "example_list.h"

#include "runtime/key_codes.h"

namespace fwtest {

namespace {

namespace key = rt::key;

constexpr int kLocatorField = 1, kListField = 2, kFirstLine = 3, kRelatedField = 8;
constexpr const char* kNameKey = "TT:KNAME";

// The records an empty file is given when the user asks to add.
const std::pair<const char*, const char*> kFirstRecords[] = {
    {"ADAMS", "SMITH"}, {"SMALL", ""}, {"SMITH", "ZED"}, {"SMYTHE", "ADAMS"}, {"TAYLOR", ""}, {"ZED", ""}};

class ExampleList {
public:
    ExampleList(TestProgram& p, std::string startAt) : p_(p), startAt_(std::move(startAt)) {}
    void run();

private:
    // The file holds records, or the user added them; false to leave.
    bool hasRecords();
    void draw();
    // Moves the highlight one record on in name order (the last stays).
    void down();
    void showRelated();

    TestProgram& p_;
    std::string startAt_;
    int64_t selected_ = 0;
};

bool ExampleList::hasRecords() {
    while (p_.file->records() == 0) {
        if (p_.call().emptyTable(p_.list, p_.g().HOTLIST, 0) != 0) return false;
        for (const auto& [name, related] : kFirstRecords) {
            p_.g().RECORD.NAME = name;
            p_.g().RECORD.PNAME = related;
            p_.file->add();
        }
    }
    return true;
}

void ExampleList::draw() {
    rt::DataFile& f = *p_.file;
    f.getRecord(selected_);
    f.positionKey(*f.key(kNameKey));
    for (long i = 1; i <= 5; ++i) {
        std::string line;
        if (f.next() == 0)
            line = p_.call().tagMark(p_.file, p_.g().TAG, p_.g().TAG.RECNO) + " " + p_.g().RECORD.NAME.str();
        p_.g().LINES[i] = line;
    }
    f.getRecord(selected_);
    p_.rt().screens().stack.display(kFirstLine, kFirstLine + 4);
}

void ExampleList::down() {
    rt::DataFile& f = *p_.file;
    f.getRecord(selected_);
    f.positionKey(*f.key(kNameKey));
    f.next();
    if (f.next() == 0) selected_ = f.pointer();
    f.getRecord(selected_);
}

void ExampleList::showRelated() {
    const std::string related = p_.g().RECORD.PNAME.str();
    p_.call().lookup(p_.g().RELATED, p_.g().RECORD.NAME, p_.g().RECORD.NAME, related, p_.file, kNameKey);
    if (p_.fwg().LOOKUPERROR != 0) p_.g().RELATED = "(no related record)";
    else p_.g().RELATED = "Related: " + p_.g().RELATED.clipped();
    p_.file->getRecord(selected_);
    p_.rt().screens().stack.display(kRelatedField);
}

void ExampleList::run() {
    p_.fwg().CREATEMISSING = 1;
    p_.call().open1File(p_.file, "TAGS");
    if (!hasRecords()) return;
    p_.call().openScreen(p_.list, 3, p_.g().HOTLIST);
    // Open at the record the buffer names (a selection list's request).
    p_.g().RECORD.NAME = startAt_;
    p_.fwg().EXITSTATE = 4;
    p_.call().buildTable(p_.g().FOUND, p_.file, kNameKey, p_.g().FLAG);
    p_.fwg().EXITSTATE = 0;
    selected_ = p_.g().FOUND;
    p_.mg().NEWSEARCH = 1;
    p_.call().locator(p_.g().LEN, kLocatorField, p_.g().MAXLEN, kListField, p_.file, kNameKey, p_.g().FOUND,
                      p_.g().RECORD.NAME);
    p_.mg().NEWSEARCH = 0;
    rt::FieldLoop& loop = p_.rt().screens().loop;
    for (;;) {
        draw();
        loop.select(kListField);
        loop.alert(33, 254);   // characters search; Space tags
        loop.alert(' ');
        loop.alert(key::Backspace);
        const int64_t r = p_.call().acceptTest(p_.g().JUMP, 1);
        if (r == 1) return;
        const int k = p_.mg().KEY;
        if (k == ' ' || k == key::NamedKey) {
            p_.file->getRecord(selected_);
            p_.call().qvagKey(p_.file, p_.g().CHANGED, p_.g().TAG, p_.g().TAG.RECNO);
        } else if (k == key::Down) {
            down();
        } else if (k == key::Enter) {
            showRelated();
        } else if ((k > ' ' && k <= 254) || k == key::Backspace) {
            if (p_.call().locator(p_.g().LEN, kLocatorField, p_.g().MAXLEN, kListField, p_.file, kNameKey,
                                  p_.g().FOUND, p_.g().RECORD.NAME) == 1)
                selected_ = p_.g().FOUND;
        }
    }
}

}  // namespace

void exampleList(TestProgram& p, const std::string& startAt) { ExampleList(p, startAt).run(); }

}  // namespace fwtest
