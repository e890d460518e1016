#pragma once
// Ogg Vorbis clips, decoded with libvorbisfile from memory as they play: the clip keeps only the
// compressed bytes, and each playing voice decodes its own way through them.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Result.h"
#include "engine/storage/Files.h"

namespace quartet::engine {

/// Checks Ogg Vorbis data (its pages, headers and format) and makes a streamed clip of it; data that
/// is empty, truncated, damaged or not Vorbis is an error naming the clip and the problem.
Result<AudioClipPtr> loadOggVorbis(std::vector<unsigned char> bytes, std::string name);

/// The comments of data loadOggVorbis accepts (its first stream's), as name and value, the name
/// upper-cased ("TITLE", "ARTIST"), in the order they are written; none for data it refuses.
std::vector<std::pair<std::string, std::string>> oggVorbisComments(const std::vector<unsigned char>& bytes);

/// Reads an Ogg Vorbis file and loads it as above, named after the file; a file that cannot be read,
/// is not a regular file or is over maxBytes is an error naming it.
Result<AudioClipPtr> loadOggVorbisFile(const std::filesystem::path& path, std::uintmax_t maxBytes = DEFAULT_MAX_FILE_BYTES);

}  // namespace quartet::engine
