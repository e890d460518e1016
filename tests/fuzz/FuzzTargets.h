#pragma once
// The fuzz targets' entry functions. Each feeds one input to one reader, the way libFuzzer calls
// it and the way the corpus replay test does; a reader that breaks a promise it makes (a document
// it wrote does not read back, a clip it loaded cannot be played) stops the program with the reason.
#include <cstdint>
#include <span>
#include <string_view>

namespace quartet::fuzz {

/// One input, as libFuzzer hands it over.
using Input = std::span<const std::uint8_t>;

/// A chart text through SongData::Parse, and what it accepts written and read again.
void fuzzChart(Input input);
/// A catalogue text through Jsondata and LEServerData, and each song's chart through SongData.
void fuzzCatalogue(Input input);
/// A remote settings document through the JSON reader, and what it accepts written and read again.
void fuzzServerData(Input input);
/// A configuration file read over the shipped defaults, then a log line with its secrets.
void fuzzConfiguration(Input input);
/// A picture through decodeImage.
void fuzzPicture(Input input);
/// An Ogg Vorbis file through the loader; a clip it accepts is decoded and sought.
void fuzzOggVorbis(Input input);

/// The input's bytes as text.
inline std::string_view asText(Input input) {
    return {reinterpret_cast<const char*>(input.data()), input.size()};
}

/// Stops the program: a reader broke one of its promises.
[[noreturn]] void broken(std::string_view target, std::string_view what);

}  // namespace quartet::fuzz
