// demodata SOURCE OUTPUT: builds the demo data file from its readable
// source (memo_layout.h) as the program declares it (shell/demo_file.h),
// one record per topic in source order, so the second topic is record 2.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "memo_layout.h"
#include "platform/core/memory.h"
#include "runtime/datafile/data_file.h"
#include "shell/demo_file.h"

namespace {

// Where the record buffer and the memo lie in the tool's own memory.
constexpr uint32_t kRecordAt = 0x10000, kMemoAt = 0x11000;

int fail(const std::string& message) {
    std::fprintf(stderr, "demodata: %s\n", message.c_str());
    return 1;
}

void put(vpc::Memory& m, uint32_t at, const std::string& bytes, size_t size) {
    std::string padded = bytes;
    padded.resize(size, ' ');
    m.write(at, padded.data(), padded.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return fail("usage: demodata SOURCE OUTPUT");
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) return fail(std::string("cannot read ") + argv[1] + ": " + std::strerror(errno));
    std::stringstream text;
    text << in.rdbuf();

    const demodata::Parsed parsed = demodata::parse(text.str(), shell::kMemoBytes);
    if (!parsed.errors.empty()) {
        for (const std::string& e : parsed.errors) std::fprintf(stderr, "%s:%s\n", argv[1], e.c_str());
        return 1;
    }

    vpc::Memory memory;
    rt::DataFileContext context;   // no resolver: the name is the path
    rt::DataFile file(memory, shell::demoFileDecl(bind::VarRef::group(kRecordAt, 25),
                                                  bind::VarRef::group(kMemoAt, shell::kMemoBytes), argv[2]),
                      context);
    if (file.create() != 0 || file.open(rt::OpenMode::Exclusive) != 0)
        return fail(std::string("cannot write ") + argv[2] + ": " + file.errorText() + " " + file.errorDetail());
    for (const demodata::Topic& t : parsed.topics) {
        std::string memo;
        for (const std::string& line : demodata::layOut(t.paragraphs, t.width)) memo += line;
        put(memory, kRecordAt, t.name, 25);
        put(memory, kMemoAt, memo, shell::kMemoBytes);
        if (file.add() != 0) return fail("cannot add " + t.name + ": " + file.errorText() + " " + file.errorDetail());
    }
    if (file.close() != 0) return fail(std::string("cannot close ") + argv[2] + ": " + file.errorText());
    return 0;
}
