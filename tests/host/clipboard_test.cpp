// The host clipboard: which helper serves by environment and by what is
// installed, falling through failing and hanging helpers, the terminal's
// channel, this run's own clipboard, and a paste too large to take whole.
// The helpers are small scripts written into a temporary directory.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/host/clipboard.h"
#include "support/fake_frontend.h"

namespace vpc::host {
namespace {

namespace fs = std::filesystem;

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "editdem-clip-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string script(const std::string& name, const std::string& body) {
        fs::path p = fs::path(dir) / name;
        std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
        ::chmod(p.c_str(), 0755);
        return p.string();
    }

    // A helper whose copy stores its input in NAME.copied and whose paste
    // prints "pasted by NAME".
    ClipboardHelper working(const std::string& name, const std::string& needsEnv = "") {
        return {name, needsEnv, {script(name + "-copy", "cat > '" + dir + "/" + name + ".copied'")},
                {script(name + "-paste", "printf 'pasted by " + name + "'")}};
    }
    ClipboardHelper failing(const std::string& name) {
        return {name, "", {script(name + "-copy", "cat >/dev/null; exit 1")},
                {script(name + "-paste", "printf junk; exit 1")}};
    }
    ClipboardHelper hanging(const std::string& name) {
        // The paste side writes a little, lets go of its output and hangs.
        ClipboardHelper h{name, "", {script(name + "-copy", "exec sleep 30")},
                          {script(name + "-paste", "printf partial; exec >&-; exec sleep 30")}};
        h.timeoutMs = 200;
        return h;
    }

    std::string copied(const std::string& name) {
        std::ifstream f(fs::path(dir) / (name + ".copied"));
        if (!f) return "<none>";
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }

    static EnvLookup envOf(std::map<std::string, std::string> vars) {
        return [vars](const char* name) -> const char* {
            auto it = vars.find(name);
            return it == vars.end() ? nullptr : it->second.c_str();
        };
    }

    std::string dir;
    testing::FakeFrontend fe;
};

TEST_F(ClipboardTest, TheFirstHelperWithItsDisplayAndItsCommandServes) {
    struct Case {
        std::map<std::string, std::string> env;
        bool secondInstalled;
        std::string expected;   // helper that serves; "" for none
    };
    const Case cases[] = {
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, true, "wl"},
        {{{"DISPLAY", ":0"}}, true, "x1"},
        {{{"DISPLAY", ":0"}}, false, "x2"},                        // not installed: the next one
        {{{"WAYLAND_DISPLAY", ""}, {"DISPLAY", ":0"}}, true, "x1"}, // set but empty counts as unset
        {{}, true, ""},
    };
    for (const Case& c : cases) {
        ::testing::Message trace;
        trace << "environment";
        for (const auto& [name, value] : c.env) trace << " " << name << "=" << value;
        trace << (c.secondInstalled ? ", x1 installed" : ", x1 missing") << ", expected helper '" << c.expected << "'";
        SCOPED_TRACE(trace);
        std::vector<ClipboardHelper> table = {working("wl", "WAYLAND_DISPLAY"), working("x1", "DISPLAY"),
                                              working("x2", "DISPLAY")};
        if (!c.secondInstalled) table[1].copyArgv[0] = table[1].pasteArgv[0] = dir + "/not-there";
        for (const char* n : {"wl", "x1", "x2"}) fs::remove(fs::path(dir) / (std::string(n) + ".copied"));

        HostClipboard clip(nullptr, envOf(c.env), table);
        EXPECT_TRUE(clip.setText("héllo"));
        for (const char* n : {"wl", "x1", "x2"})
            EXPECT_EQ(copied(n), n == c.expected ? "héllo" : "<none>") << n;
        EXPECT_EQ(clip.text(), c.expected.empty() ? "héllo" : "pasted by " + c.expected);
        EXPECT_NE(clip.describe().find(c.expected.empty() ? "copy: this run" : c.expected), std::string::npos)
            << clip.describe();
    }
}

TEST_F(ClipboardTest, FailingAndHangingHelpersFallThroughToTheNext) {
    HostClipboard clip(nullptr, envOf({}), {failing("bad"), hanging("stuck"), working("good")});
    EXPECT_TRUE(clip.setText("text"));
    EXPECT_EQ(copied("good"), "text");
    EXPECT_EQ(clip.text(), "pasted by good");   // not the junk or the partial output
}

TEST_F(ClipboardTest, WhenNoHelperTakesTheTextOnlyThisRunKeepsIt) {
    HostClipboard clip(nullptr, envOf({}), {failing("bad"), hanging("stuck")});
    EXPECT_FALSE(clip.setText("kept"));          // a host clipboard was there and refused
    EXPECT_EQ(clip.text(), "kept");              // yet the program can paste it back
}

TEST_F(ClipboardTest, TheTerminalTakesCopiesWhenItOffersTheChannel) {
    struct Case {
        bool osc52;
        bool helperFails;
        bool result;
    };
    const Case cases[] = {
        {true, true, true},     // the terminal took it though the helper failed
        {false, true, false},   // nothing on the host took it
        {true, false, true},
        {false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "terminal channel " << (c.osc52 ? "on" : "off") << ", helper "
                                          << (c.helperFails ? "fails" : "works"));
        fe.osc52 = c.osc52;
        fe.copied.clear();
        HostClipboard clip(&fe, envOf({}), {c.helperFails ? failing("bad") : working("good")});
        EXPECT_EQ(clip.setText("über"), c.result);
        EXPECT_EQ(fe.copied, c.osc52 ? "über" : "");
    }
}

TEST_F(ClipboardTest, ThisRunsOwnClipboardAloneWithNoHostChannel) {
    fe.osc52 = false;
    HostClipboard clip(&fe, envOf({}), {});
    EXPECT_EQ(clip.text(), std::nullopt);        // nothing copied yet
    EXPECT_TRUE(clip.setText("one"));
    EXPECT_TRUE(clip.setText("two"));
    EXPECT_EQ(clip.text(), "two");
    EXPECT_TRUE(clip.setText(""));
    EXPECT_EQ(clip.text(), std::nullopt);        // an empty clipboard is nothing
    EXPECT_FALSE(clip.setText(std::string(HostClipboard::kMaxTextBytes + 1, 'x')));
    EXPECT_EQ(clip.text(), std::nullopt);        // the refused text changed nothing
}

TEST_F(ClipboardTest, AHugePasteIsCappedOnAWholeCharacter) {
    // 20 MB of three-byte characters: the cap (16 MiB, not a multiple of
    // three) falls inside one.
    ClipboardHelper huge{"huge", "", {"true"},
                         {script("huge-paste", "yes '€€€€€€€€€€€€€€€€' | tr -d '\\n' | head -c 20000000")}};
    HostClipboard clip(nullptr, envOf({}), {huge});
    std::optional<std::string> text = clip.text();
    ASSERT_TRUE(text.has_value());
    EXPECT_LE(text->size(), HostClipboard::kMaxTextBytes);
    EXPECT_GT(text->size(), HostClipboard::kMaxTextBytes - 3);
    EXPECT_EQ(text->size() % 3, 0u);
    EXPECT_EQ(text->substr(text->size() - 3), "€");
}

TEST(ClipboardHelpers, WithNoDisplayNoBuiltInHelperIsTried) {
    HostClipboard clip(nullptr, [](const char*) -> const char* { return nullptr; });
    EXPECT_EQ(clip.describe(), "copy: this run; paste: this run");
}

}  // namespace
}  // namespace vpc::host
