// The five one-routine extension modules that sit at fixed points of the
// program: the user exits GLOBALHOT (QVGLBHOT.BIN), EACHSECOND
// (QVEASEC.BIN), EACHMINUTE (QVEAMIN.BIN) and QVEXIT (QVEXIT.BIN), which
// return at once so that an application can put its own code there, and
// QVSHIFT (QVSHIFT.BIN), the overlapping block move with which the editor
// opens and closes room in its line array.
#pragma once

#include <cstdint>
#include <optional>

namespace bind {
class Code;
}
namespace vpc {
class Memory;
}

namespace mouse {

void registerHookModules(bind::Code& code);

// A DOS memory block: the bytes [begin, end) after its control block.
struct DosBlock {
    uint32_t begin = 0;
    uint32_t end = 0;
};
// The DOS memory block holding the linear address `at`, from the chain of
// memory control blocks; none when the address lies outside every block
// or the chain is damaged.
std::optional<DosBlock> dosBlockAround(const vpc::Memory& memory, uint32_t at);

}  // namespace mouse
