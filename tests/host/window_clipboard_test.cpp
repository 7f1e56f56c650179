// The host clipboard with a window frontend: the window system's
// clipboard takes copies and gives pastes before any helper command is
// tried, a huge paste from it is cut on a whole character, and an empty
// or failing window clipboard falls back as before.
#include <gtest/gtest.h>

#include "platform/host/clipboard.h"
#include "support/fake_frontend.h"

namespace vpc::host {
namespace {

class FakeWindowClipboard : public WindowClipboard {
public:
    std::string_view name() const override { return "window"; }
    bool setText(std::string_view utf8) override {
        ++sets;
        if (!works) return false;
        held = std::string(utf8);
        return true;
    }
    std::optional<std::string> text() override {
        if (!works || held.empty()) return std::nullopt;
        return held;
    }
    bool works = true;
    std::string held;
    int sets = 0;
};

class WindowFrontend : public testing::FakeFrontend {
public:
    WindowClipboard* windowClipboard() override { return &clipboard; }
    FakeWindowClipboard clipboard;
};

// A usable helper that always fails: the results show it was not needed.
std::vector<ClipboardHelper> helperThatFails() {
    return {{"never", "", {"/bin/false"}, {"/bin/false"}}};
}

TEST(WindowClipboard, WindowIsTheClipboardWhileItWorks) {
    WindowFrontend fe;
    HostClipboard clip(&fe, {}, helperThatFails());
    EXPECT_TRUE(clip.setText("caf\xC3\xA9"));
    EXPECT_EQ(fe.clipboard.held, "caf\xC3\xA9");
    EXPECT_EQ(clip.text(), "caf\xC3\xA9");
    fe.clipboard.held = "from another program";
    EXPECT_EQ(clip.text(), "from another program");
    EXPECT_EQ(clip.describe(), "copy: window, never, this run; paste: window, never, this run");
}

TEST(WindowClipboard, FallsBackWhenTheWindowCannotServe) {
    WindowFrontend fe;
    fe.clipboard.works = false;
    HostClipboard clip(&fe, {}, {});
    // No helper to reach: this run's own clipboard serves.
    EXPECT_TRUE(clip.setText("kept here"));
    EXPECT_EQ(fe.clipboard.sets, 1);
    EXPECT_EQ(clip.text(), "kept here");
    fe.clipboard.works = true;   // an empty window clipboard gives nothing either
    EXPECT_EQ(clip.text(), "kept here");
}

TEST(WindowClipboard, HugePasteIsCutOnAWholeCharacter) {
    WindowFrontend fe;
    HostClipboard clip(&fe, {}, {});
    fe.clipboard.held = std::string(HostClipboard::kMaxTextBytes - 1, 'a') + "\xC3\xA9" + "tail";
    std::optional<std::string> got = clip.text();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->size(), HostClipboard::kMaxTextBytes - 1);
    EXPECT_EQ(got->back(), 'a');
}

}  // namespace
}  // namespace vpc::host
