#include "backends/sdl/Renderer.h"

#include <algorithm>

#include "backends/sdl/AdCard.h"
#include "backends/sdl/NoticeBar.h"
#include "engine/services/Services.h"

namespace quartet::sdl {

namespace {
constexpr float BAR_SHADE = 0.55f;  // the bars beside the board: its background, darker
}  // namespace

// Members are built in the header's order, not this list's: the painter must exist before the
// cache, and both before the drawers that take references to them.
Renderer::Renderer(engine::Engine& engine, Window& window)
    : engine_(engine), window_(window), text_(engine.log()), painter_(window), cache_(painter_, engine.log()),
      world_(engine, painter_, cache_, text_), canvases_(painter_, cache_, text_), surfaceGeneration_(window.surfaceGeneration()) {
    engine_.setDrawHandler([this] { draw(); });
}

// The handler captures this, so it must be replaced before the members go.
Renderer::~Renderer() { engine_.setDrawHandler({}); }

void Renderer::draw() {
    // Interface boxes are laid out against the current engine's screen.
    engine::Engine::CurrentScope use(engine_);
    if (window_.surfaceGeneration() != surfaceGeneration_) {
        cache_.clear();
        surfaceGeneration_ = window_.surfaceGeneration();
    }
    cameras_.clear();
    for (const engine::Camera* c : engine_.cameras().all())
        if (c->isActiveAndEnabled() && !c->gameObject().isDestroyed()) cameras_.push_back(c);
    std::stable_sort(cameras_.begin(), cameras_.end(), [](auto* a, auto* b) { return a->depth < b->depth; });

    const engine::Color ground = cameras_.empty() ? engine::Color::BLACK : cameras_.front()->backgroundColor;
    painter_.beginFrame({ground.r * BAR_SHADE, ground.g * BAR_SHADE, ground.b * BAR_SHADE, 1});
    bool cleared = false;
    for (const engine::Camera* camera : cameras_) {
        world_.gather(*camera);
        // Clearing under a ground that hides the whole board would be a full pass for nothing.
        if (!cleared && !world_.groundCoversBoard()) painter_.clearBoard(ground);
        cleared = true;
        world_.draw();
        drawCanvases(camera);
    }
    if (!cleared) painter_.clearBoard(ground);
    drawCanvases(nullptr);
    NoticeBar::draw(engine_.notices(), engine_.screen(), canvases_);
    AdCard::draw(engine_.services().ads(), engine_.screen(), canvases_);
    cache_.endFrame();
    text_.endFrame();
}

// The drawn canvases of one camera, or the overlays when camera is null, in sorting order.
void Renderer::drawCanvases(const engine::Camera* camera) {
    canvasList_.clear();
    for (const engine::Canvas* c : engine_.canvases().all()) {
        if (!c->isDrawn()) continue;
        // A camera canvas whose camera is not in this frame's list matches neither case and is not
        // drawn.
        if (camera ? !c->isOverlay() && c->worldCamera.get() == camera : c->isOverlay()) canvasList_.push_back(c);
    }
    std::stable_sort(canvasList_.begin(), canvasList_.end(), [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
    for (const engine::Canvas* c : canvasList_) canvases_.draw(*c);
}

void Renderer::present() { painter_.present(); }

void Renderer::finish() { painter_.finish(); }

Bitmap Renderer::readBoard() const { return painter_.readBoard(); }

engine::Result<void> Renderer::saveScreenshot(const std::filesystem::path& path) const { return painter_.savePng(path); }

void Renderer::setBackgroundTop(std::function<std::optional<engine::Color>()> top) { world_.setBackgroundTop(std::move(top)); }

void Renderer::fontArrived(const std::string& path, bool arrived) {
    text_.fontArrived(path, arrived);
    // The texts set without it are painted again at their next draw.
    if (arrived) cache_.clear();
}

}  // namespace quartet::sdl
