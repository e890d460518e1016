#include "engine/render/Texture.h"
#include "tests/fuzz/FuzzTargets.h"

namespace quartet::fuzz {

// Icons come from the network in online mode; the decoder's own checks are what is under test.
void fuzzPicture(Input input) {
    const auto picture = engine::decodeImage(input, "fuzz");
    if (!picture) return;
    const engine::Texture& texture = **picture;
    if (texture.width() > engine::Texture::MAX_SIDE || texture.height() > engine::Texture::MAX_SIDE)
        broken("picture", "a picture larger than MAX_SIDE was accepted");
}

}  // namespace quartet::fuzz
