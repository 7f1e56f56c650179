// The spell check's demo runner; see dialog_runner.h.
#include "dialog_runner.h"

#include "platform/dos/dos.h"
#include "platform/ems/ems.h"
#include "support/demo_run.h"

namespace spell::testing {

namespace {

constexpr uint32_t kColourText = 0xB8000;
// The BIOS keyboard buffer: head and tail offsets from 0040:0000, and the
// buffer's first and past-the-end offsets.
constexpr uint32_t kBiosData = 0x400, kTail = 0x41C, kBufferStart = 0x1E, kBufferEnd = 0x3E;

}  // namespace

DialogRun runDemo(const std::filesystem::path& startDir, std::string_view script, const DialogRunOptions& options) {
    demotest::DemoRunOptions run;
    run.setup = options.setup;
    // The wrapper is set only when the caller gave a hook, since calling an empty std::function
    // throws.
    if (options.eachWait) run.eachWait = [&](vpc::Pc& pc, shell::Program&) { options.eachWait(pc); };
    run.after = options.after;
    const demotest::DemoRun r = demotest::runDemo(startDir, script, run);
    return DialogRun{r.status, r.out, r.err + r.lastError};
}

std::string screenRow(vpc::Pc& pc, int row) {
    std::string text;
    // Each cell is a character byte followed by its attribute, 160 bytes a row, so row 5 starts at
    // offset 640. The result always has 80 characters, which lets callers cut fixed columns from
    // it.
    for (int col = 0; col < 80; ++col) text += char(pc.memory().read8(kColourText + uint32_t((row - 1) * 160 + col * 2)));
    return text;
}

unsigned freeEmsPages(vpc::Pc& pc) { return pc.ems().freePages(); }

int openFileHandles(vpc::Pc& pc) {
    int open = 0;
    for (uint16_t h = 0; h < vpc::dos::HandleTable::kHandles; ++h)
        if (pc.dos().handles().get(h) != nullptr) ++open;
    return open;
}

void typeAhead(vpc::Pc& pc, uint16_t word) {
    vpc::Memory& m = pc.memory();
    // The tail is an offset from 0040:0000, hence the base added when storing the key. The key is
    // written before the tail moves past it.
    const uint16_t tail = m.read16(kTail);
    m.write16(kBiosData + tail, word);
    // The buffer is a ring: a tail of 3Ch would advance to 3Eh, the end, and goes back to 1Eh
    // instead.
    const uint32_t next = uint32_t(tail) + 2 >= kBufferEnd ? kBufferStart : uint32_t(tail) + 2;
    m.write16(kTail, uint16_t(next));
}

}  // namespace spell::testing
