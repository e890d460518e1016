// Every picture the game's scenes name, as the desktop's art knows it: a name the art does not know
// would be drawn as a plain box.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "backends/sdl/SpriteArt.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/board/PointUpdate.h"
#include "game/menu/GFWUIManager.h"
#include "game/scenes/Pictures.h"
#include "support/GameWorld.h"

using namespace quartet;
using engine::GameObject;
using quartet::testing::GameLaunch;
using quartet::testing::song;
using quartet::testing::testChart;
using scenes::Pictures;

namespace {

// A picture drawn by code, by its name, and the object that names it.
struct Named {
    std::string picture;
    std::string where;
};

std::string pathOf(const GameObject& o) {
    std::string path = o.name();
    for (const engine::Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

void add(std::vector<Named>& found, const std::shared_ptr<const engine::Sprite>& sprite, const std::string& where) {
    if (sprite && !sprite->texture && !sprite->source) found.push_back({sprite->name, where});
}

// The pictures of renderers and images, and those the game's components keep to show later.
void addHeld(std::vector<Named>& found, const GameObject& o, const engine::Component& c) {
    const std::string where = pathOf(o);
    if (const auto* r = dynamic_cast<const engine::SpriteRenderer*>(&c)) add(found, r->sprite, where);
    if (const auto* i = dynamic_cast<const engine::Image*>(&c)) add(found, i->sprite, where);
    if (const auto* p = dynamic_cast<const PointUpdate*>(&c))
        for (const auto& s : p->hitSprites) add(found, s, where + " judgements");
    if (const auto* ui = dynamic_cast<const GFWUIManager*>(&c))
        for (const auto& s :
             {ui->favouriteUnfilled, ui->favouriteFilled, ui->diffEasy, ui->diffMedium, ui->diffHard, ui->unlockedPlayImage})
            add(found, s, where + " row pictures");
}

std::vector<Named> picturesNamed(const engine::Engine& engine) {
    std::vector<Named> found;
    engine.forEachObject([&](const GameObject& o) {
        for (const auto& c : o.components()) addHeld(found, o, *c);
    });
    return found;
}

struct ScenePictures : quartet::testing::GameWorld {
    ScenePictures() {
        Jsondata doc;
        doc.data = {song("a", "Free", testChart("Free", 1, 0, "Easy", 4)), song("b", "Dear", testChart("Dear", 1, 500, "Hard", 4))};
        doc.variable.SongsOrder = "a,b";
        catalogue = doc.Write();
    }
};

}  // namespace

TEST_F(ScenePictures, EveryPictureTheMenuTheBoardAndTheResultNameIsOneTheArtDraws) {
    GameLaunch& game = start();
    game.waitForHome();
    std::vector<Named> named = picturesNamed(game.engine);
    game.play(0);
    game.driver.run(30);
    const std::vector<Named> onBoard = picturesNamed(game.engine);
    named.insert(named.end(), onBoard.begin(), onBoard.end());

    std::set<std::string> seen;
    for (const Named& n : named) {
        EXPECT_TRUE(sdl::SpriteArt::knows(n.picture)) << "\"" << n.picture << "\" on " << n.where;
        seen.insert(n.picture);
    }
    // The walk reaches the places pictures hide in: rows, prototypes, hidden panels, components' fields.
    for (const char* picture : {Pictures::ROW, Pictures::TILE_LONG_CAP, Pictures::STAR_BADGES[2], Pictures::BADGE_NEW,
                                Pictures::JUDGEMENT_PERFECT, Pictures::HEART_FILLED, Pictures::BADGE_EASY, Pictures::BACKGROUND_PLAIN})
        EXPECT_TRUE(seen.count(picture)) << picture << " was not found";
}
