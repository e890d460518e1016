/*
 * Checks how components that follow the colour theme subscribe to the ThemeManager, take its
 * colour and fade to a new one. A Kind describes each follower by how to add it and how to read
 * its colour, so one parameterised test covers all four. Three kinds write their first fade step
 * inside the ChangeColor() call, while the material kind waits for the end of the frame, which
 * puts its steps one behind. The expected frame counts rest on that difference and on a fade
 * taking eight steps of 1/8.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/theme/BackgroundThemeChangeable.h"
#include "game/theme/ParticleMaterialThemeChanger.h"
#include "game/theme/ParticleSystemThemeChanger.h"
#include "game/theme/SpriteThemeChangable.h"
#include "tests/game/theme/ThemeTestScene.h"

using namespace quartet;
using quartet::engine::Color;
using quartet::engine::GameObject;
using quartet::testing::addManager;
using quartet::testing::theme;
using quartet::testing::ThemeScene;

namespace {

constexpr double FRAME = 0.25;      // with lerpSpeed 0.5 a fade advances by 1/8 per frame, exactly
constexpr float LERP_SPEED = 0.5f;
constexpr float INTENSITY = 2;

// Every channel of every fade step is exact in binary.
const Color GROUND_0{0, 0.5f, 1, 1};
const Color GROUND_1{1, 0, 0.5f, 0};
const Color GLOW_0{0.25f, 0.25f, 0.25f, 1};
const Color GLOW_1{0.5f, 0.25f, 0.125f, 0.5f};

// Two themes, so the first ChangeColor after start always picks theme 1.
ThemeManager& addTwoThemes() {
    // Both themes use the same keys, because a follower looks its colour up by key in whichever
    // theme is current.
    return addManager({theme("Zero", {{GROUND_0, "Ground"}, {GLOW_0, "Glow"}}),
                       theme("One", {{GROUND_1, "Ground"}, {GLOW_1, "Glow"}})});
}

Color at(Color from, Color to, float t) { return Color::lerp(from, to, t); }

// Puts the coloured component and its changer on one object. It fits the kinds that have a single
// colour key, and the material kind needs its own function below because it takes lists of keys.
template <class Changer, class Target>
ThemeChangeble& addSingle(GameObject& o) {
    o.addComponent<Target>();
    auto& changer = o.addComponent<Changer>();
    changer.colorkey = "Ground";
    changer.lerpSpeed = LERP_SPEED;
    return changer;
}

ThemeChangeble& addMaterialChanger(GameObject& o) {
    // The particle system gets a material of its own here. Without one the changer would have
    // nothing to copy and write to.
    o.addComponent<engine::ParticleSystem>().material = std::make_shared<engine::Material>();
    auto& changer = o.addComponent<ParticleMaterialThemeChanger>();
    changer.lerpSpeed = LERP_SPEED;
    changer.colorKeys = {"Ground"};
    changer.emissionColorKeys = {"Glow"};
    changer.emissionIntensity = {INTENSITY};
    return changer;
}

// Holds plain function pointers, so that a kind can be copied as a test parameter. The lambdas
// assigned to them may therefore capture nothing.
struct Kind {
    const char* name;
    ThemeChangeble& (*add)(GameObject&);
    Color (*shown)(const GameObject&);
    bool isMaterial;  // keeps its colours on re-enable; first writes at the end of the change's frame
};

// GoogleTest finds this overload by the argument's type and prints the kind's name in messages, in
// place of the raw bytes of the struct.
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

const Kind BACKGROUND{"BackgroundThemeChangeable", addSingle<BackgroundThemeChangeable, engine::Camera>,
                      [](const GameObject& o) { return o.getComponent<engine::Camera>()->backgroundColor; }, false};
const Kind SPRITE{"SpriteThemeChangable", addSingle<SpriteThemeChangable, engine::SpriteRenderer>,
                  [](const GameObject& o) { return o.getComponent<engine::SpriteRenderer>()->color; }, false};
const Kind PARTICLE_START{"ParticleSystemThemeChanger", addSingle<ParticleSystemThemeChanger, engine::ParticleSystem>,
                          [](const GameObject& o) { return o.getComponent<engine::ParticleSystem>()->startColor; },
                          false};
const Kind PARTICLE_MATERIAL{"ParticleMaterialThemeChanger", addMaterialChanger,
                             [](const GameObject& o) {
                                 // The material is fetched anew at each read, because the changer
                                 // replaces the particle system's material with its own copy.
                                 return o.getComponent<engine::ParticleSystem>()->material->getColor("_Color");
                             },
                             true};

GameObject& addFollower(const Kind& kind) {
    // The scope covers both the adding of the components and the setting of their fields, and it
    // closes when the function returns.
    engine::Engine::BuildScope build;
    GameObject& o = engine::Engine::current().createObject(kind.name);
    kind.add(o);
    return o;
}

// Counts the subscribers of the whole manager, so the expected 0 or 1 holds only while the scene
// has a single follower.
std::size_t subscribers() { return ThemeManager::instance->onColorChangedEvent.size(); }

// Calls ChangeColor from its update in one frame, as the tile generator does at a chart cue.
class ChangeInFrame : public engine::Component {
public:
    explicit ChangeInFrame(std::int64_t frame) : frame_(frame) {}
    void update() override {
        // The equality makes the change happen once, in the chosen frame. The first runFrame() of
        // a scene is frame 1.
        if (engine::time().frameCount() == frame_) ThemeManager::instance->ChangeColor();
    }

private:
    std::int64_t frame_;
};

class ThemeFollowing : public ::testing::TestWithParam<Kind> {};

}  // namespace

TEST(ThemeChangeble, SubscribedOnceWhileStartedAndEnabled) {
    // The plain base class has no colour to show, so its reader is null. That is fine here because
    // this test looks at subscriptions alone.
    const Kind base{"ThemeChangeble", [](GameObject& o) -> ThemeChangeble& { return o.addComponent<ThemeChangeble>(); },
                    nullptr, false};
    for (const Kind& kind : {base, BACKGROUND, SPRITE, PARTICLE_START, PARTICLE_MATERIAL}) {
        SCOPED_TRACE(kind.name);
        ThemeScene e;
        addTwoThemes();
        GameObject& o = addFollower(kind);
        auto& follower = *o.getComponent<ThemeChangeble>();
        EXPECT_EQ(subscribers(), 0u) << "the enable step at creation comes before the start-up step";
        e.runFrame(FRAME);
        EXPECT_EQ(subscribers(), 1u);
        follower.setEnabled(false);
        EXPECT_EQ(subscribers(), 0u);
        follower.setEnabled(true);
        EXPECT_EQ(subscribers(), 1u);
        o.setActive(false);
        EXPECT_EQ(subscribers(), 0u);
        o.setActive(true);
        // Activating an object that is already active must not subscribe it a second time, so the
        // count stays 1.
        o.setActive(true);
        EXPECT_EQ(subscribers(), 1u);
        // Destroys the follower one frame into a fade that would need about eight, so the fade
        // must end with its owner and the subscription must go too.
        ThemeManager::instance->ChangeColor();
        e.runFrame(FRAME);
        e.destroy(o);
        e.runFrame(FRAME);
        EXPECT_EQ(subscribers(), 0u);
    }
}

TEST_P(ThemeFollowing, TakesTheCurrentColourAtStartWithoutFading) {
    const Kind kind = GetParam();
    ThemeScene e;
    ThemeManager& manager = addTwoThemes();
    // The theme is chosen before the first frame, so the follower's start already sees theme 1. A
    // fade from theme 0 would show a mixed colour after this one frame.
    manager.colorThemeIndex = 1;
    GameObject& o = addFollower(kind);
    e.runFrame(FRAME);
    EXPECT_EQ(kind.shown(o), GROUND_1);
}

TEST_P(ThemeFollowing, FirstWriteComesInTheChangeCallOrAtTheEndOfItsFrame) {
    const Kind kind = GetParam();
    ThemeScene e;
    addTwoThemes();
    GameObject& o = addFollower(kind);
    e.createObject("Chart cue").addComponent<ChangeInFrame>(2);
    Color drawn;
    // Records the colour at drawing time, which comes before the end-of-frame writes. Reading it
    // after runFrame() would hide the difference this test is about.
    e.setDrawHandler([&] { drawn = kind.shown(o); });
    e.runFrame(FRAME);
    ASSERT_EQ(kind.shown(o), GROUND_0);

    e.runFrame(FRAME);
    // In frame 2 the change call itself writes 1/8 for the first three kinds, so that is drawn,
    // and the end of the frame then writes 2/8. The material kind still draws the old colour and
    // writes its 1/8 at the end.
    EXPECT_EQ(drawn, kind.isMaterial ? GROUND_0 : at(GROUND_0, GROUND_1, 0.125f)) << "what frame 2 drew";
    const int lastFrame = kind.isMaterial ? 9 : 8;  // the frame whose end writes t = 1
    // At the top of each pass, frame is the number of frames run so far. After frame 5, for
    // example, the material kind stands at 4/8 and the others at 5/8.
    for (int frame = 2; frame <= lastFrame; ++frame) {
        SCOPED_TRACE(frame);
        const float t = (kind.isMaterial ? frame - 1 : frame) / 8.0f;
        EXPECT_EQ(kind.shown(o), at(GROUND_0, GROUND_1, t));
        e.runFrame(FRAME);
    }
}

TEST_P(ThemeFollowing, ReEnabledSnapsToTheCurrentThemeUnlessItIsTheMaterialKind) {
    const Kind kind = GetParam();
    ThemeScene e;
    addTwoThemes();
    GameObject& o = addFollower(kind);
    e.runFrame(FRAME);
    ThemeManager::instance->ChangeColor();
    e.runFrame(FRAME);
    o.setActive(false);  // ends the running fade
    const Color midway = kind.shown(o);
    // The fade must be unfinished at this point, otherwise the snap checked below could not be
    // told from a fade that had already arrived.
    ASSERT_NE(midway, GROUND_1);
    e.runFrame(FRAME);

    o.setActive(true);
    EXPECT_EQ(subscribers(), 1u);
    EXPECT_EQ(kind.shown(o), kind.isMaterial ? midway : GROUND_1) << "at once, before any frame";
    // Eight frames are enough for a whole fade, so one that had survived the deactivation would
    // have moved the colour by now.
    for (int i = 0; i < 8; ++i) e.runFrame(FRAME);
    EXPECT_EQ(kind.shown(o), kind.isMaterial ? midway : GROUND_1) << "no fade ran on";
}

TEST_P(ThemeFollowing, FadesStandStillWhileTimeIsFrozen) {
    const Kind kind = GetParam();
    ThemeScene e;
    addTwoThemes();
    GameObject& o = addFollower(kind);
    e.runFrame(FRAME);
    ThemeManager::instance->ChangeColor();
    e.runFrame(FRAME);
    const Color paused = kind.shown(o);
    // With a time scale of 0 a frame has no length, so the fade gets no further however many
    // frames pass.
    e.time().setTimeScale(0);
    for (int i = 0; i < 5; ++i) e.runFrame(FRAME);
    EXPECT_EQ(kind.shown(o), paused);

    e.time().setTimeScale(1);
    // One frame after the change the material kind has reached 1/8 and the others 2/8, which
    // leaves 7 and 6 steps. The loop stops one short, to show that the fade resumes where it stood
    // and does not arrive early.
    const int remaining = kind.isMaterial ? 7 : 6;
    for (int i = 1; i < remaining; ++i) e.runFrame(FRAME);
    EXPECT_NE(kind.shown(o), GROUND_1);
    e.runFrame(FRAME);
    EXPECT_EQ(kind.shown(o), GROUND_1);
}

// The name generator labels each instance with its kind. GoogleTest needs these names to be unique
// and made of characters valid in a test name.
INSTANTIATE_TEST_SUITE_P(ThemeKinds, ThemeFollowing, ::testing::Values(BACKGROUND, SPRITE, PARTICLE_START, PARTICLE_MATERIAL),
                         [](const auto& kindParam) { return std::string(kindParam.param.name); });

TEST(ThemeChangeble, BackgroundFadeWritesEightColoursAndEndsAtTheNextEndOfFrame) {
    ThemeScene e;
    addTwoThemes();
    GameObject& o = addFollower(BACKGROUND);
    auto& camera = *o.getComponent<engine::Camera>();
    e.runFrame(FRAME);

    ThemeManager::instance->ChangeColor();
    // The first entry is the 1/8 written inside ChangeColor(). The seven frames after it add 2/8
    // up to 8/8.
    std::vector<Color> written{camera.backgroundColor};
    for (int frame = 0; frame < 7; ++frame) {
        e.runFrame(FRAME);
        written.push_back(camera.backgroundColor);
    }
    std::vector<Color> expected;
    for (int step = 1; step <= 8; ++step) expected.push_back(at(GROUND_0, GROUND_1, step / 8.0f));
    EXPECT_EQ(written, expected);

    // The marker is a colour that no step of the fade produces, so a late write would replace it
    // and be noticed.
    const Color marker{0.75f, 0.75f, 0.75f, 1};
    camera.backgroundColor = marker;
    e.runFrame(FRAME);
    e.runFrame(FRAME);
    EXPECT_EQ(camera.backgroundColor, marker) << "the fade ended without a ninth write";
}

TEST(ThemeChangeble, SecondChangeDuringAFadeStartsFromTheShownColourAndItsTargetStays) {
    ThemeScene e;
    addTwoThemes();
    GameObject& o = addFollower(BACKGROUND);
    auto& camera = *o.getComponent<engine::Camera>();
    e.runFrame(FRAME);
    ThemeManager::instance->ChangeColor();  // toward theme 1
    e.runFrame(FRAME);
    e.runFrame(FRAME);
    const Color shown = camera.backgroundColor;
    // The change call wrote 1/8 and the two frames since then 2/8 and 3/8, hence 0.375.
    ASSERT_EQ(shown, at(GROUND_0, GROUND_1, 0.375f));

    ThemeManager::instance->RestartColorChange();  // back toward theme 0
    // The new fade starts from the colour on screen, not from theme 1, so there is no jump. Its
    // first eighth is written in the call.
    EXPECT_EQ(camera.backgroundColor, at(shown, GROUND_0, 0.125f));
    // The old fade is not stopped and goes on from 3/8 to 8/8 over these five frames. The new one
    // goes from 1/8 to 6/8 in the same time and must be the value that remains.
    for (int frame = 4; frame <= 8; ++frame) e.runFrame(FRAME);  // the first fade's last write is in frame 8
    EXPECT_EQ(camera.backgroundColor, at(shown, GROUND_0, 0.75f)) << "the newer fade writes last";
    e.runFrame(FRAME);
    e.runFrame(FRAME);
    EXPECT_EQ(camera.backgroundColor, GROUND_0);
    e.runFrame(FRAME);
    EXPECT_EQ(camera.backgroundColor, GROUND_0);
}

TEST(ThemeChangeble, MaterialKindWritesItsOwnCopyWithTheEmissionIntensity) {
    const struct {
        const char* colorPropertyKey;
        const char* emissionColorPropertyKey;
        const char* colorWritten;
        const char* emissionWritten;
    } cases[] = {{"", "", "_Color", "_EmissionColor"}, {"_TintColor", "_Glow", "_TintColor", "_Glow"}};
    // Empty property keys fall back to _Color and _EmissionColor, while keys that are set are used
    // as they are.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colorWritten);
        ThemeScene e;
        addTwoThemes();
        auto shared = std::make_shared<engine::Material>();
        GameObject* follower;
        {
            engine::Engine::BuildScope build;
            e.createObject("Other sparks").addComponent<engine::ParticleSystem>().material = shared;
            follower = &e.createObject("Sparks");
            auto& changer = static_cast<ParticleMaterialThemeChanger&>(addMaterialChanger(*follower));
            // Replaces the material from addMaterialChanger() with the one that the other sparks
            // also use, so a write to the shared object would show.
            follower->getComponent<engine::ParticleSystem>()->material = shared;
            changer.colorPropertyKey = c.colorPropertyKey;
            changer.emissionColorPropertyKey = c.emissionColorPropertyKey;
        }
        e.runFrame(FRAME);
        // Taken after the first frame, when the changer has already put its own copy on the
        // particle system. The same copy is read again after the fade.
        const auto& own = *follower->getComponent<engine::ParticleSystem>()->material;
        EXPECT_NE(&own, shared.get());
        EXPECT_FALSE(shared->hasProperty(c.colorWritten)) << "the shared material keeps its colours";
        EXPECT_EQ(own.getColor(c.colorWritten), GROUND_0);
        // The glow of theme 0 is 0.25 in red, green and blue, and the intensity of 2 makes that
        // 0.5. Alpha stays 1.
        EXPECT_EQ(own.getColor(c.emissionWritten), (Color{0.5f, 0.5f, 0.5f, 1})) << "red, green, blue doubled";

        ThemeManager::instance->ChangeColor();
        // The material kind writes 1/8 at the end of the first of these frames and arrives in the
        // eighth, so the ninth is a spare.
        for (int i = 0; i < 9; ++i) e.runFrame(FRAME);
        EXPECT_EQ(own.getColor(c.colorWritten), GROUND_1);
        EXPECT_EQ(own.getColor(c.emissionWritten), (Color{1, 0.5f, 0.25f, 0.5f})) << "alpha not multiplied";
        EXPECT_FALSE(shared->hasProperty(c.emissionWritten));
    }
}

TEST(ThemeChangeble, WithoutItsManagerTargetOrKeysAComponentLeavesColoursAsTheyAre) {
    ThemeScene e;
    GameObject& unmanaged = addFollower(BACKGROUND);
    e.runFrame(FRAME);
    EXPECT_EQ(BACKGROUND.shown(unmanaged), Color::BLACK) << "no manager: the camera keeps its colour";
    // Disabling and enabling run the subscription steps while no manager exists, and they must do
    // nothing in that case.
    unmanaged.setActive(false);
    unmanaged.setActive(true);

    addTwoThemes();
    GameObject* bare;
    GameObject* noMaterial;
    GameObject* keyless;
    {
        engine::Engine::BuildScope build;
        bare = &e.createObject("No targets");
        // All four changers sit on an object that has none of the components they colour, so
        // start, theme change and re-enabling each meet a missing target.
        bare->addComponent<BackgroundThemeChangeable>();
        bare->addComponent<SpriteThemeChangable>();
        bare->addComponent<ParticleSystemThemeChanger>();
        bare->addComponent<ParticleMaterialThemeChanger>();
        noMaterial = &e.createObject("No material");
        noMaterial->addComponent<engine::ParticleSystem>();
        noMaterial->addComponent<ParticleMaterialThemeChanger>().colorKeys = {"Ground"};
        keyless = &e.createObject("No keys");
        // Only the list of plain colour keys is emptied, so the check below is that _Color was
        // never written.
        static_cast<ParticleMaterialThemeChanger&>(addMaterialChanger(*keyless)).colorKeys.clear();
    }
    e.runFrame(FRAME);
    ThemeManager::instance->ChangeColor();
    for (int i = 0; i < 10; ++i) e.runFrame(FRAME);
    bare->setActive(false);
    bare->setActive(true);
    e.runFrame(FRAME);
    EXPECT_FALSE(keyless->getComponent<engine::ParticleSystem>()->material->hasProperty("_Color"));
    EXPECT_TRUE(noMaterial->getComponent<ParticleMaterialThemeChanger>()->materials.empty());
}

TEST(ThemeChangeble, BackgroundFindsANewCameraWhenEnabledAgain) {
    ThemeScene e;
    addTwoThemes();
    GameObject& o = addFollower(BACKGROUND);
    e.runFrame(FRAME);
    e.destroy(*o.getComponent<engine::Camera>());
    // The frame lets the removal of the camera take effect. The theme then changes while the
    // follower has no camera to write to.
    e.runFrame(FRAME);
    ThemeManager::instance->ChangeColor();
    auto& camera = o.addComponent<engine::Camera>();
    o.setActive(false);
    o.setActive(true);
    // Enabling looks for the camera again and gives the new one theme 1's colour at once, with no
    // frame run in between.
    EXPECT_EQ(camera.backgroundColor, GROUND_1);
}
