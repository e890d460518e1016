/*
 * Builds the practice card as a tree of interface elements and wires it to a PracticeScreen. The
 * screen is created first because the parts need it while they are built: the buttons call its
 * methods, and the strip hands it the density bars and the slider. The finished panel is given to
 * it last. The numbers beside the card's children are their places in creation order, so an
 * element inserted among them shifts those after it.
 */
#include "game/scenes/PracticePanel.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/layouts/Palette.h"
#include "game/layouts/PracticePanelLayout.h"
#include "game/menu/HoldRepeat.h"
#include "game/menu/PracticeScreen.h"
#include "game/scenes/Pictures.h"
#include "game/scenes/SceneParts.h"

namespace quartet {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using scenes::art;
using scenes::at;
using scenes::bind;
using scenes::filling;
using scenes::hidden;
using scenes::Pictures;
using namespace scenes::palette;

namespace {

using Layout = PracticePanelLayout;

// ---- scene-set values ----
const Vec2 CARD_SIZE{960, 1180};
const Vec2 STRIP_SIZE{840, 300};
// With a height of 300 the strip spans 320 to 620 below the card's top, between the hint, which
// ends at 315, and the start text, which begins at 650.
constexpr float STRIP_Y = 470;  // the strip's centre down from the card's top
const Color BAR{0.25f, 0.6f, 1, 0.85f};
const Color SKIPPED{0.02f, 0.02f, 0.05f, 0.62f};  // over the part of the song a run from the point leaves out
// Taller than the strip's 300, so the marker stands out by 20 above and below it.
const Vec2 MARKER_SIZE{10, 340};
constexpr const char* HINT = "Drag along the song to choose where to start";

// The label is a child that fills the pill, while the button sits on the pill's own object. The
// action is left to the caller, through the returned button.
engine::Button& pill(const std::string& name, Transform& parent, const scenes::Place& place, const std::string& label, Color color,
                     int fontSize) {
    engine::Image& back = scenes::image(name, parent, place, art(Pictures::PILL), color);
    scenes::text(name + " Text", back.transform(), filling(), label, fontSize, TEXT);
    return back.gameObject().addComponent<engine::Button>();
}

// A stepper's button that steps once a click and repeats while held.
void repeatingStep(engine::Button& button, PracticeScreen& screen, void (PracticeScreen::*operation)()) {
    auto& repeat = button.gameObject().addComponent<HoldRepeat>();
    // The reference is tested at each step, so a repeat that outlasts the screen does nothing. The
    // member pointer lets one helper serve both SpeedDown and SpeedUp.
    repeat.step = [s = engine::ComponentRef<PracticeScreen>(screen), operation] {
        if (s) (s.get()->*operation)();
    };
    // The click goes to HoldRepeat instead of straight to the screen, so single steps and repeats
    // pass through one component.
    scenes::onClick(button, [r = engine::ComponentRef<HoldRepeat>(repeat)] {
        if (r) r->click();
    });
}

// The scrubber: the density bars, the dimmed part before the point and the point's marker, all
// following the slider on the strip.
void addStrip(Transform& card, PracticeScreen& screen) {
    engine::Image& strip = scenes::image(Layout::STRIP.name, card, at({0.5f, 1}, {0, -STRIP_Y}, STRIP_SIZE), art(Pictures::SCRIM), FAINT);
    GameObject& bars = scenes::element(Layout::BARS.name, strip.transform(), filling(8));
    // The bars are appended in slice order, so index 0 of screen.bars is "Slice 1". They all start
    // out filling the same area; the screen keeps their rects to shape them.
    for (int i = 0; i < PracticeScreen::DENSITY_SLICES; ++i) {
        engine::Image& bar = scenes::image("Slice " + std::to_string(i + 1), bars.transform(), filling(), art(Pictures::SCRIM), BAR);
        // The bars, the dimmed part and the marker ignore the pointer, so a press on them reaches
        // the strip, which carries the slider.
        bar.raycastTarget = false;
        screen.bars.emplace_back(*bar.gameObject().getComponent<engine::RectTransform>());
    }
    // Starts at the strip's left edge with full height and no width, so nothing is dimmed until
    // the slider stretches it.
    engine::Image& skipped = scenes::image(Layout::SKIPPED.name, strip.transform(), scenes::Place{{0, 0}, {0, 1}, {}, {0, 0}, {0, 0.5f}},
                                           art(Pictures::SCRIM), SKIPPED);
    skipped.raycastTarget = false;
    engine::Image& marker =
        scenes::image(Layout::MARKER.name, strip.transform(), at({0, 0.5f}, {0, 0}, MARKER_SIZE), art(Pictures::PILL), GOLD);
    marker.raycastTarget = false;
    auto& slider = strip.gameObject().addComponent<engine::Slider>();
    // The slider's fill is the part left out, not the part played: it grows from the left up to
    // the marker.
    slider.fillRect = engine::ComponentRef<engine::RectTransform>(*skipped.gameObject().getComponent<engine::RectTransform>());
    slider.handleRect = engine::ComponentRef<engine::RectTransform>(*marker.gameObject().getComponent<engine::RectTransform>());
    screen.scrubber = engine::ComponentRef<engine::Slider>(slider);
}

// Returns the full-screen backdrop, not the card, so showing or hiding it takes the card along.
GameObject& addCard(Transform& canvas, PracticeScreen& screen) {
    GameObject& panel = hidden(scenes::image("Practice Panel", canvas, filling(), art(Pictures::SCRIM), SCRIM).gameObject());
    Transform& card =
        scenes::image(Layout::CARD.name, panel.transform(), at({0.5f, 0.5f}, {0, 0}, CARD_SIZE), art(Pictures::PANEL), CARD).transform();
    scenes::text("Title", card, at({0.5f, 1}, {0, -90}, {CARD_SIZE.x - 120, 110}), "Practice", 72, TEXT);         // 0
    scenes::text(Layout::SONG.name, card, at({0.5f, 1}, {0, -200}, {CARD_SIZE.x - 120, 70}), "", 46, DIM_TEXT);   // 1
    addStrip(card, screen);                                                                                       // 2
    scenes::text(Layout::START_TEXT.name, card, at({0.5f, 1}, {0, -680}, {CARD_SIZE.x - 80, 60}), "", 40, TEXT);  // 3
    // Created fifth although it stands above the strip: the height comes from the position, the
    // child number from the creation order.
    scenes::text("Hint", card, at({0.5f, 1}, {0, -290}, {CARD_SIZE.x - 120, 50}), HINT, 32, DIM_TEXT);            // 4
    // Measured from the row's left edge, the label covers 0 to 300, minus 382 to 478, the value
    // 485 to 685 and plus 692 to 788, all inside the row's 840.
    Transform& speed = scenes::element("Speed Row", card, at({0.5f, 1}, {0, -810}, {840, 120})).transform();      // 5
    scenes::text("Speed Label", speed, at({0, 0.5f}, {150, 0}, {300, 120}), "Speed", 44, TEXT, engine::TextAlignment::MiddleLeft);
    repeatingStep(pill(Layout::SPEED_DOWN.name, speed, at({0, 0.5f}, {430, 0}, {96, 90}), "-", PLATE, 56), screen,
                  &PracticeScreen::SpeedDown);
    scenes::text(Layout::SPEED_VALUE.name, speed, at({0, 0.5f}, {585, 0}, {200, 120}), "", 44, TEXT);
    repeatingStep(pill(Layout::SPEED_UP.name, speed, at({0, 0.5f}, {740, 0}, {96, 90}), "+", PLATE, 56), screen, &PracticeScreen::SpeedUp);
    engine::Button& start = pill(Layout::START.name, card, at({0.5f, 0}, {0, 130}, {420, 120}), "Start", ACCENT, 54);  // 6
    bind(start, &screen, &PracticeScreen::Start);
    bind(scenes::image(Layout::CLOSE.name, card, at({1, 1}, {-70, -70}, {90, 90}), art(Pictures::CLOSE), TEXT)  // 7
             .gameObject()
             .addComponent<engine::Button>(),
         &screen, &PracticeScreen::Close);
    // Left and Right move the start point (PracticeScreen reads them); Up, Down and Tab the focus.
    scenes::keyboardPanel(panel, &start).takesLeftAndRight = true;
    return panel;
}

}  // namespace

PracticeScreen& PracticePanel::build(Transform& canvas) {
    auto& screen = scenes::object("Practice").addComponent<PracticeScreen>();
    // The screen sits outside the panel it shows, so hiding the panel leaves the screen's own
    // object active.
    screen.panel = engine::ObjectRef(addCard(canvas, screen));
    return screen;
}

}  // namespace quartet
