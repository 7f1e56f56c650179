// The user exits and QVSHIFT; see hook_modules.h.
//
// QVSHIFT(destination, source, count) moves `count` bytes (the full
// 32-bit count) from the source address to the destination address, as
// one bulk move in the PC's memory that handles overlapping ranges.  A
// move towards lower addresses closes a gap: the bytes from the end of
// the moved block up to the end of the source range (as many as the
// distance) become blanks.  Every byte it reads or writes lies in
// [min(destination, source), max(destination, source) + count); that
// span must lie inside the one DOS memory block that holds the
// destination (the caller's line array lives in one), so a miscounted
// move can never run into a neighbouring block.  A negative count or a
// span that leaves the block is refused with run-time error 21 and moves
// nothing.
#include "mouse/hook_modules.h"

#include <string>

#include "binding/code.h"
#include "binding/error_codes.h"
#include "binding/module.h"
#include "platform/core/memory.h"
#include "platform/core/memory_map.h"

namespace mouse {

namespace {

constexpr uint8_t kMcbMore = 'M';
constexpr uint8_t kMcbLast = 'Z';
constexpr uint16_t kMcbSizeOffset = 3;
constexpr uint8_t kBlank = 0x20;

void returnAtOnce(bind::ExtensionCall&) {}

void refuse(bind::ExtensionCall& c, const std::string& detail) {
    c.module().space().fail(bind::RunTimeError(bind::err::SubscriptOutOfRange, "QVSHIFT " + detail));
}

void qvshift(bind::ExtensionCall& c) {
    const uint32_t destination = c.slot(1).addr;
    const uint32_t source = c.slot(2).addr;
    const int64_t count = c.longInt(3).get();
    if (count < 0) return refuse(c, "count " + std::to_string(count) + " is negative");

    const uint32_t low = std::min(destination, source);
    const uint64_t high = uint64_t(std::max(destination, source)) + uint64_t(count);
    const std::optional<DosBlock> block = dosBlockAround(c.memory(), destination);
    if (!block || low < block->begin || high > block->end)
        return refuse(c, "of " + std::to_string(count) + " bytes leaves the block it was given");

    vpc::Memory& memory = c.memory();
    memory.move(destination, source, size_t(count));
    if (source > destination) memory.fill(destination + uint32_t(count), kBlank, source - destination);
}

}  // namespace

std::optional<DosBlock> dosBlockAround(const vpc::Memory& memory, uint32_t at) {
    const uint32_t top = uint32_t(vpc::memory_map::kVgaWindowSeg) << 4;
    uint32_t mcb = uint32_t(vpc::memory_map::kDosArenaSeg) << 4;
    while (mcb < top) {
        const uint8_t signature = memory.read8(mcb);
        if (signature != kMcbMore && signature != kMcbLast) return std::nullopt;
        const DosBlock block{mcb + 16, mcb + 16 + uint32_t(memory.read16(mcb + kMcbSizeOffset)) * 16};
        if (at >= block.begin && at < block.end) return block;
        if (signature == kMcbLast) return std::nullopt;
        mcb = block.end;
    }
    return std::nullopt;
}

void registerHookModules(bind::Code& code) {
    // GLOBALHOT's flag is left as the program's own handler left it.
    code.extension("QVGLBHOT.BIN").procedure("GLOBALHOT", returnAtOnce);
    code.extension("QVEASEC.BIN").procedure("EACHSECOND", returnAtOnce);
    code.extension("QVEAMIN.BIN").procedure("EACHMINUTE", returnAtOnce);
    code.extension("QVEXIT.BIN").procedure("QVEXIT", returnAtOnce);
    code.extension("QVSHIFT.BIN").procedure("QVSHIFT", qvshift);
}

}  // namespace mouse
