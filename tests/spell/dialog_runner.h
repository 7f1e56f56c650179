// The demo program itself on a PC driven by a headless script, for the
// spell check's end-to-end tests: a start directory of the test's own
// (with a data directory inside it), a look at the PC each time the
// program waits for input, and a look at the program once it has ended.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/pc.h"
#include "platform/settings.h"

namespace shell {
class Program;
}

namespace spell::testing {

struct DialogRun {
    int status = 0;          // the headless exit status
    std::string out, err;    // printed screens; failures
};

struct DialogRunOptions {
    std::function<void(vpc::Settings&)> setup;
    std::function<void(vpc::Pc&)> eachWait;
    std::function<void(shell::Program&, vpc::Pc&)> after;
};

DialogRun runDemo(const std::filesystem::path& startDir, std::string_view script, const DialogRunOptions& options = {});

// What the PC holds at one wait: the text of a screen row, the expanded
// memory pages still free, and the DOS file handles open.
std::string screenRow(vpc::Pc& pc, int row);
unsigned freeEmsPages(vpc::Pc& pc);
int openFileHandles(vpc::Pc& pc);
// Puts a keystroke word into the BIOS keyboard buffer, as if typed ahead.
void typeAhead(vpc::Pc& pc, uint16_t word);

}  // namespace spell::testing
