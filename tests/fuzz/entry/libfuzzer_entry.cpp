// The libFuzzer entry of one fuzz target (fuzz_NAME in the fuzz build):
// EDITDEM_FUZZ_TARGET names it in the table of tests/fuzz/targets.  A
// finding is printed and aborts, so libFuzzer keeps the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "../targets/target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::Target* target = fuzz::targetNamed(EDITDEM_FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "no fuzz target named %s in tests/fuzz/targets\n", EDITDEM_FUZZ_TARGET);
        std::abort();
    }
    fuzz::Finding finding = target->run(std::string_view(reinterpret_cast<const char*>(data), size));
    if (finding) {
        std::fprintf(stderr, "fuzz target %s: %s\n", EDITDEM_FUZZ_TARGET, finding->c_str());
        std::abort();
    }
    return 0;
}
