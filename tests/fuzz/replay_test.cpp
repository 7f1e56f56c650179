// Replays each fuzz target's corpus (tests/fuzz/corpus/NAME/) as ordinary
// tests, so every build checks the properties on the inputs that fuzzing
// found worth keeping, without clang.  Inputs that still show a finding
// in code under repair wait in tests/fuzz/known/NAME/ and are replayed
// only on request (--gtest_also_run_disabled_tests); docs/fuzzing.md.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "targets/target.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

fs::path fuzzFolder() {
    const char* source = std::getenv("EDITDEM_SOURCE");
    return fs::path(source ? source : ".") / "tests" / "fuzz";
}

std::vector<fs::path> inputsIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs every input of `folder` through `target`; each finding fails the
// test with the input's file and what did not hold.
void replay(const Target& target, const fs::path& folder) {
    for (const fs::path& input : inputsIn(folder)) {
        if (Finding f = target.run(contents(input)))
            ADD_FAILURE() << target.name << " on " << input.filename().string() << ": " << *f;
    }
}

TEST(FuzzCorpus, EveryTargetHasASeedCorpusAndEveryCorpusATarget) {
    std::set<std::string> folders;
    for (const auto& e : fs::directory_iterator(fuzzFolder() / "corpus")) folders.insert(e.path().filename().string());
    for (const Target& t : targets()) {
        EXPECT_TRUE(folders.erase(std::string(t.name))) << "no corpus folder for the target " << t.name;
        EXPECT_FALSE(inputsIn(fuzzFolder() / "corpus" / t.name).empty()) << "the corpus of " << t.name << " is empty";
    }
    for (const std::string& f : folders) ADD_FAILURE() << "no target for the corpus folder " << f;
}

class FuzzReplay : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzReplay, TheCorpusShowsNoFinding) {
    const fs::path corpus = fuzzFolder() / "corpus" / GetParam().name;
    ASSERT_FALSE(inputsIn(corpus).empty()) << "no inputs in " << corpus.string() << " (EDITDEM_SOURCE unset?)";
    replay(GetParam(), corpus);
}

TEST_P(FuzzReplay, DISABLED_KnownFindingsAreFixed) { replay(GetParam(), fuzzFolder() / "known" / GetParam().name); }

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(targets().begin(), targets().end()),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fuzz
