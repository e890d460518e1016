// quartet-fuzz-seeds DEMO_CONTENT FIXTURES REGRESSIONS OUT: writes the fuzz targets' seed corpus into OUT.
#include <cstdio>

#include "tests/fuzz/seeds/SeedCorpus.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: quartet-fuzz-seeds DEMO_CONTENT FIXTURES REGRESSIONS OUT\n");
        return 2;
    }
    const quartet::engine::Result<void> written = quartet::fuzz::SeedCorpus(argv[1], argv[2], argv[3], argv[4]).write();
    if (!written) {
        std::fprintf(stderr, "quartet-fuzz-seeds: %s\n", written.error().message.c_str());
        return 1;
    }
    return 0;
}
