// Start-up on the assembled PC: the installation checks go through WINT
// and the register block, and each host the PC can be set up as is told
// apart.
#include <gtest/gtest.h>

#include "demo_runner.h"
#include "platform/pc/pc.h"
#include "shell/program.h"
#include "shell/shell.h"
#include "support/fake_frontend.h"

namespace shell {
namespace {

TEST(StartUp, TheDosBoxIsFoundThroughTheRegisterBlock) {
    struct Case {
        const char* what;
        bool hostServices;
        uint8_t dosMajor;
        bool desqview;
        int windows, os2, dv;
    };
    const Case cases[] = {
        {"a Windows DOS box", true, 5, false, 1, 0, 0},
        {"plain DOS", false, 5, false, 0, 0, 0},
        {"an OS/2 DOS box", false, 20, false, 0, 1, 0},
        {"DESQview", false, 5, true, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // A directory of the test's own, never the shared temporary one.
        shelltest::DemoDir dir;
        vpc::testing::FakeFrontend fe;
        vpc::Settings settings;
        settings.startDir = dir.path.string();
        settings.dataDir = dir.dataDir().string();
        settings.windowsServices = c.hostServices;
        settings.dosMajor = c.dosMajor;
        settings.desqview = c.desqview;
        vpc::Pc pc(fe, settings);
        Program program(pc);
        program.shell().detectEnvironment();
        const ShellGlobals& s = program.globals().SHELL;
        EXPECT_EQ(int(s.INWINDOWS), c.windows) << c.what;
        EXPECT_EQ(int(s.INOS2), c.os2) << c.what;
        EXPECT_EQ(int(s.INDESQVIEW), c.dv) << c.what;
    }
}

}  // namespace
}  // namespace shell
