#include <vector>

#include "engine/render/Texture.h"
#include "tests/fuzz/Checksums.h"
#include "tests/fuzz/FuzzTargets.h"

namespace quartet::fuzz {

// Icons come from the network in online mode: the checks before the decoder and the decoder itself
// are under test, so a PNG's chunk checksums are mended first.
void fuzzPicture(Input input) {
    std::vector<unsigned char> bytes(input.begin(), input.end());
    mendPngChecksums(bytes);
    const auto picture = engine::decodeImage(bytes, "fuzz");
    if (!picture) return;
    const engine::Texture& texture = **picture;
    if (texture.width() > engine::Texture::MAX_SIDE || texture.height() > engine::Texture::MAX_SIDE)
        broken("picture", "a picture larger than MAX_SIDE was accepted");
}

}  // namespace quartet::fuzz
