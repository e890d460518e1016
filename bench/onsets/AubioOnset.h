#pragma once
// Debian's aubioonset and aubiotrack (aubio-tools), run as programs of their own on a WAV file: the
// reference the onset and tempo detector is measured beside. aubio is GPL: it is only ever run,
// never linked.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quartet::bench {

class AubioOnset {
public:
    /// Every onset function aubioonset offers; "hfc" is its default.
    static const std::vector<std::string>& methods();
    /// True when aubioonset is installed.
    static bool installed();
    /// The onsets aubioonset finds in the file with a method and its default settings, in seconds;
    /// nothing when it fails.
    static std::optional<std::vector<double>> run(const std::filesystem::path& wave, const std::string& method);
    /// The tempo aubiotrack's beats keep in the file with its default settings (60 over the median
    /// time between beats); nothing when it fails or finds fewer than two beats.
    static std::optional<double> tempo(const std::filesystem::path& wave);
};

}  // namespace quartet::bench
