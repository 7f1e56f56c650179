// Shared fixture of the data-file tests: a temporary directory that the
// context resolves DOS names into, a memory for the record buffers, and
// two declarations shaped like the program's files: a topic file (a
// 25-character name key and a 32,832-byte memo) and a word list (two
// 25-character strings and a 16-bit flag; a unique case-sensitive key and
// a key with duplicates).
#pragma once

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "binding/variable.h"
#include "platform/core/memory.h"
#include "runtime/datafile/data_file.h"

namespace rt::testing {

inline constexpr uint32_t kTopicRecord = 0x10000;
inline constexpr uint32_t kTopicMemo = 0x10100;
inline constexpr uint16_t kMemoSize = 32832;
inline constexpr uint32_t kWordRecord = 0x30000;

inline DataFileDecl topicDecl() {
    DataFileDecl d;
    d.fileName = "VELDEMO.DAT";
    d.prefix = "SH";
    d.record = bind::VarRef::group(kTopicRecord, 25);
    d.fields = {{"SH:NAME", bind::Kind::String, 0, 25}};
    d.memo = bind::VarRef::group(kTopicMemo, kMemoSize);
    d.keys = {{"SH:KNAME", {"SH:NAME"}, false, false}};
    return d;
}

inline DataFileDecl wordDecl() {
    DataFileDecl d;
    d.fileName = "QVDICT.DAT";
    d.prefix = "Q_E";
    d.record = bind::VarRef::group(kWordRecord, 52);
    d.fields = {{"Q_E:REPTARGET", bind::Kind::String, 0, 25},
                {"Q_E:REPLACEMENT", bind::Kind::String, 25, 25},
                {"Q_E:TEMP", bind::Kind::Short, 50, 0}};
    d.keys = {{"Q_E:KREPTARGET", {"Q_E:REPTARGET"}, false, false}, {"Q_E:KTEMP", {"Q_E:TEMP"}, true, false}};
    return d;
}

struct TempDir {
    std::string path;
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "datafile-XXXXXX").string();
        path = ::mkdtemp(tmpl.data()) ? tmpl : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct DataFileTest : ::testing::Test {
    TempDir dir;
    vpc::Memory mem;
    DataFileContext ctx;

    DataFileTest() {
        ctx.resolve = [this](std::string_view name) { return dir.path + "/" + std::string(name); };
    }

    std::string pathOf(const std::string& dosName) const { return dir.path + "/" + dosName; }

    std::unique_ptr<DataFile> make(DataFileDecl d) { return std::make_unique<DataFile>(mem, std::move(d), ctx); }
    // A file created and opened exclusively.
    std::unique_ptr<DataFile> fresh(DataFileDecl d) {
        auto f = make(std::move(d));
        EXPECT_EQ(f->create(), 0) << f->errorDetail();
        EXPECT_EQ(f->open(OpenMode::Exclusive), 0) << f->errorDetail();
        return f;
    }

    // ---- the topic record ----
    void setName(std::string_view name) { bind::store(mem, bind::VarRef::string(kTopicRecord, 25), bind::Value(name)); }
    std::string name() { return bind::Var(mem, bind::VarRef::string(kTopicRecord, 25)).clipped(); }
    void fillMemo(uint8_t seed) {
        for (uint32_t i = 0; i < kMemoSize; ++i) mem.write8(kTopicMemo + i, uint8_t(i * 7 + seed));
    }
    bool memoIs(uint8_t seed) {
        for (uint32_t i = 0; i < kMemoSize; ++i)
            if (mem.read8(kTopicMemo + i) != uint8_t(i * 7 + seed)) return false;
        return true;
    }
    int addTopic(DataFile& f, std::string_view n) {
        setName(n);
        return f.add();
    }

    // ---- the word record ----
    void setWord(std::string_view target, std::string_view replacement, int temp) {
        bind::store(mem, bind::VarRef::string(kWordRecord, 25), bind::Value(target));
        bind::store(mem, bind::VarRef::string(kWordRecord + 25, 25), bind::Value(replacement));
        bind::store(mem, bind::VarRef::shortInt(kWordRecord + 50), bind::Value(temp));
    }
    std::string word() { return bind::Var(mem, bind::VarRef::string(kWordRecord, 25)).clipped(); }
    int64_t temp() { return bind::Var(mem, bind::VarRef::shortInt(kWordRecord + 50)).integer(); }
    int addWord(DataFile& f, std::string_view target, int temp, std::string_view replacement = "") {
        setWord(target, replacement, temp);
        return f.add();
    }

    // Runs SQL on a data file directly, as damage from outside would.
    void tamper(const std::string& dosName, const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(pathOf(dosName).c_str(), &db), SQLITE_OK);
        char* msg = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (msg ? msg : "");
        sqlite3_free(msg);
        sqlite3_close(db);
    }
};

}  // namespace rt::testing
