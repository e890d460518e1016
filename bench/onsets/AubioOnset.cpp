/*
 * Runs aubio's command-line tools on a wave file through the shell and turns the times they print
 * into a list of onsets or, from the gaps between beats, a tempo.
 */
#include "bench/onsets/AubioOnset.h"

#include <algorithm>
#include <sstream>

#include "tests/support/Shell.h"

namespace quartet::bench {

const std::vector<std::string>& AubioOnset::methods() {
    static const std::vector<std::string> all = {"hfc", "energy", "complex", "phase", "specdiff", "kl", "mkl", "specflux"};
    return all;
}

bool AubioOnset::installed() { return testing::runShell("command -v aubioonset >/dev/null").status == 0; }

namespace {

std::optional<std::vector<double>> timesPrinted(const std::string& command) {
    // Its warnings go nowhere, so only the times reach the output.
    const testing::ShellOutcome run = testing::runShell("{ " + command + " 2>/dev/null; }");
    // A failed command gives no value, while one that ran and printed nothing gives an empty list.
    if (run.status != 0) return std::nullopt;
    std::vector<double> times;
    std::istringstream lines(run.out);
    for (double t; lines >> t;) times.push_back(t);
    return times;
}

}  // namespace

std::optional<double> AubioOnset::tempo(const std::filesystem::path& wave) {
    const auto beats = timesPrinted("aubiotrack -i '" + wave.string() + "'");
    if (!beats || beats->size() < 2) return std::nullopt;
    std::vector<double> gaps;
    for (std::size_t i = 1; i < beats->size(); ++i) gaps.push_back((*beats)[i] - (*beats)[i - 1]);
    // The median gap keeps one missed beat from shifting the tempo: gaps of 0.5, 0.5, 1.0 and 0.5
    // s give 0.5 at index 2, so 120 beats per minute. An even count takes the upper middle gap.
    std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2), gaps.end());
    return 60 / gaps[gaps.size() / 2];
}

std::optional<std::vector<double>> AubioOnset::run(const std::filesystem::path& wave, const std::string& method) {
    return timesPrinted("aubioonset -i '" + wave.string() + "' -O " + method);
}

}  // namespace quartet::bench
