// libFuzzer's entry point for one target; the build names the target's entry function.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quartet::fuzz::QUARTET_FUZZ_ENTRY(quartet::fuzz::Input(data, size));
    return 0;
}
