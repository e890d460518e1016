// Every fuzz target's corpus, replayed through the same entry function libFuzzer calls: an input
// that once broke a reader keeps being tried by the ordinary test run, no fuzzing engine needed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzTargets.h"

namespace quartet::fuzz {
namespace {

struct FuzzTarget {
    std::string name;
    void (*run)(Input);
};

std::vector<unsigned char> bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CorpusReplay : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(CorpusReplay, EveryInputIsReadWithoutBreakingAPromise) {
    const std::filesystem::path corpus = std::filesystem::path(QUARTET_FUZZ_CORPUS) / GetParam().name;
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus << " was not made by the build";
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        // An input that crashes the reader ends the test program: the last name written is the one.
        std::cerr << "replaying " << entry.path().string() << '\n';
        const std::vector<unsigned char> bytes = bytesOf(entry.path());
        GetParam().run(bytes);
        ++replayed;
    }
    EXPECT_GT(replayed, 0) << "the seed corpus of " << GetParam().name << " is empty";
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay,
                         ::testing::Values(FuzzTarget{"chart", fuzzChart}, FuzzTarget{"catalogue", fuzzCatalogue},
                                           FuzzTarget{"server-data", fuzzServerData},
                                           FuzzTarget{"configuration", fuzzConfiguration},
                                           FuzzTarget{"picture", fuzzPicture}, FuzzTarget{"ogg-vorbis", fuzzOggVorbis}),
                         [](const ::testing::TestParamInfo<FuzzTarget>& target) {
                             std::string name = target.param.name;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace quartet::fuzz
