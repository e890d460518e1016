#pragma once
// Checksums made right again after the fuzzer's mutations: Ogg pages and PNG chunks carry CRCs
// that the decoders check first, so almost every mutated input would end there. The picture and
// Ogg Vorbis targets mend them to reach the parsers and decoders behind the checks.
#include <vector>

namespace quartet::fuzz {

/// Rewrites the CRC of every whole Ogg page; bytes after the last whole page stay as they are.
void mendOggChecksums(std::vector<unsigned char>& bytes);
/// Rewrites the CRC of every whole PNG chunk after the signature; a cut chunk stays as it is.
void mendPngChecksums(std::vector<unsigned char>& bytes);

}  // namespace quartet::fuzz
