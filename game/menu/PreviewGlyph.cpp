/*
 * Compares the row's song with the one the UI manager previews, at each update, and swaps the
 * button's picture to match.
 */
#include "game/menu/PreviewGlyph.h"

#include "engine/audio/AudioSource.h"
#include "game/menu/GFWUIManager.h"

namespace quartet {

bool PreviewGlyph::isPlaying() const {
    const GFWUIManager* ui = GFWUIManager::instance;
    // Without the test for songIndex >= 0, a row holding -1 would match a previewIndex of -1.
    return ui && songIndex >= 0 && ui->previewIndex == songIndex && ui->songAudioSource && ui->songAudioSource->isPlaying();
}

void PreviewGlyph::awake() { image_ = getComponent<engine::Image>(); }

void PreviewGlyph::update() {
    engine::Image* image = image_.get();
    if (!image) return;
    const auto& wanted = isPlaying() ? playing : idle;
    if (image->sprite != wanted) image->sprite = wanted;
}

}  // namespace quartet
