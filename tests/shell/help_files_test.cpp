// The help files the demo ships: the windows the program opens are there,
// every cross-reference leads to a window of the same file, and every
// line fits the help window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "runtime/help_file.h"
#include "runtime/help_viewer.h"

namespace shell {
namespace {

std::string source(const std::string& name) {
    const char* root = std::getenv("EDITDEM_SOURCE");
    std::ifstream in(std::string(root ? root : ".") + "/data/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(HelpFiles, TheDemosAndTheEditorsHelpHoldTheirWindowsWholeAndLinked) {
    struct Case {
        const char* file;
        std::vector<std::string> windows;   // the ones the program names
    };
    const Case cases[] = {{"VELDEMO.hlps", {"MAIN", "KEYS", "MOUSE"}}, {"QVEDIT.hlps", {"QVE1"}}};
    for (const Case& c : cases) {
        rt::HelpError error;
        const auto windows = rt::parseHelpSource(source(c.file), error);
        ASSERT_TRUE(windows) << c.file << ": " << error.message;
        std::set<std::string> names;
        for (const rt::HelpWindow& w : *windows) names.insert(w.name);
        for (const std::string& w : c.windows) EXPECT_TRUE(names.count(w)) << c.file << " lacks " << w;
        for (const rt::HelpWindow& w : *windows) {
            for (const rt::HelpReference& r : w.refs)
                EXPECT_TRUE(names.count(r.target)) << c.file << " " << w.name << " refers to " << r.target;
            for (const std::string& line : w.lines)
                EXPECT_LE(int(line.size()), rt::HelpViewer::kTextCols) << c.file << " " << w.name << ": " << line;
        }
    }
}

}  // namespace
}  // namespace shell
