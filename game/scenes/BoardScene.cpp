#include "game/scenes/BoardScene.h"

#include <iterator>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/LaneKeys.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "game/board/AutoCanvasScaler.h"
#include "game/board/BoardKeys.h"
#include "game/board/FpsCounter.h"
#include "game/board/GameButton.h"
#include "game/board/GameControl.h"
#include "game/board/Gems.h"
#include "game/board/Home.h"
#include "game/board/LevelManager.h"
#include "game/board/MatchCameraToFit.h"
#include "game/board/MissView.h"
#include "game/board/Missed.h"
#include "game/board/ObjectPool.h"
#include "game/board/PlayFeedback.h"
#include "game/board/PointUpdate.h"
#include "game/board/RunStats.h"
#include "game/board/SelfDestroy.h"
#include "game/board/SingleTileGenerator.h"
#include "game/board/TapTiming.h"
#include "game/common/GFW_Variables.h"
#include "game/layouts/Palette.h"
#include "game/layouts/TileLayout.h"
#include "game/menu/PlayerSettings.h"
#include "game/menu/VibrationManager.h"
#include "game/scenes/BoardThemes.h"
#include "game/scenes/Pictures.h"
#include "game/scenes/SceneParts.h"
#include "game/theme/BackgroundThemeChangeable.h"
#include "game/theme/ParticleSystemThemeChanger.h"
#include "game/theme/SpriteThemeChangable.h"
#include "game/theme/ThemeManager.h"

namespace quartet {

using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using scenes::at;
using scenes::bind;
using scenes::filling;
using scenes::object;
using scenes::Pictures;
using namespace scenes::palette;

namespace {

// ---- scene-set values ----
const Color BACKGROUND{0.05f, 0.06f, 0.11f, 1};
const Color LANE_LINE{1, 1, 1, 0.08f};
const Color SHORT_TILE{0.09f, 0.1f, 0.16f, 1};
const Color LONG_TILE{0.12f, 0.2f, 0.42f, 1};
const Color LONG_TRACK{0.3f, 0.6f, 1, 0.55f};
const Color HOLD_MARKER{1, 1, 1, 1};
const Color START_TILE{0.2f, 0.75f, 1, 1};
const Color TILE_INK{0.03f, 0.07f, 0.16f, 1};  // words on the light start colour: white there would fall below 3:1
const Color HIT_SPLASH{1, 1, 1, 1};
const Color MISS_SPLASH{1, 1, 1, 0.7f};
const Color HIT_LINE{1, 1, 1, 0.9f};
const Color MISSED_TILE{1, 0.18f, 0.22f, 1};

constexpr float GEM_SIZE = 0.6f;
constexpr float MARKER_SIZE = 0.9f;
const Vec3 MARKER_LOCAL{2.32f, 4.14f, 0};
const Vec2 CANVAS_REFERENCE{1080, 1920};
const std::vector<float> STANDALONE_CUES{8, 16, 24, 32};
constexpr float HIT_LINE_GLOW = 0.5f;  // the height of the line's glow, in world units
const Vec2 KEY_LETTER_BELOW{0, -75};   // canvas units from the hit line to its key letter's centre
const Vec2 KEY_LETTER_BOX{200, 90};
constexpr int KEY_LETTER_SIZE = 56;
// The feedback beyond the judgement's picture: the combo under the score, the timing word under
// the picture, the hit-error bar under the key letters.
const Vec2 COMBO_AT{0, 560};
constexpr int COMBO_SIZE = 84;
const Vec2 TIMING_PLATE_BELOW{0, -43};  // from the bottom of the judgement's picture
const Vec2 TIMING_PLATE_SIZE{240, 84};
const Color TIMING_PLATE{0, 0, 0, 0.5f};  // keeps the word legible over any tile and theme
constexpr int TIMING_WORD_SIZE = 56;
const Vec2 ERROR_BAR_BELOW{0, -150};  // canvas units from the hit line to the bar's centre
const Vec2 ERROR_BAR_SIZE{640, 12};
const Vec2 ERROR_MARK_SIZE{8, 52};
constexpr float ERROR_ZONE_ALPHA = 0.55f;
constexpr int ERROR_MARKS = 12;  // the taps the bar remembers

// Higher numbers draw over lower ones, so a gem or hold marker covers the hit line, while the line
// covers the tiles and their tracks.
constexpr int ORDER_BACKGROUND = -10;
constexpr int ORDER_LANES = -5;
constexpr int ORDER_TILES = 0;
constexpr int ORDER_TRACK = 1;
constexpr int ORDER_HIT_LINE = 2;  // over the tiles, so a tile crossing the line still shows it
constexpr int ORDER_GEM = 3;
constexpr int ORDER_MARKER = 4;

// The scroll speed stretches the view upright about the hit line, which stays where it shows: the
// tiles stand farther apart on the screen and show later, while every position the board reads, and
// so the judgement, the miss line and the song's timing, stays as it is. Round things and the
// backgrounds are drawn squat by as much, so they look the same at any speed.
struct View {
    float stretch = 1;  // the scroll speed as a fraction

    /// Where a point of the camera holder must stand to show where y shows unstretched.
    float shownAt(float y) const { return BoardScene::HIT_LINE_Y + (y - BoardScene::HIT_LINE_Y) / stretch; }
    /// A height that shows as tall as h does unstretched.
    float squat(float h) const { return h / stretch; }
};

View boardView() { return {static_cast<float>(PlayerSettings::scrollSpeed()) / 100}; }

// The objects and components the builder wires together.
struct Board {
    View view;
    // Set by addCamera. Children of the holder keep their place in the camera's view wherever the
    // holder moves.
    Transform* holder = nullptr;
    engine::Camera* camera = nullptr;
    engine::Transform* canvas = nullptr;
    // This and the next four are prototypes, filled by makePrototypes and handed on by
    // addBoardLogic.
    GameObject* singleTile = nullptr;
    GameObject* multiTile = nullptr;
    GameObject* multiTrack = nullptr;
    GameObject* multiEnd = nullptr;
    GameObject* gem = nullptr;
    SingleTileGenerator* generator = nullptr;
    Home* home = nullptr;
    PointUpdate* points = nullptr;
    Missed* missed = nullptr;
    GameControl* control = nullptr;
    GameButton* buttons = nullptr;
    Gems* gems = nullptr;
    // addHud reads this by star index, so it needs at least as many entries as PointUpdate has
    // thresholds.
    std::vector<engine::ParticleSystem*> starFx;
};

engine::BoxCollider2D& collider(GameObject& o, Vec2 size, Vec2 offset, bool trigger = false) {
    auto& c = o.addComponent<engine::BoxCollider2D>();
    c.setSize(size);
    c.setOffset(offset);
    c.isTrigger = trigger;
    return c;
}

// One look shared by the hit, burst and miss effects, which differ only in colour.
scenes::EffectLook splash(Color color) { return {color, 0.18f, 3.5f, 0.45f, 14}; }

constexpr float THEME_FADE_SPEED = 1.5f;

// The object's sprite fades to the theme's colour of that name at each theme change.
GameObject& followTheme(GameObject& o, const char* key) {
    // The object is returned so that making it, theming it and storing it can nest in one
    // expression.
    auto& follower = o.addComponent<SpriteThemeChangable>();
    follower.colorkey = key;
    follower.lerpSpeed = THEME_FADE_SPEED;
    return o;
}

engine::ParticleSystem& followTheme(engine::ParticleSystem& effect, const char* key) {
    // The follower goes on the effect's own object, and the effect is returned for the same kind
    // of nesting as with sprites.
    auto& follower = effect.gameObject().addComponent<ParticleSystemThemeChanger>();
    follower.colorkey = key;
    follower.lerpSpeed = THEME_FADE_SPEED;
    return effect;
}

// ---- world ----

void addVariables() {
    auto& variables = object("GFW_Variables").addComponent<GFW_Variables>();
    variables.IS_PRODUCTION = true;
    variables.DEBUG_MODE = false;
    variables.PRINT_DEBUG_LOG = true;
}

void addCamera(Board& b) {
    GameObject& holder = object("Camera Holder");
    b.holder = &holder.transform();
    GameObject& cam = object("Main Camera", b.holder);
    cam.setTag("MainCamera");
    cam.transform().setLocalPosition({0, b.view.shownAt(BoardScene::CAMERA_OFFSET_Y), BoardScene::CAMERA_DISTANCE});
    b.camera = &cam.addComponent<engine::Camera>();
    b.camera->backgroundColor = BACKGROUND;
    b.camera->verticalScale = b.view.stretch;
    auto& background = cam.addComponent<BackgroundThemeChangeable>();
    background.colorkey = BoardColor::CAMERA_BACKGROUND;
    background.lerpSpeed = THEME_FADE_SPEED;
    auto& fit = cam.addComponent<MatchCameraToFit>();
    fit.orthoSize = BoardScene::VIEW_HALF_HEIGHT;
    fit.Height = BoardScene::VIEW_HALF_HEIGHT;
    fit.Width = BoardScene::VIEW_HALF_WIDTH;
    MissView& missView = cam.addComponent<MissView>();
    missView.flashColor = MISSED_TILE;
    missView.margin = b.view.squat(missView.margin);

    GameObject& line = object("Miss Line", b.holder);
    line.transform().setLocalPosition({0, BoardScene::MISS_LINE_Y - BoardScene::MISS_TRIGGER_HEIGHT / 2, 0});
    collider(line, {4 * BoardScene::LANE_WIDTH + 1, BoardScene::MISS_TRIGGER_HEIGHT}, {}, true);
    b.missed = &line.addComponent<Missed>();
}

// Two visual sets: lane lines over a gradient, and a plain board.
void addVisualSets(Board& b) {
    const float height = b.view.squat(2 * BoardScene::VIEW_HALF_HEIGHT);
    const float middle = b.view.shownAt(BoardScene::CAMERA_OFFSET_Y);
    const Vec3 centre{0, middle, 5};
    LevelManagerData lines, plain;
    GameObject& gradient = scenes::spriteObject(
        "Background Gradient", b.holder, scenes::sprite(Pictures::BACKGROUND_GRADIENT, {2 * BoardScene::VIEW_HALF_WIDTH + 1, height}),
        BACKGROUND, ORDER_BACKGROUND, centre);
    followTheme(gradient, BoardColor::BACKGROUND_BOTTOM);
    lines.levelObjects.emplace_back(gradient);
    lines.background = engine::ObjectRef(gradient);
    for (int i = 1; i < 4; ++i) {
        const float x = BoardScene::LANE_X[0] + BoardScene::LANE_WIDTH * static_cast<float>(i);
        lines.levelObjects.emplace_back(
            followTheme(scenes::spriteObject("Lane Line " + std::to_string(i), b.holder,
                                             scenes::sprite(Pictures::LANE_LINE, {0.02f, height}), LANE_LINE, ORDER_LANES, {x, middle, 4}),
                        BoardColor::LANE_LINE));
    }
    GameObject& flat = scenes::spriteObject("Plain Background", b.holder,
                                            scenes::sprite(Pictures::BACKGROUND_PLAIN, {2 * BoardScene::VIEW_HALF_WIDTH + 1, height}),
                                            BACKGROUND, ORDER_BACKGROUND, centre);
    followTheme(flat, BoardColor::CAMERA_BACKGROUND);
    plain.levelObjects.emplace_back(flat);
    plain.background = engine::ObjectRef(flat);
    auto& levels = object("Level Manager").addComponent<LevelManager>();
    levels.levelManagerDataList = {lines, plain};
    levels.currIndex = 0;
}

// ---- the hit line: where a press as a note sounds is Perfect ----

void addHitLine(Board& b) {
    const float width = 4 * BoardScene::LANE_WIDTH;
    followTheme(scenes::spriteObject("Hit Line", b.holder, scenes::sprite(Pictures::HIT_LINE, {width, b.view.squat(HIT_LINE_GLOW)}),
                                     HIT_LINE, ORDER_HIT_LINE, {BoardScene::LANE_X[0] + width / 2, BoardScene::HIT_LINE_Y, 3}),
                BoardColor::EFFECT);
}

// Where a point of the camera holder shows, as a fraction of the 9:16 board the desktop keeps.
Vec2 onBoard(Vec2 inHolder) {
    // The point the camera looks at maps to 0.5, 0.5. With a half width of 3, an x of -1.5 gives
    // 0.5 - 1.5 / 6 = 0.25. Only y needs a correction, as the camera is shifted inside the holder
    // in height but not sideways.
    return {0.5f + inHolder.x / (2 * BoardScene::VIEW_HALF_WIDTH),
            0.5f + (inHolder.y - BoardScene::CAMERA_OFFSET_Y) / (2 * BoardScene::VIEW_HALF_HEIGHT)};
}

// The lane keys as the input binds them; none on a phone, nor in a browser without a keyboard.
std::string laneKeys() {
    Engine& e = engine::engine();
    const engine::Application& app = e.application();
    if (app.platform() == engine::Platform::Android || (app.platform() == engine::Platform::Browser && !app.hasKeyboard())) return {};
    return e.input().laneKeys().keys();
}

// Callers may index LANE_X by key position once this holds. It is false for no keys and for more
// or fewer keys than lanes.
bool oneKeyPerLane(const std::string& keys) { return keys.size() == std::size(BoardScene::LANE_X); }

// The letter of each lane's key under the hit line, when a keyboard plays the lanes.
void addKeyLetters(Transform& canvas, const std::string& keys) {
    if (!oneKeyPerLane(keys)) return;
    for (std::size_t lane = 0; lane < keys.size(); ++lane) {
        const std::string letter = engine::LaneKeys::name(keys[lane]);
        const Vec2 anchor = onBoard({BoardScene::LANE_X[lane] + BoardScene::LANE_WIDTH / 2, BoardScene::HIT_LINE_Y});
        engine::Text& text =
            scenes::text("Key " + letter, canvas, at(anchor, KEY_LETTER_BELOW, KEY_LETTER_BOX), letter, KEY_LETTER_SIZE, DIM_TEXT);
        text.raycastTarget = false;  // a letter never stands between a finger and the board
    }
}

// The start prompt names the keys when a keyboard plays the lanes.
std::string startPrompt(const std::string& keys) {
    const std::string tap = "Tap the tile to start";
    if (!oneKeyPerLane(keys)) return tap;
    std::string spaced;
    for (char key : keys) spaced += (spaced.empty() ? "" : " ") + engine::LaneKeys::name(key);
    return tap + "\nthen play with the keys " + spaced;
}

// ---- prototypes: the children the board reads sit where TileLayout says ----

constexpr Vec2 TILE{BoardScene::LANE_WIDTH, BoardScene::TILE_HEIGHT};

void makeShortTile(engine::Scene& scene, Board& b) {
    const Vec2 tile = TILE;
    const Vec2 tileCentre = tile * 0.5f;
    b.singleTile = &scene.makePrototype("Single Tile", [=](GameObject& root) {
        root.setTag("Tile Single");
        auto& renderer = root.addComponent<engine::SpriteRenderer>();
        renderer.sprite = scenes::sprite(Pictures::TILE_SHORT, tile, {0, 0});
        renderer.color = SHORT_TILE;
        renderer.sortingOrder = ORDER_TILES;
        followTheme(root, BoardColor::SHORT_TILE);
        collider(root, tile, tileCentre);
        followTheme(scenes::effect(TileLayout::SHORT_HIT_SPLASH.name, &root.transform(), splash(HIT_SPLASH)), BoardColor::EFFECT);
        followTheme(scenes::effect(TileLayout::SHORT_BURST.name, &root.transform(), splash(LONG_TRACK), {tileCentre.x, tileCentre.y, 0}),
                    BoardColor::EFFECT);
    });
}

// The head of a long tile, which is judged; its track and end follow it.
void makeLongHead(engine::Scene& scene, Board& b) {
    const Vec2 tile = TILE;
    const Vec2 tileCentre = tile * 0.5f;
    // The head is drawn at a scale of 0.29, so its own units are 1/0.29 of the world's.
    const float inverse = 1.0f / BoardScene::LONG_HEAD_SCALE;
    const View view = b.view;
    b.multiTile = &scene.makePrototype("Long Tile Head", [=](GameObject& root) {
        root.transform().setLocalScale({BoardScene::LONG_HEAD_SCALE, BoardScene::LONG_HEAD_SCALE, 1});
        auto& renderer = root.addComponent<engine::SpriteRenderer>();
        renderer.sprite = scenes::sprite(Pictures::TILE_LONG_HEAD, tile * inverse, {0, 0});
        renderer.color = LONG_TILE;
        renderer.sortingOrder = ORDER_TILES;
        followTheme(root, BoardColor::LONG_TILE);
        collider(root, tile * inverse, tileCentre * inverse);
        followTheme(scenes::spriteObject("Glow", &root.transform(), scenes::sprite(Pictures::TILE_LONG_GLOW, tile * inverse, {0, 0}),
                                         LONG_TRACK, ORDER_TRACK),
                    BoardColor::LONG_TILE_TRACK);
        followTheme(scenes::spriteObject(TileLayout::HEAD_HOLD_FILL.name, &root.transform(),
                                         scenes::sprite(Pictures::TILE_LONG_FILL, tile * inverse, {0, 0}), LONG_TRACK, ORDER_TRACK),
                    BoardColor::LONG_TILE_TRACK);
        scenes::spriteObject(TileLayout::HEAD_HOLD_MARKER.name, &root.transform(),
                             scenes::sprite(Pictures::HOLD_MARKER, {MARKER_SIZE * inverse, view.squat(MARKER_SIZE * inverse)}), HOLD_MARKER,
                             ORDER_MARKER, MARKER_LOCAL);
    });
}

// The track stretched behind a long tile's head, and its end.
void makeLongTrack(engine::Scene& scene, Board& b) {
    const Vec2 tile = TILE;
    const Vec2 tileCentre = tile * 0.5f;
    b.multiTrack = &scene.makePrototype("Long Tile Track", [=](GameObject& root) {
        auto& renderer = root.addComponent<engine::SpriteRenderer>();
        renderer.sprite = scenes::sprite(Pictures::TILE_LONG_TRACK, tile, {0, 0});
        renderer.color = LONG_TILE;
        renderer.sortingOrder = ORDER_TILES;
        followTheme(root, BoardColor::LONG_TILE);
    });
    b.multiEnd = &scene.makePrototype("Long Tile End", [=](GameObject& root) {
        auto& renderer = root.addComponent<engine::SpriteRenderer>();
        renderer.sprite = scenes::sprite(Pictures::TILE_LONG_END, tile, {0, 0});
        renderer.color = LONG_TILE;
        renderer.sortingOrder = ORDER_TILES;
        followTheme(root, BoardColor::LONG_TILE);
        scenes::spriteObject("Cap", &root.transform(), scenes::sprite(Pictures::TILE_LONG_CAP, {tile.x, 0.3f}, {0, 1}), LONG_TRACK,
                             ORDER_TRACK, {0, tile.y, 0});
        scenes::effect(TileLayout::END_HOLD_COMPLETE.name, &root.transform(), {GOLD, 0.22f, 4, 0.6f, 24}, {tileCentre.x, tile.y, 0});
    });
}

void makeGem(engine::Scene& scene, Board& b) {
    const View view = b.view;
    b.gem = &scene.makePrototype("Gem", [=](GameObject& root) {
        root.setTag("gem");
        auto& renderer = root.addComponent<engine::SpriteRenderer>();
        const Vec2 size{GEM_SIZE, view.squat(GEM_SIZE)};
        renderer.sprite = scenes::sprite(Pictures::GEM, size);
        renderer.color = GEM;
        renderer.sortingOrder = ORDER_GEM;
        collider(root, size, {});
    });
}

void makePrototypes(engine::Scene& scene, Board& b) {
    makeShortTile(scene, b);
    makeLongHead(scene, b);
    makeLongTrack(scene, b);
    makeGem(scene, b);
}

// ---- board components ----

void addBoardServices() {
    object("Theme Manager").addComponent<ThemeManager>().themeList = boardThemes();
    // The menu's haptics serve the board as well; only a standalone board brings its own.
    if (!VibrationManager::instance) object("Vibration").addComponent<VibrationManager>();
    object("Object Pool").addComponent<ObjectPool>();
}

// The generator as a standalone board runs it; a run from the menu replaces its song.
void addGenerator(Board& b) {
    GameObject& generatorObject = object("Tile Generator");
    b.generator = &generatorObject.addComponent<SingleTileGenerator>();
    SingleTileGenerator& g = *b.generator;
    g.singleTile = engine::ObjectRef(b.singleTile);
    g.multiTile = engine::ObjectRef(b.multiTile);
    g.multiTrack = engine::ObjectRef(b.multiTrack);
    g.multiEnd = engine::ObjectRef(b.multiEnd);
    g.XPosition.assign(std::begin(BoardScene::LANE_X), std::end(BoardScene::LANE_X));
    g.cameraHolder = engine::ObjectRef(b.holder->gameObject());
    g.missPart = followTheme(scenes::effect("Miss Effect", nullptr, splash(MISS_SPLASH)), BoardColor::EFFECT);
    g.laneFX = followTheme(scenes::effect("Lane Flash", b.holder, {LONG_TRACK, 0.5f, 1.5f, 0.35f, 10}, {0, b.view.shownAt(0), 0}),
                           BoardColor::EFFECT);
    g.moveSpeed = g.ogMoveSpeed = BoardScene::STANDALONE_SPEED;
    g.songData.speed = BoardScene::STANDALONE_SPEED;
    for (float cue : STANDALONE_CUES) g.songData.colorChange.push_back({cue});
    g.gemsToEarn = 0;
    g.maxTile = BoardScene::STANDALONE_TILES;
}

void addGems(Board& b) {
    auto& gems = object("Gems").addComponent<Gems>();
    gems.gem = engine::ObjectRef(b.gem);
    b.gems = &gems;
}

void addHome(Board& b) {
    GameObject& homeObject = object("Home");
    b.home = &homeObject.addComponent<Home>();
    b.home->audioSource = homeObject.addComponent<engine::AudioSource>();
    b.home->audioSource->bus = engine::AudioBus::Music;
    b.home->onRunStarted.add(b.gems, static_cast<void (Gems::*)()>(&Gems::Create));
}

// The tile a run starts on, and the effects beside it.
void addStartTile(Board& b) {
    GameObject& start = scenes::spriteObject(
        "Start Tile", nullptr, scenes::sprite(Pictures::TILE_START, {BoardScene::LANE_WIDTH, BoardScene::TILE_HEIGHT}, {0, 0}), START_TILE,
        ORDER_TILES, {BoardScene::LANE_X[0], BoardScene::START_TILE_Y, 0});
    start.setTag("Start Tile");
    collider(start, {BoardScene::LANE_WIDTH, BoardScene::TILE_HEIGHT}, Vec2{BoardScene::LANE_WIDTH, BoardScene::TILE_HEIGHT} * 0.5f);
    b.home->startTile = engine::ObjectRef(start);
    const float effectsY = b.view.shownAt(-1);
    b.home->hearts = scenes::effect("Hearts", b.holder, {{1, 0.4f, 0.6f, 0.8f}, 0.25f, 1.2f, 2.5f, 0, 3, true}, {-2.2f, effectsY, 1});
    b.home->flowers = scenes::effect("Flowers", b.holder, {{1, 0.9f, 0.4f, 0.8f}, 0.2f, 1.2f, 2.5f, 0, 3, true}, {2.2f, effectsY, 1});
}

void addStarEffects(Board& b) {
    for (int i = 0; i < 3; ++i) {
        engine::ParticleSystem& fx = scenes::effect("Star Effect " + std::to_string(i + 1), b.holder, {GOLD, 0.25f, 3, 0.8f, 20});
        fx.gameObject().addComponent<SelfDestroy>();
        b.starFx.push_back(&fx);
    }
}

void addBoardLogic(Board& b) {
    addBoardServices();
    addGenerator(b);
    addGems(b);
    addHome(b);
    addStartTile(b);
    addStarEffects(b);
}

// ---- interface ----

engine::Transform& addCanvas(Board& b) {
    GameObject& canvas = object("Board Canvas");
    canvas.addComponent<engine::RectTransform>();
    canvas.addComponent<engine::Canvas>().renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
    // The reference of 1080 by 1920 is 9:16, the same shape that onBoard works in.
    canvas.addComponent<engine::CanvasScaler>().referenceResolution = CANVAS_REFERENCE;
    canvas.addComponent<AutoCanvasScaler>();
    object("Event System").addComponent<engine::EventSystem>();
    b.canvas = &canvas.transform();
    return canvas.transform();
}

// A full-screen panel on a plain scrim: square to the screen's corners, dimming all of it.
GameObject& panel(const std::string& name, Transform& canvas) {
    GameObject& p = scenes::image(name, canvas, filling(), scenes::sprite(Pictures::SCRIM, {1, 1}), SCRIM).gameObject();
    // Starts hidden, so whoever adds a panel must hand a reference to the component that is to
    // show it.
    p.setActive(false);
    return p;
}

// The run's progress, with a star at each share of the score that earns one.
void addProgressBar(Board& b, Transform& canvas) {
    PointUpdate& points = *b.points;
    GameObject& frame =
        scenes::image("Progress Frame", canvas, at({0.5f, 1}, {0, -60}, {900, 24}), scenes::sprite(Pictures::BAR_FRAME, {1, 1}), FAINT)
            .gameObject();
    frame.setActive(false);
    b.home->emptyProgress = engine::ObjectRef(frame);
    engine::Image& fill = scenes::image("Progress Fill", frame.transform(), filling(), scenes::sprite(Pictures::BAR_FILL, {1, 1}), GOLD);
    fill.type = engine::Image::Type::Filled;
    fill.setFillAmount(0);
    points.pointSlider = engine::ObjectRef(frame);
    for (std::size_t i = 0; i < points.pointCheck.size(); ++i) {
        const float share = points.pointCheck[i];
        engine::Image& icon =
            scenes::image("Star " + std::to_string(i + 1), frame.transform(), at({share, 0.5f}, {share >= 1 ? -30.0f : 0.0f, 0}, {64, 64}),
                          scenes::sprite(Pictures::STAR, {1, 1}), GOLD);
        icon.gameObject().setActive(false);
        points.star.emplace_back(icon.gameObject());
        points.starFx.emplace_back(b.starFx[i]);
    }
}

// The word a tap's judgement shows, as a picture.
void addJudgement(PointUpdate& points, Transform& canvas) {
    engine::Image& judgement = scenes::image("Judgement", canvas, at({0.5f, 0.5f}, {0, 380}, {520, 150}), nullptr, TEXT);
    judgement.raycastTarget = false;
    judgement.gameObject().setActive(false);
    points.hitType = engine::ObjectRef(judgement.gameObject());
    points.hitSprites = {scenes::sprite(Pictures::JUDGEMENT_GOOD, {1, 1}), scenes::sprite(Pictures::JUDGEMENT_GREAT, {1, 1}),
                         scenes::sprite(Pictures::JUDGEMENT_PERFECT, {1, 1})};
}

// The lane keys, the start prompt and the practice label.
void addPrompts(Board& b, Transform& canvas) {
    const std::string keys = laneKeys();
    addKeyLetters(canvas, keys);
    b.home->startText = scenes::text("Start Prompt", canvas, at({0.5f, 0.5f}, {0, 120}, {1000, 200}), startPrompt(keys), 56, TEXT);
    // Under the progress bar, clear of the score; shown on a practice run only.
    engine::Text& practice = scenes::text("Practice Label", canvas, at({0.5f, 1}, {0, -110}, {600, 56}), "Practice", 40, GOLD);
    practice.raycastTarget = false;
    practice.gameObject().setActive(false);
    b.home->practiceLabel = engine::ComponentRef<engine::Text>(practice);
}

void addHud(Board& b, Transform& canvas) {
    PointUpdate& points = object("Point Update").addComponent<PointUpdate>();
    b.points = &points;
    points.score = scenes::text("Score", canvas, at({0.5f, 1}, {0, -220}, {900, 300}), "0", 240, TEXT);
    addProgressBar(b, canvas);
    addJudgement(points, canvas);
    addPrompts(b, canvas);
}

// A zone of the error bar between two distances above a tile's origin, in its judgement's colour.
void errorZone(const std::string& name, Transform& bar, float from, float to, Color color) {
    scenes::Place place{{from / BoardScene::TILE_HEIGHT, 0}, {to / BoardScene::TILE_HEIGHT, 1}, {}, {0, 0}};
    color.a = ERROR_ZONE_ALPHA;
    scenes::image(name, bar, place, scenes::sprite(Pictures::SCRIM, {1, 1}), color).raycastTarget = false;
}

void addCombo(PlayFeedback& feedback, Transform& canvas) {
    engine::Text& combo = scenes::text("Combo", canvas, at({0.5f, 0.5f}, COMBO_AT, {600, 110}), "", COMBO_SIZE, TEXT);
    combo.bold = true;
    combo.raycastTarget = false;
    scenes::text("Combo Label", combo.transform(), at({0.5f, 0}, {0, -14}, {400, 44}), "COMBO", 32, DIM_TEXT).raycastTarget = false;
    feedback.comboText = engine::ComponentRef<engine::Text>(combo);
}

// Early or late, under the judgement.
void addTimingWord(Board& b, PlayFeedback& feedback) {
    // On the judgement's picture, so the word comes and goes with it however the picture's pops overlap.
    engine::Image& plate =
        scenes::image("Timing Plate", b.points->hitType->transform(), at({0.5f, 0}, TIMING_PLATE_BELOW, TIMING_PLATE_SIZE),
                      scenes::sprite(Pictures::PILL, {1, 1}), TIMING_PLATE);
    plate.raycastTarget = false;
    feedback.timingPlate = engine::ObjectRef(plate.gameObject());
    engine::Text& word = scenes::text("Timing Word", plate.transform(), filling(), "", TIMING_WORD_SIZE, TEXT);
    word.bold = true;
    word.raycastTarget = false;
    feedback.timingWord = engine::ComponentRef<engine::Text>(word);
}

// Where each recent tap landed on its tile, over the judgement's bands, under the key line.
void addErrorBar(PlayFeedback& feedback, Transform& canvas) {
    const Vec2 line = onBoard({BoardScene::LANE_X[0] + 2 * BoardScene::LANE_WIDTH, BoardScene::HIT_LINE_Y});
    GameObject& bar = scenes::element("Error Bar", canvas, at(line, ERROR_BAR_BELOW, ERROR_BAR_SIZE));
    errorZone("Early Zone", bar.transform(), 0, TapTiming::GREAT_BAND, JUDGED_GREAT);
    errorZone("On Time Zone", bar.transform(), TapTiming::GREAT_BAND, TapTiming::PERFECT_BAND, JUDGED_PERFECT);
    errorZone("Late Zone", bar.transform(), TapTiming::PERFECT_BAND, BoardScene::TILE_HEIGHT, JUDGED_GOOD);
    const float onTime = TapTiming::ON_TIME / BoardScene::TILE_HEIGHT;
    scenes::image("On Time", bar.transform(), at({onTime, 0.5f}, {}, {4, ERROR_MARK_SIZE.y * 0.7f}),
                  scenes::sprite(Pictures::SCRIM, {1, 1}), TEXT)
        .raycastTarget = false;
    for (int i = 0; i < ERROR_MARKS; ++i) {
        engine::Image& mark = scenes::image("Mark " + std::to_string(i + 1), bar.transform(), at({0, 0.5f}, {}, ERROR_MARK_SIZE),
                                            scenes::sprite(Pictures::BAR_FILL, {1, 1}), TEXT);
        mark.raycastTarget = false;
        feedback.marks.emplace_back(mark);
    }
    feedback.errorBar = engine::ObjectRef(bar);
    feedback.barSpan = BoardScene::TILE_HEIGHT;
}

void addFeedback(Board& b, Transform& canvas) {
    GameObject& holder = object("Play Feedback");
    holder.addComponent<RunStats>();
    PlayFeedback& feedback = holder.addComponent<PlayFeedback>();
    addCombo(feedback, canvas);
    addTimingWord(b, feedback);
    addErrorBar(feedback, canvas);
}

// The pause button, and the board's keys, which press it.
BoardKeys& addPauseButton(GameButton& buttons, Transform& canvas) {
    engine::Button& pause = scenes::button("Pause Button", canvas, at({1, 1}, {-90, -150}, {120, 120}), "II", ACCENT, TEXT, 56);
    bind(pause, &buttons, &GameButton::pauseGame);
    pause.gameObject().setActive(false);
    buttons.pauseBtn = engine::ObjectRef(pause.gameObject());
    BoardKeys& keys = object("Board Keys").addComponent<BoardKeys>();
    keys.pauseButton = engine::ComponentRef<engine::Button>(pause);
    return keys;
}

void addPausePanel(GameButton& buttons, BoardKeys& keys, Transform& canvas) {
    GameObject& pausePanel = panel("Pause Panel", canvas);
    scenes::text("Paused", pausePanel.transform(), at({0.5f, 0.5f}, {0, 330}, {900, 160}), "Paused", 110, TEXT);
    engine::Button& goOn =
        scenes::button("Resume", pausePanel.transform(), at({0.5f, 0.5f}, {0, 110}, {560, 150}), "Resume", ACCENT, TEXT, 64);
    bind(goOn, &buttons, &GameButton::resumeGame);
    keys.resumeButton = engine::ComponentRef<engine::Button>(goOn);
    scenes::keyboardPanel(pausePanel, &goOn);
    bind(scenes::button("Return", pausePanel.transform(), at({0.5f, 0.5f}, {0, -250}, {560, 150}), "Menu", FAINT, TEXT, 64), &buttons,
         &GameButton::Return);
    engine::Button& retry =
        scenes::button("Retry", pausePanel.transform(), at({0.5f, 0.5f}, {0, -70}, {560, 150}), "Retry", PLATE, TEXT, 64);
    bind(retry, &buttons, &GameButton::Retry);
    keys.retryButton = engine::ComponentRef<engine::Button>(retry);
    buttons.pausePanel = engine::ObjectRef(pausePanel);
}

// The count before a run goes on, over a dimmed board.
void addCountdown(GameControl& control, GameButton& buttons, Transform& canvas) {
    GameObject& countdown =
        scenes::image("Countdown Panel", canvas, filling(), scenes::sprite(Pictures::SCRIM, {1, 1}), {0, 0, 0, 0.35f}).gameObject();
    countdown.setActive(false);
    buttons.cDownPanel = engine::ObjectRef(countdown);
    engine::Text& count = scenes::text("Count", canvas, at({0.5f, 0.5f}, {0, 100}, {600, 400}), "3", 300, TEXT);
    count.gameObject().setActive(false);
    control.countText = engine::ComponentRef<engine::Text>(count);
}

// The tile a paid revive waits on.
void addResumeTile(GameControl& control, GameButton& buttons, BoardKeys& keys, Transform& canvas) {
    engine::Button& resume = scenes::button("Resume Tile", canvas, at({0.5f, 0}, {0, 420}, {300, 420}), "Tap", START_TILE, TILE_INK, 64);
    bind(resume, &control, &GameControl::ResumeGameOnClick);
    resume.gameObject().setActive(false);
    buttons.resumeTile = engine::ObjectRef(resume.gameObject());
    keys.resumeTile = engine::ComponentRef<engine::Button>(resume);
}

// The speed slider and the frame rate, shown in debug runs.
void addDebugControls(GameButton& buttons, Transform& canvas) {
    GameObject& sliderObject = scenes::element("Speed Slider", canvas, at({0.5f, 0}, {0, 160}, {800, 60}));
    scenes::image("Speed Track", sliderObject.transform(), filling(), scenes::sprite(Pictures::SLIDER_TRACK, {1, 1}), FAINT);
    auto& slider = sliderObject.addComponent<engine::Slider>();
    slider.minValue = 1;
    slider.maxValue = 40;
    slider.wholeNumbers = true;
    slider.onValueChanged.add(&buttons, &GameButton::OnSpeedSliderChanged);
    buttons.speedSlider = engine::ComponentRef<engine::Slider>(slider);
    buttons.speedValue = scenes::text("Speed Value", sliderObject.transform(), at({0.5f, 1}, {0, 50}, {300, 60}), "", 44, TEXT);
    engine::Text& fps = scenes::text("Frame Rate", canvas, at({0, 1}, {140, -40}, {260, 60}), "", 36, DIM_TEXT);
    fps.gameObject().setActive(false);
    fps.gameObject().addComponent<FpsCounter>().readout = engine::ComponentRef<engine::Text>(fps);
    buttons.fpsDebugger = engine::ComponentRef<engine::Text>(fps);
}

void addRunControls(Board& b, Transform& canvas) {
    GameControl& control = object("Game Control").addComponent<GameControl>();
    b.control = &control;
    GameButton& buttons = object("Game Button").addComponent<GameButton>();
    b.buttons = &buttons;
    BoardKeys& keys = addPauseButton(buttons, canvas);
    addPausePanel(buttons, keys, canvas);
    addCountdown(control, buttons, canvas);
    addResumeTile(control, buttons, keys, canvas);
    addDebugControls(buttons, canvas);
}

// A standalone end panel's restart control, which the keyboard's focus starts on.
void restartButton(GameObject& panel, Missed* missed, float y, const std::string& label) {
    engine::Button& restart = scenes::button("Restart", panel.transform(), at({0.5f, 0.5f}, {0, y}, {560, 150}), label, ACCENT, TEXT, 64);
    bind(restart, missed, &Missed::ButtonRestart);
    scenes::keyboardPanel(panel, &restart);
}

// The standalone board's own end panels, each with a restart control.
void addEndPanels(Board& b, Transform& canvas) {
    GameObject& complete = panel("Complete Panel", canvas);
    scenes::text("Complete Title", complete.transform(), at({0.5f, 0.5f}, {0, 320}, {900, 160}), "Song complete", 100, TEXT);
    b.generator->finalScore = scenes::text("Final Score", complete.transform(), at({0.5f, 0.5f}, {0, 120}, {900, 200}), "0", 160, GOLD);
    restartButton(complete, b.missed, -140, "Play again");
    b.generator->completePanel = engine::ObjectRef(complete);

    GameObject& over = panel("Game Over Panel", canvas);
    scenes::text("Game Over Title", over.transform(), at({0.5f, 0.5f}, {0, 240}, {900, 160}), "Game over", 110, TEXT);
    restartButton(over, b.missed, -60, "Try again");
    b.missed->overPanel = engine::ObjectRef(over);

    GameObject& popup = panel("Game Over Popup", canvas);
    scenes::text("Popup Title", popup.transform(), at({0.5f, 0.5f}, {0, 240}, {900, 160}), "Game over", 110, TEXT);
    restartButton(popup, b.missed, -60, "Try again");
    b.control->GameOverpopup = engine::ObjectRef(popup);
}

}  // namespace

// Hands over the build function and not a finished scene, so building is left to the scene
// manager.
void BoardScene::registerIn(engine::SceneManager& scenes) { scenes.registerScene(NAME, &BoardScene::build); }

void BoardScene::build(engine::Scene& scene) {
    Board b;
    b.view = boardView();
    addVariables();
    addCamera(b);
    addVisualSets(b);
    addHitLine(b);
    makePrototypes(scene, b);
    addBoardLogic(b);
    Transform& canvas = addCanvas(b);
    addHud(b, canvas);
    addFeedback(b, canvas);
    addRunControls(b, canvas);
    addEndPanels(b, canvas);
}

}  // namespace quartet
