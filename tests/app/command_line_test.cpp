// The command line: every option reaches its setting, bad ones are usage
// errors with a reason.
#include <gtest/gtest.h>

#include <functional>

#include "app/command_line.h"

namespace app {
namespace {

// Serves the cases whose arguments must be accepted. Refused arguments are recorded as a failure
// with the parser's message and yield default Options, so the caller's loop goes on to its
// remaining cases; a fatal ASSERT cannot be used in a function that returns a value.
Options parse(std::vector<std::string> args) {
    auto r = parseCommandLine(args);
    // std::get throws on the wrong alternative, so the index is looked at before the message is
    // taken.
    EXPECT_TRUE(std::holds_alternative<Options>(r))
        << (r.index() == 1 ? std::get<UsageError>(r).message : std::string());
    return r.index() == 0 ? std::get<Options>(r) : Options{};
}

TEST(CommandLine, OptionsReachTheirSettings) {
    struct Case {
        std::vector<std::string> args;
        // A predicate rather than a whole expected Options: each case checks just the settings it
        // is about.
        std::function<bool(const Options&)> holds;
    };
    // A value may follow as the next argument or after an equals sign, and both spellings appear
    // here. In a DOS version a single digit after the point counts as tens: 3.3 gives minor 30,
    // while 6.22 gives 22 and a bare 4 gives 0.
    const Case cases[] = {
        {{}, [](const Options& o) {
             // The page count is compared with a fresh Settings, so this case holds when that
             // default is changed.
             vpc::Settings d;
             return !o.keytest && !o.headlessScript && !o.clock && !o.settings.adapter &&
                    o.settings.emsPages == d.emsPages && o.settings.mouse && o.settings.windowsServices &&
                    !o.settings.desqview && !o.settings.monochrome && !o.clipFile;
         }},
        {{"--clip-file", "C:\\CLIPS\\MINE"}, [](const Options& o) { return o.clipFile == "C:\\CLIPS\\MINE"; }},
        {{"--keytest", "--headless", "s.txt"},
         [](const Options& o) { return o.keytest && o.headlessScript == "s.txt"; }},
        {{"--headless=s.txt", "--clock", "2001-02-03T04:05:06", "--seed=42"},
         [](const Options& o) {
             // The clock is optional and must be tested before it is dereferenced.
             return o.clock && o.clock->year == 2001 && o.clock->second == 6 && o.settings.seed == 42;
         }},
        {{"--adapter", "ega"}, [](const Options& o) { return o.settings.adapter == vpc::Adapter::Ega; }},
        {{"--ems=0", "--no-mouse", "--no-host-services"},
         [](const Options& o) { return o.settings.emsPages == 0 && !o.settings.mouse && !o.settings.windowsServices; }},
        {{"--dos-version", "6.22"}, [](const Options& o) { return o.settings.dosMajor == 6 && o.settings.dosMinor == 22; }},
        {{"--dos-version", "3.3"}, [](const Options& o) { return o.settings.dosMajor == 3 && o.settings.dosMinor == 30; }},
        {{"--dos-version", "4"}, [](const Options& o) { return o.settings.dosMajor == 4 && o.settings.dosMinor == 0; }},
        {{"--dos-version", "20.30"}, [](const Options& o) { return o.settings.dosMajor == 20 && o.settings.dosMinor == 30; }},
        {{"--dos-version=10"}, [](const Options& o) { return o.settings.dosMajor == 10 && o.settings.dosMinor == 0; }},
        {{"--desqview", "--monochrome", "--adapter", "vga"},
         [](const Options& o) {
             // Had either switch swallowed the argument after it, a later setting would be
             // missing.
             return o.settings.desqview && o.settings.monochrome && o.settings.adapter == vpc::Adapter::Vga;
         }},
        {{"--printer", "lp -d office", "--data-dir", "/d", "--font", "/proc/self/exe", "--trace", "t.log"},
         [](const Options& o) {
             // The printer command stays one value, its spaces and its own -d included. The font
             // must be a file that can be read, since parsing refuses one that cannot.
             return o.settings.printer == "lp -d office" && o.settings.dataDir == "/d" &&
                    o.settings.fontFile == "/proc/self/exe" && o.settings.traceFile == "t.log";
         }},
        {{"-h"}, [](const Options& o) { return o.help; }},
        {{"--version"}, [](const Options& o) { return o.version; }},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        EXPECT_TRUE(c.holds(parse(c.args))) << joined;
    }
}

TEST(CommandLine, BadArgumentsAreUsageErrorsThatSayWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // Several values lie just past a limit: 2049 pages against 2048, a seed of 2^32, a name of 31
    // characters against 30. The February 30 case also passes --headless, so that the date is what
    // gets refused and not the use of --clock alone.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"a.txt", "b.txt"}, "one file at a time"},
        {{"--keytest", "a.txt"}, "edits no file"},
        {{"--encoding", "latin1"}, "cp437 or utf-8"},
        {{"--headless"}, "--headless needs SCRIPT"},
        {{"--headless="}, "--headless needs a value"},
        {{"--keytest=yes"}, "takes no value"},
        {{"--adapter", "hercules"}, "cga, ega or vga"},
        {{"--ems", "2049"}, "0 to 2048"},
        {{"--ems", "-1"}, "0 to 2048"},
        {{"--seed", "4294967296"}, "0 to 4294967295"},
        {{"--dos-version", "1.0"}, "DOS version"},
        {{"--dos-version", "5.123"}, "DOS version"},
        {{"--dos-version", "x"}, "DOS version"},
        {{"--dos-version", "100"}, "from 10 to 99"},
        {{"--monochrome=yes"}, "takes no value"},
        {{"--headless", "s", "--clock", "1994-02-30T00:00:00"}, "date and time"},
        {{"--clock", "1994-06-01T09:00:00"}, "only --headless"},
        {{"--font", "/no/such/font.psf"}, "cannot read /no/such/font.psf"},
        {{"--keytest", "--example-list"}, "two different programs"},
        {{"--clip-file", std::string(31, 'X')}, "DOS file name of 1 to 30 characters"},
        {{"--clip-file="}, "DOS file name of 1 to 30 characters"},
        {{"--clip-file", "C:\\A\tB"}, "without control characters"},
    };
    for (const Case& c : cases) {
        auto r = parseCommandLine(c.args);
        // Fatal, because taking the UsageError below would throw if the arguments had been
        // accepted.
        ASSERT_EQ(r.index(), 1u) << c.args[0];
        // The reason need only occur somewhere in the message, so the wording around it is free to
        // change.
        EXPECT_NE(std::get<UsageError>(r).message.find(c.reason), std::string::npos)
            << c.args[0] << " -> " << std::get<UsageError>(r).message;
    }
}

TEST(CommandLine, AFileToEditAndTheEncodingFromTheLocale) {
    auto r = parseCommandLine({"--backup", "notes.txt", "--encoding", "cp437"});
    ASSERT_EQ(r.index(), 0u);
    const Options& o = std::get<Options>(r);
    EXPECT_EQ(o.editFile, "notes.txt");
    EXPECT_TRUE(o.backup);
    EXPECT_EQ(o.encoding, vpc::TextEncoding::Cp437);
    // After a bare -- a leading dash no longer marks an option, so the name is taken as the file.
    auto dashed = parseCommandLine({"--", "-notes.txt"});
    ASSERT_EQ(dashed.index(), 0u);
    EXPECT_EQ(std::get<Options>(dashed).editFile, "-notes.txt");

    using vpc::TextEncoding;
    // A null pointer stands for a variable that is not set.
    struct Case {
        const char *lcAll, *lcCtype, *lang;
        TextEncoding encoding;
    };
    // The first value that is neither null nor empty decides, in the order LC_ALL, LC_CTYPE, LANG.
    // So C.utf8 in the second place wins over an ISO-8859-1 LANG, and with nothing set the result
    // is code page 437.
    const Case cases[] = {
        {nullptr, nullptr, "en_US.UTF-8", TextEncoding::Utf8},
        {nullptr, "C.utf8", "en_US.ISO-8859-1", TextEncoding::Utf8},
        {"C", nullptr, "en_US.UTF-8", TextEncoding::Cp437},   // LC_ALL decides
        {"", "", "de_DE.UTF-8", TextEncoding::Utf8},           // empty is unset
        {nullptr, nullptr, nullptr, TextEncoding::Cp437},
    };
    // The dash in the failure text tells a null argument from an empty one.
    for (const Case& c : cases)
        EXPECT_EQ(encodingFromLocale(c.lcAll, c.lcCtype, c.lang), c.encoding)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " " << (c.lang ? c.lang : "-");
}

}  // namespace
}  // namespace app
