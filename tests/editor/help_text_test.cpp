// The editor's help file against the editor: the help windows of the
// three pull-down menus list the menus' items, in the menus' order, each
// with the key its menu item types.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "runtime/help_file.h"

namespace editor::test {
namespace {

std::string helpSource() {
    const char* root = std::getenv("EDITDEM_SOURCE");
    std::ifstream in(std::string(root ? root : ".") + "/data/QVEDIT.hlps", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Item {
    const char* name;
    const char* key;
};

TEST(EditorHelp, TheMenusWindowsListTheMenusItemsInOrder) {
    struct Case {
        const char* window;
        std::vector<Item> items;
    } cases[] = {
        {"QVE2",
         {{"Done", "Ctrl-Enter"}, {"Open", "Ctrl-O"}, {"Undo Changes", "Ctrl-U"}, {"Get File", "Ctrl-G"},
          {"Write", "Ctrl-W"}, {"Print", "Ctrl-P"}, {"Exit", "Esc"}}},
        {"QVE3",
         {{"Cut", "Ctrl-X"}, {"Paste", "Ctrl-V"}, {"Copy", "Ctrl-C"}, {"Search and Replace", "Ctrl-S"},
          {"Bullet", "Ctrl-B"}, {"Bullet Parameters", "Ctrl-K"}}},
        {"QVE4", {{"Spell Check", "Ctrl-Z"}, {"Search and Replace", "Ctrl-S"}, {"Get Token", "Ctrl-T"},
                  {"Set Margins", "Ctrl-A"}}},
    };
    rt::HelpError error;
    const auto windows = rt::parseHelpSource(helpSource(), error);
    ASSERT_TRUE(windows) << error.message;
    for (const Case& c : cases) {
        const rt::HelpWindow* w = nullptr;
        for (const rt::HelpWindow& each : *windows)
            if (each.name == c.window) w = &each;
        ASSERT_NE(w, nullptr) << c.window;
        // The items stand on the window's first lines, one a line.
        for (size_t i = 0; i < c.items.size(); ++i) {
            ASSERT_LT(i, w->lines.size()) << c.window << " has no line for " << c.items[i].name;
            const std::string& line = w->lines[i];
            const std::string name = "  " + std::string(c.items[i].name) + "  ";
            EXPECT_EQ(line.rfind(name, 0), 0u) << c.window << " line " << i + 1 << " is \"" << line
                                               << "\", not the item " << c.items[i].name;
            EXPECT_NE(line.find(c.items[i].key), std::string::npos)
                << c.window << " " << c.items[i].name << ": \"" << line << "\" lacks " << c.items[i].key;
        }
    }
}

}  // namespace
}  // namespace editor::test
