/*
 * Builds two hidden full-screen panels, one with a card of setting rows and one with the
 * calibration card, and connects their buttons to the screens' operations. The settings screen is
 * created first because the rows bind to it, and it receives both panels once they are built; the
 * calibration screen sits on its own panel. The layout header finds the settings elements by child
 * index, so the order of creation matters: a part put in between moves its later siblings off
 * their paths. Values and toggle words start empty here.
 */
#include "game/scenes/SettingsPanel.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "game/menu/CalibrationScreen.h"
#include "game/menu/HoldRepeat.h"
#include "game/menu/SettingsScreen.h"
#include "game/scenes/CalibrationPanelLayout.h"
#include "game/scenes/Palette.h"
#include "game/scenes/Pictures.h"
#include "game/scenes/SceneParts.h"
#include "game/scenes/SettingsPanelLayout.h"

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

// ---- scene-set values ----
const Vec2 SETTINGS_CARD{960, 1810};
const Vec2 CALIBRATION_CARD{900, 1100};
// Rows are centred in the 960-wide settings card, which leaves 40 free on either side.
constexpr float ROW_WIDTH = 880;
constexpr float ROW_HEIGHT = 120;
constexpr int LABEL_SIZE = 42;
constexpr int VALUE_SIZE = 40;
constexpr float VALUE_WIDTH = 190;
constexpr int HINT_SIZE = 30;
// Row centres, down from the card's top.
constexpr float MUSIC_Y = 230;
constexpr float EFFECTS_Y = 360;
constexpr float OFFSET_Y = 490;
// The wider gap of 280 after the offset row makes room for the Calibrate button, which hangs 115
// below that row's centre: at 605, covering 557 to 653, while this row starts at 710.
constexpr float KEYS_Y = 770;
constexpr float MESSAGE_Y = 870;
constexpr float STRICT_Y = 990;
// The strict taps hint lies under its row, from 1035 to 1085, so this row is 190 further down to
// start clear of it at 1120.
constexpr float SCROLL_SPEED_Y = 1180;
constexpr float TIMING_WORDS_Y = 1300;
constexpr float ERROR_BAR_Y = 1420;
constexpr float CONFIRM_UNLOCKS_Y = 1550;
constexpr float VIBRATION_Y = 1680;
// Controls of a row, across from its left edge.
constexpr float DOWN_X = 430;
// The stepper's parts just fit side by side: the down button covers 382 to 478, the value 480 to
// 670 and the up button 672 to 768. A wider value box would run into both buttons.
constexpr float VALUE_X = 575;
constexpr float UP_X = 720;
constexpr float TOGGLE_X = 760;
constexpr float KEY_X = 450;
// The four keys are centred at 450, 570, 690 and 810. At 104 wide they keep 16 between them, and
// the last ends at 862, inside the row's 880.
constexpr float KEY_SPACING = 120;

constexpr const char* CALIBRATION_HINT =
    "Tap any lane key, the mouse or the screen on each beat you hear. The first 4 beats are for finding the pulse.";
constexpr const char* STRICT_HINT = "A tap on a lane with no tile is a miss";

// The text child is made even for an empty label, unlike in scenes::button, because the layout
// names it as the button's child 0. Its name is the button's plus " Text", which must match
// entries such as "Strict Taps Text".
engine::Button& pill(const std::string& name, Transform& parent, const scenes::Place& place, const std::string& label, Color color,
                     int fontSize) {
    engine::Image& back = scenes::image(name, parent, place, art(Pictures::PILL), color);
    scenes::text(name + " Text", back.transform(), filling(), label, fontSize, TEXT);
    return back.gameObject().addComponent<engine::Button>();
}

// The centre is 70 in from the card's top right corner, so the 90-wide box stays 25 clear of both
// edges.
engine::Button& closeButton(const std::string& name, Transform& card) {
    return scenes::image(name, card, at({1, 1}, {-70, -70}, {90, 90}), art(Pictures::CLOSE), TEXT).gameObject().addComponent<engine::Button>();
}

// A full-screen scrim that catches every press, with a centred card titled as given (the card's first child).
Transform& overlayCard(GameObject& panel, Vec2 size, const std::string& title) {
    // Has to be the panel's first child, as the paths to the settings elements all begin with 0.
    Transform& c = scenes::image("Card", panel.transform(), at({0.5f, 0.5f}, {0, 0}, size), art(Pictures::PANEL), CARD).transform();
    scenes::text("Title", c, at({0.5f, 1}, {0, -90}, {size.x - 120, 110}), title, 72, TEXT);
    return c;
}

// A row of the card: its label first; the caller adds the controls.
Transform& row(const std::string& name, Transform& card, float fromTop, const std::string& label) {
    // y grows upwards from the card's top edge, hence the minus: the music row's 230 becomes -230.
    Transform& r = scenes::element(name, card, at({0.5f, 1}, {0, -fromTop}, {ROW_WIDTH, ROW_HEIGHT})).transform();
    // Centred at 190 and 380 wide, the label starts at the row's left edge and ends just short of
    // the first stepper button at 382.
    scenes::text(name + " Label", r, at({0, 0.5f}, {190, 0}, {380, ROW_HEIGHT}), label, LABEL_SIZE, TEXT, engine::TextAlignment::MiddleLeft);
    return r;
}

scenes::Place across(float x, Vec2 size, float y = 0) { return at({0, 0.5f}, {x, y}, size); }

// A stepper's button that steps once a click and repeats while held.
void repeatingStep(engine::Button& button, SettingsScreen& screen, void (SettingsScreen::*operation)()) {
    auto& repeat = button.gameObject().addComponent<HoldRepeat>();
    // The reference is tested at each step, so a repeat that comes after the screen is gone does
    // nothing.
    repeat.step = [s = engine::ComponentRef<SettingsScreen>(screen), operation] {
        if (s) (s.get()->*operation)();
    };
    // A click goes through HoldRepeat instead of calling the operation here as well, which would
    // be a second way to step for one press.
    scenes::onClick(button, [r = engine::ComponentRef<HoldRepeat>(repeat)] {
        if (r) r->click();
    });
}

// − value +, each of the buttons calling an operation of the screen once a click, and again and
// again while held; the value's box holds its widest text ("-300 ms") on one line.
void stepper(Transform& r, SettingsScreen& screen, const LayoutElement& down, const LayoutElement& value, const LayoutElement& up,
             void (SettingsScreen::*lower)(), void (SettingsScreen::*raise)()) {
    // Created after the row's label, the three parts become children 1, 2 and 3, the indices the
    // layout gives them.
    repeatingStep(pill(down.name, r, across(DOWN_X, {96, 90}), "-", PLATE, 56), screen, lower);
    scenes::text(value.name, r, across(VALUE_X, {VALUE_WIDTH, ROW_HEIGHT}), "", VALUE_SIZE, TEXT);
    repeatingStep(pill(up.name, r, across(UP_X, {96, 90}), "+", PLATE, 56), screen, raise);
}

void addLaneKeys(Transform& card, SettingsScreen& screen) {
    Transform& r = row("Lane Keys", card, KEYS_Y, "Lane keys");
    // The layout's array sets how many keys there are, so names, positions and lane numbers (from
    // 0) stay in step.
    for (int lane = 0; lane < static_cast<int>(SettingsPanelLayout::LANE_KEY.size()); ++lane) {
        const LayoutElement& key = SettingsPanelLayout::LANE_KEY[static_cast<std::size_t>(lane)];
        engine::Button& button = pill(key.name, r, across(KEY_X + KEY_SPACING * static_cast<float>(lane), {104, 104}), "", PLATE, 50);
        // A lambda is used because bind takes only operations without arguments; lane is copied,
        // so each button keeps its own number.
        scenes::onClick(button, [s = engine::ComponentRef<SettingsScreen>(screen), lane] {
            if (s) s->BindLane(lane);
        });
    }
    // Belongs to the card, not to the row, and must be made between the lane keys and the strict
    // taps row to be the card's child 5.
    scenes::text(SettingsPanelLayout::KEYS_MESSAGE.name, card, at({0.5f, 1}, {0, -MESSAGE_Y}, {ROW_WIDTH, 60}), "", 34, GOLD);
}

void addToggles(Transform& card, SettingsScreen& screen) {
    Transform& strict = row("Strict Taps Row", card, STRICT_Y, "Strict taps");
    bind(pill(SettingsPanelLayout::STRICT_TAPS.name, strict, across(TOGGLE_X, {200, 90}), "", PLATE, 44), &screen,
         &SettingsScreen::ToggleStrictTaps);
    // Added after the button, which therefore stays child 1. Centred at 440 and 880 wide, it spans
    // the whole row, and -70 puts it below the row's label.
    scenes::text("Strict Taps Hint", strict, across(ROW_WIDTH / 2, {ROW_WIDTH, 50}, -70), STRICT_HINT, HINT_SIZE, DIM_TEXT,
                 engine::TextAlignment::MiddleLeft);
    Transform& scroll = row("Scroll Speed Row", card, SCROLL_SPEED_Y, "Scroll speed");
    stepper(scroll, screen, SettingsPanelLayout::SCROLL_DOWN, SettingsPanelLayout::SCROLL_VALUE, SettingsPanelLayout::SCROLL_UP,
            &SettingsScreen::ScrollSpeedDown, &SettingsScreen::ScrollSpeedUp);
    Transform& words = row("Timing Words Row", card, TIMING_WORDS_Y, "Early / late");
    bind(pill(SettingsPanelLayout::TIMING_WORDS.name, words, across(TOGGLE_X, {200, 90}), "", PLATE, 44), &screen,
         &SettingsScreen::ToggleTimingWords);
    Transform& bar = row("Error Bar Row", card, ERROR_BAR_Y, "Hit-error bar");
    bind(pill(SettingsPanelLayout::ERROR_BAR.name, bar, across(TOGGLE_X, {200, 90}), "", PLATE, 44), &screen,
         &SettingsScreen::ToggleErrorBar);
    Transform& confirm = row("Confirm Unlocks Row", card, CONFIRM_UNLOCKS_Y, "Confirm unlocks");
    bind(pill(SettingsPanelLayout::CONFIRM_UNLOCKS.name, confirm, across(TOGGLE_X, {200, 90}), "", PLATE, 44), &screen,
         &SettingsScreen::ToggleConfirmUnlocks);
    // This row takes its name from the layout because the row itself is an entry there, not just
    // its controls.
    Transform& vibration = row(SettingsPanelLayout::VIBRATION_ROW.name, card, VIBRATION_Y, "Vibration");
    bind(pill(SettingsPanelLayout::VIBRATION.name, vibration, across(TOGGLE_X, {200, 90}), "", PLATE, 44), &screen,
         &SettingsScreen::ToggleVibration);
}

GameObject& addSettingsCard(Transform& canvas, SettingsScreen& screen) {
    using Layout = SettingsPanelLayout;
    GameObject& panel = hidden(scenes::image("Settings Panel", canvas, filling(), art(Pictures::SCRIM), SCRIM).gameObject());
    Transform& card = overlayCard(panel, SETTINGS_CARD, "Settings");
    Transform& music = row("Music Row", card, MUSIC_Y, "Music volume");
    stepper(music, screen, Layout::MUSIC_DOWN, Layout::MUSIC_VALUE, Layout::MUSIC_UP, &SettingsScreen::MusicDown, &SettingsScreen::MusicUp);
    Transform& effects = row("Effects Row", card, EFFECTS_Y, "Effects volume");
    stepper(effects, screen, Layout::EFFECTS_DOWN, Layout::EFFECTS_VALUE, Layout::EFFECTS_UP, &SettingsScreen::EffectsDown,
            &SettingsScreen::EffectsUp);
    Transform& offset = row("Offset Row", card, OFFSET_Y, "Offset");
    stepper(offset, screen, Layout::OFFSET_DOWN, Layout::OFFSET_VALUE, Layout::OFFSET_UP, &SettingsScreen::OffsetDown,
            &SettingsScreen::OffsetUp);
    // Under the offset's value, as the way to find it.
    bind(pill(Layout::CALIBRATE.name, offset, across(VALUE_X, {330, 96}, -115), "Calibrate", ACCENT, 42), &screen,
         &SettingsScreen::Calibrate);
    // The order of these calls fixes the card's child indices: the lane keys and their message
    // take 4 and 5, the toggles 6 to 11 and the close button 12.
    addLaneKeys(card, screen);
    addToggles(card, screen);
    bind(closeButton(Layout::CLOSE.name, card), &screen, &SettingsScreen::Close);
    return panel;
}

GameObject& addCalibrationCard(Transform& canvas) {
    using Layout = CalibrationPanelLayout;
    GameObject& panel = hidden(scenes::image("Calibration Panel", canvas, filling(), art(Pictures::SCRIM), SCRIM).gameObject());
    Transform& card = overlayCard(panel, CALIBRATION_CARD, "Calibrate");
    scenes::text("Instructions", card, at({0.5f, 1}, {0, -260}, {760, 200}), CALIBRATION_HINT, 38, DIM_TEXT);
    scenes::text(Layout::BEAT.name, card, at({0.5f, 1}, {0, -420}, {760, 80}), "", 52, TEXT);
    // Images may catch presses, so this is turned off to keep the pulse from taking taps meant for
    // the beat.
    scenes::image(Layout::PULSE.name, card, at({0.5f, 1}, {0, -590}, {180, 180}), art(Pictures::PILL), GOLD).raycastTarget = false;
    scenes::text(Layout::RESULT.name, card, at({0.5f, 1}, {0, -790}, {800, 140}), "", 40, TEXT);
    // The screen sits on the hidden panel, so it is inactive until the panel is shown. It must
    // exist before the buttons below can bind to it.
    auto& screen = panel.addComponent<CalibrationScreen>();
    screen.track = panel.addComponent<engine::AudioSource>();
    bind(pill(Layout::APPLY.name, card, at({0.5f, 0}, {-200, 110}, {340, 110}), "Apply", ACCENT, 48), &screen, &CalibrationScreen::Apply);
    bind(pill(Layout::AGAIN.name, card, at({0.5f, 0}, {200, 110}, {340, 110}), "Try again", PLATE, 48), &screen, &CalibrationScreen::Again);
    engine::Button& close = closeButton(Layout::CLOSE.name, card);
    // Closing only switches the panel off, whereas the settings card's close button calls the
    // screen's Close.
    scenes::showOnClick(close, panel, false);
    return panel;
}

}  // namespace

SettingsScreen& SettingsPanel::build(Transform& canvas) {
    // On an object of its own, the screen stays active while the panels it runs are hidden.
    auto& screen = scenes::object("Settings").addComponent<SettingsScreen>();
    screen.panel = engine::ObjectRef(addSettingsCard(canvas, screen));
    // 1810 - 1680 gives 130, so moving the last row or resizing the card changes this by itself.
    screen.vibrationRowHeight = SETTINGS_CARD.y - VIBRATION_Y;  // without it the card ends where the row's centre would be
    screen.calibrationPanel = engine::ObjectRef(addCalibrationCard(canvas));
    return screen;
}

}  // namespace quartet
