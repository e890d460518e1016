#pragma once
// The fuzz targets' seed corpus, made from the demo songs the build synthesises and the test
// fixtures: real inputs of every reader, kept small (short clips, small pictures) so that the
// fuzzer's mutations stay quick; and the inputs that once found a fault, kept per target.
#include <filesystem>

#include "engine/core/Result.h"

namespace quartet::fuzz {

class SeedCorpus {
public:
    /// Reads the demo content, the fixtures and regressions/<target>/ and writes into out/<target>/.
    SeedCorpus(std::filesystem::path demoContent, std::filesystem::path fixtures, std::filesystem::path regressions,
               std::filesystem::path out);

    /// Writes every target's seeds; an error names the file that could not be read or made.
    engine::Result<void> write() const;

private:
    engine::Result<void> writeCharts() const;
    engine::Result<void> writeCatalogues() const;
    engine::Result<void> writeServerData() const;
    engine::Result<void> writeConfigurations() const;
    engine::Result<void> writePictures() const;
    engine::Result<void> writeOggVorbis() const;
    engine::Result<void> writeRegressions() const;

    engine::Result<void> copy(const std::filesystem::path& from, std::string_view target) const;
    engine::Result<void> put(std::string_view target, std::string_view name, std::string_view bytes) const;
    std::filesystem::path folder(std::string_view target) const;

    std::filesystem::path demo_;
    std::filesystem::path fixtures_;
    std::filesystem::path regressions_;
    std::filesystem::path out_;
};

}  // namespace quartet::fuzz
