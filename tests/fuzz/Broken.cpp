#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/FuzzTargets.h"

namespace quartet::fuzz {

// Aborts so that libFuzzer keeps the input as a finding and the replay test fails on it.
void broken(std::string_view target, std::string_view what) {
    std::fprintf(stderr, "fuzz target %.*s: %.*s\n", static_cast<int>(target.size()), target.data(),
                 static_cast<int>(what.size()), what.data());
    std::abort();
}

}  // namespace quartet::fuzz
