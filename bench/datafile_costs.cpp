// What a data file's opening and a held read cost: builds a word list of
// many small records and a topic file of records with full memos, then
// reports the real time of one open and close (shared), of one read with
// and without a hold, and of one add, each the mean of many.
//
//     bench_datafile_costs [DIR]      (default: a new folder under $TMPDIR)
//
// The folder should lie on the disk the program's files use: the costs are
// mostly the database's reads and its synchronised writes there.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "binding/value.h"
#include "binding/variable.h"
#include "platform/core/memory.h"
#include "runtime/datafile/data_file.h"

namespace {

using Steady = std::chrono::steady_clock;

constexpr uint32_t kWordRecord = 0x30000;
constexpr uint32_t kTopicRecord = 0x10000;
constexpr uint32_t kTopicMemo = 0x10100;
constexpr uint16_t kMemoSize = 32832;

rt::DataFileDecl wordDecl() {
    rt::DataFileDecl d;
    d.fileName = "QVDICT.DAT";
    d.prefix = "Q_E";
    d.record = bind::VarRef::group(kWordRecord, 52);
    d.fields = {{"Q_E:REPTARGET", bind::Kind::String, 0, 25},
                {"Q_E:REPLACEMENT", bind::Kind::String, 25, 25},
                {"Q_E:TEMP", bind::Kind::Short, 50, 0}};
    d.keys = {{"Q_E:KREPTARGET", {"Q_E:REPTARGET"}, false, false}, {"Q_E:KTEMP", {"Q_E:TEMP"}, true, false}};
    return d;
}

rt::DataFileDecl topicDecl() {
    rt::DataFileDecl d;
    d.fileName = "VELDEMO.DAT";
    d.prefix = "SH";
    d.record = bind::VarRef::group(kTopicRecord, 25);
    d.fields = {{"SH:NAME", bind::Kind::String, 0, 25}};
    d.memo = bind::VarRef::group(kTopicMemo, kMemoSize);
    d.keys = {{"SH:KNAME", {"SH:NAME"}, false, false}};
    return d;
}

// Mean microseconds of `times` runs of `step` (given the run's number).
double meanUs(int times, const std::function<void(int)>& step) {
    const Steady::time_point t0 = Steady::now();
    for (int i = 0; i < times; ++i) step(i);
    return std::chrono::duration<double, std::micro>(Steady::now() - t0).count() / times;
}

bool check(int code, const rt::DataFile& f, const char* what) {
    if (code == 0) return true;
    std::fprintf(stderr, "%s: error %d (%s)\n", what, code, f.errorDetail().c_str());
    return false;
}

struct Costs {
    double open = 0, read = 0, heldRead = 0, add = 0;
};

// Fills a new file with `records` records (`fill` sets the buffer for
// record i), then measures.
bool measure(vpc::Memory& mem, rt::DataFileContext& ctx, rt::DataFileDecl decl, int records,
             const std::function<void(int)>& fill, Costs& out) {
    rt::DataFile f(mem, std::move(decl), ctx);
    if (!check(f.create(), f, "create") || !check(f.open(rt::OpenMode::Exclusive), f, "open")) return false;
    for (int i = 0; i < records; ++i) {
        fill(i);
        if (!check(f.add(), f, "add")) return false;
    }
    if (!check(f.close(), f, "close")) return false;

    out.open = meanUs(20, [&](int) {
        f.open(rt::OpenMode::Shared);
        f.close();
    });
    if (!check(f.open(rt::OpenMode::Shared), f, "open")) return false;
    const int reads = std::min(records, 500);
    out.read = meanUs(reads, [&](int i) { f.getRecord(i + 1); });
    out.heldRead = meanUs(reads, [&](int i) { f.getRecord(i + 1, rt::Hold::Yes); });
    f.release();
    out.add = meanUs(50, [&](int i) {
        fill(records + i);
        f.add();
    });
    return check(f.close(), f, "close");
}

void report(const char* what, const Costs& c) {
    std::printf("%-34s open+close %9.0f us   read %7.1f us   held read %7.1f us   add %7.1f us\n", what, c.open,
                c.read, c.heldRead, c.add);
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir;
    if (argc > 1) {
        dir = argv[1];
    } else {
        std::string tmpl = (std::filesystem::temp_directory_path() / "bench-datafile-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) {
            std::perror("mkdtemp");
            return 1;
        }
        dir = tmpl;
    }
    vpc::Memory mem;
    rt::DataFileContext ctx;
    ctx.resolve = [&](std::string_view name) { return dir + "/" + std::string(name); };

    auto setWord = [&](int i) {
        bind::store(mem, bind::VarRef::string(kWordRecord, 25), bind::Value("word" + std::to_string(i * 7919 % 100003)));
        bind::store(mem, bind::VarRef::string(kWordRecord + 25, 25), bind::Value("replacement"));
        bind::store(mem, bind::VarRef::shortInt(kWordRecord + 50), bind::Value(int64_t(i % 10)));
    };
    auto setTopic = [&](int i) {
        bind::store(mem, bind::VarRef::string(kTopicRecord, 25), bind::Value("topic " + std::to_string(i)));
        for (uint32_t k = 0; k < kMemoSize; k += 64) mem.fill(kTopicMemo + k, uint8_t('a' + (i + k) % 26), 64);
    };

    int status = 0;
    Costs words, topics;
    if (measure(mem, ctx, wordDecl(), 20000, setWord, words))
        report("word list, 20,000 records:", words);
    else
        status = 1;
    if (measure(mem, ctx, topicDecl(), 300, setTopic, topics))
        report("topics, 300 records of 32 KiB memo:", topics);
    else
        status = 1;

    if (argc <= 1) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    return status;
}
