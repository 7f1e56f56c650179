// Any script text, however broken, parses to commands or to errors with
// line numbers: never a crash, never a hang.
#include <gtest/gtest.h>

#include <random>

#include "frontend/headless/script.h"

namespace headless {
namespace {

// Strings together script fragments, valid and broken, from a fixed seed, so each run parses the
// same 3000 texts. Only the errors returned are checked, for a line number in range and a message;
// a crash or hang would show as the test dying or not ending.
TEST(RandomScripts, BrokenTextGivesErrorsNotCrashes) {
    static const char* kWords[] = {"key", "type", "hold", "release", "mouse", "px", "press", "click", "dblclick",
                                   "wait", "screen", "attrs", "expect", "expect-attr", "expect-cursor",
                                   "expect-beep", "expect-exit", "numlock", "on", "left", "right", "Ctrl-",
                                   "Shift-Alt-", "F13", "*", "*99999999999", "\"", "\\", "\"\\\"", "-1", "0",
                                   "25", "80", "1e9", "\xff\xfe", "#", "KP.", "LShift"};
    std::mt19937 rng(11);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        int lines = 1 + int(rng() % 5);
        for (int l = 0; l < lines; ++l) {
            int words = int(rng() % 6);
            for (int w = 0; w < words; ++w) {
                text += kWords[rng() % (sizeof kWords / sizeof *kWords)];
                // One time in four no space follows, so fragments fuse into new tokens, such as
                // "Ctrl-" and "F13" into "Ctrl-F13".
                if (rng() % 4) text += ' ';
            }
            text += '\n';
        }
        ParseResult r = parseScript(text);
        for (const ScriptError& e : r.errors) {
            EXPECT_GE(e.line, 1) << text;
            // The text ends in a newline, so the bound leaves room for an error numbered on the
            // empty line after it.
            EXPECT_LE(e.line, lines + 1) << text;
            EXPECT_FALSE(e.message.empty()) << text;
        }
    }
}

}  // namespace
}  // namespace headless
