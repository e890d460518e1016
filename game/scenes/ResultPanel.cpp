/*
 * Builds the result panel from top-level groups, then attaches and configures the handler that
 * runs it. Elements are found by their child positions in ResultPanelLayout, so the order of
 * creation is part of the contract, both among the groups and inside them. Most groups start
 * hidden, for the result to be revealed step by step, and the panel itself is hidden last.
 */
#include "game/scenes/ResultPanel.h"

#include "engine/audio/AudioSource.h"
#include "game/menu/GFWGameOverHandler.h"
#include "game/scenes/Palette.h"
#include "game/scenes/Pictures.h"
#include "game/scenes/ResultPanelLayout.h"
#include "game/scenes/SceneParts.h"

namespace quartet {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using scenes::at;
using scenes::filling;
using scenes::hidden;
using scenes::Pictures;
using namespace scenes::palette;
using Layout = ResultPanelLayout;

namespace {

constexpr float FINAL_SCORE_WAIT = 1.2f;
constexpr float BUTTON_CONTROLS_WAIT = 0.5f;
constexpr float COUNT_UP_SPEED = 0.8f;

// The breakdown's words, in its rows' order, each in the colour of its judgement on the board.
struct BreakdownWord {
    const char* word;
    Color color;
};
// Matched by index with BREAKDOWN_ROWS and BREAKDOWN_LABELS. The loop in addBreakdown runs over
// the rows, so a row added to the layout needs a word here too.
constexpr BreakdownWord BREAKDOWN_WORDS[] = {
    {"Good", JUDGED_GOOD},
    {"Great", JUDGED_GREAT},
    {"Perfect", JUDGED_PERFECT},
    {"Miss", MISSED},
};

GameObject& group(const std::string& name, Transform& parent, const scenes::Place& place) { return scenes::element(name, parent, place); }

// The card's children take places 0 to 4: rays, icon, badges, name plate, artist. The rays, the
// icon and the artist are not hidden themselves, so they appear as soon as the panel does.
void addCard(Transform& panel) {
    GameObject& card =
        scenes::image(Layout::CARD.name, panel, at({0.5f, 0.5f}, {0, 460}, {900, 680}), scenes::sprite(Pictures::PANEL, {1, 1}), CARD)
            .gameObject();
    // Larger than the card on purpose of position: centred 110 above its middle and 860 high, the
    // rays reach 200 beyond its top edge, faint at an alpha of 0.06.
    scenes::image(Layout::RAYS.name, card.transform(), at({0.5f, 0.5f}, {0, 110}, {860, 860}), scenes::sprite(Pictures::RAYS, {1, 1}),
                  {1, 1, 1, 0.06f});
    // Has no picture yet, since the song is not known while the panel is built.
    scenes::image(Layout::SONG_ICON.name, card.transform(), at({0.5f, 0.5f}, {0, 150}, {260, 260}), nullptr, TEXT);
    // Hidden on two levels: a badge is seen once both this group and that badge are shown.
    GameObject& badges = hidden(group(Layout::STAR_BADGES.name, card.transform(), at({0.5f, 0.5f}, {0, -70}, {500, 110})));
    // The star count is one ahead of the index: 3 stars use entry 2 of both the layout's names and
    // the pictures. The badges fill the same area, so they are meant to show one at a time.
    for (int stars = 1; stars <= 3; ++stars)
        hidden(scenes::image(Layout::STAR_BADGE[static_cast<std::size_t>(stars - 1)].name, badges.transform(), filling(),
                             scenes::sprite(Pictures::STAR_BADGES[stars - 1], {1, 1}), GOLD)
                   .gameObject());
    GameObject& plate = hidden(scenes::image(Layout::NAME_PLATE.name, card.transform(), at({0.5f, 0.5f}, {0, -190}, {820, 100}),
                                             scenes::sprite(Pictures::PLATE, {1, 1}), PLATE)
                                   .gameObject());
    // Hidden apart from its plate, so showing the plate alone does not bring up the name.
    hidden(scenes::text(Layout::SONG_NAME.name, plate.transform(), filling(), "", 52, TEXT).gameObject());
    scenes::text(Layout::ARTIST.name, card.transform(), at({0.5f, 0.5f}, {0, -280}, {820, 70}), "", 44, DIM_TEXT);
}

// Adds three children to the panel: the heading at place 1, the score group at 2 and the divider
// at 3.
void addScore(Transform& panel) {
    GameObject& heading =
        hidden(scenes::text(Layout::SCORE_HEADING.name, panel, at({0.5f, 0.5f}, {0, 70}, {600, 70}), "SCORE", 48, DIM_TEXT).gameObject());
    // A child of the heading, so it cannot be seen while the heading is hidden, and it moves along
    // with it.
    hidden(scenes::image(Layout::NEW_HIGH_SCORE.name, heading.transform(), at({1, 0.5f}, {80, 0}, {150, 60}),
                         scenes::sprite(Pictures::BADGE_NEW, {1, 1}), GOLD)
               .gameObject());
    GameObject& scoreGroup = hidden(group(Layout::SCORE_GROUP.name, panel, at({0.5f, 0.5f}, {0, -25}, {800, 130})));
    scenes::text(Layout::SCORE.name, scoreGroup.transform(), filling(), "0", 110, TEXT);
    // Has no entry in ResultPanelLayout but still takes place 3, which is why the breakdown is at
    // 4. Removing it would shift every group after it.
    scenes::image("Divider", panel, at({0.5f, 0.5f}, {0, -105}, {800, 4}), scenes::sprite(Pictures::LINE, {1, 1}), PLATE);
}

// The rows of taps stand in the left half, the run's figures in the right.
void addBreakdown(Transform& panel) {
    GameObject& rows = hidden(group(Layout::BREAKDOWN.name, panel, at({0.5f, 0.5f}, {-215, -310}, {430, 340})));
    // The title and the line take places 0 and 1, so the rows begin at 2, as GOOD_ROW's path {4,
    // 2} expects.
    scenes::text("Breakdown Title", rows.transform(), at({0.5f, 1}, {0, 10}, {430, 50}), "Hits", 36, DIM_TEXT);
    scenes::image("Breakdown Line", rows.transform(), at({0.5f, 1}, {0, -16}, {400, 3}), scenes::sprite(Pictures::LINE, {1, 1}), PLATE);
    // Each row's count stands right, the word that says which row it is stands left.
    for (std::size_t i = 0; i < Layout::BREAKDOWN_ROWS.size(); ++i) {
        // Rows are 66 apart and 60 high, leaving gaps of 6: their centres lie at -62, -128, -194
        // and -260. The last ends 290 below the top of a group 340 high.
        const scenes::Place place = at({0.5f, 1}, {0, -62 - 66.0f * static_cast<float>(i)}, {400, 60});
        engine::Text& row =
            scenes::text(Layout::BREAKDOWN_ROWS[i].name, rows.transform(), place, "", 40, TEXT, engine::TextAlignment::MiddleRight);
        // The label is a child of its row and fills it, so word and count share one line, aligned
        // to opposite ends, and show together.
        scenes::text(Layout::BREAKDOWN_LABELS[i].name, row.transform(), filling(), BREAKDOWN_WORDS[i].word, 40, BREAKDOWN_WORDS[i].color,
                     engine::TextAlignment::MiddleLeft)
            .bold = true;
    }
}

void addFigures(Transform& panel) {
    // Centred at 225 and 420 wide, the figures cover 15 to 435 right of the middle; the breakdown
    // covers -430 to 0, so the two do not meet.
    Transform& figures = hidden(group(Layout::FIGURES.name, panel, at({0.5f, 0.5f}, {225, -310}, {420, 340}))).transform();
    engine::Text& accuracy = scenes::text(Layout::ACCURACY.name, figures, at({0.5f, 1}, {0, -55}, {420, 100}), "", 84, TEXT);
    accuracy.bold = true;
    // Hangs below the accuracy as its child, not as a child of the figures, so it takes no place
    // there and MAX_COMBO stays at 1.
    scenes::text("Accuracy Label", accuracy.transform(), at({0.5f, 0}, {0, -12}, {420, 40}), "Accuracy", 30, DIM_TEXT);
    scenes::text(Layout::MAX_COMBO.name, figures, at({0.5f, 1}, {0, -170}, {420, 50}), "", 36, TEXT);
    scenes::text(Layout::MEDIAN_OFFSET.name, figures, at({0.5f, 1}, {0, -218}, {420, 44}), "", 30, DIM_TEXT);
    scenes::text(Layout::SPREAD.name, figures, at({0.5f, 1}, {0, -258}, {420, 44}), "", 30, DIM_TEXT);
    scenes::text(Layout::CALIBRATE_HINT.name, figures, at({0.5f, 1}, {0, -315}, {420, 70}), "", 28, GOLD);
}

void addHeading(Transform& panel) {
    scenes::text(Layout::RESULT_HEADING.name, panel, at({0.5f, 1}, {0, -100}, {420, 100}), "", 72, TEXT).bold = true;
}

void addGems(Transform& panel) {
    // Anchored to the top right corner: 280 wide with its centre 180 in, it ends 40 short of the
    // panel's right edge.
    GameObject& balanceGroup = hidden(group(Layout::GEM_BALANCE.name, panel, at({1, 1}, {-180, -120}, {280, 90})));
    scenes::text(Layout::GEM_BALANCE_TEXT.name, balanceGroup.transform(), at({0, 0.5f}, {170, 0}, {180, 90}), "0", 56, TEXT);
    scenes::image("Gem Balance Icon", balanceGroup.transform(), at({0, 0.5f}, {45, 0}, {60, 60}), scenes::sprite(Pictures::GEM, {1, 1}),
                  GEM);
    GameObject& award = hidden(group(Layout::GEM_AWARD.name, panel, at({0.5f, 0.5f}, {0, -545}, {500, 110})));
    // Row and inner add two levels that the layout's paths count: the text is at {7, 0, 0, 0} and
    // the mark at {7, 0, 0, 3}, after the icon and the label.
    GameObject& row = scenes::element("Gem Award Row", award.transform(), filling());
    GameObject& inner = scenes::element("Gem Award Inner", row.transform(), filling());
    // Right-aligned so that the amount ends next to the gem whatever its length: the text's box
    // ends at 30 and the icon begins at 40.
    scenes::text(Layout::GEM_AWARD_TEXT.name, inner.transform(), at({0.5f, 0.5f}, {-50, 0}, {160, 90}), "+0", 64, GOLD,
                 engine::TextAlignment::MiddleRight);
    scenes::image("Gem Icon", inner.transform(), at({0.5f, 0.5f}, {70, 0}, {60, 60}), scenes::sprite(Pictures::GEM, {1, 1}), GEM);
    scenes::text("Gem Award Label", inner.transform(), at({0.5f, 0}, {0, -30}, {400, 40}), "Reward", 32, DIM_TEXT);
    scenes::image(Layout::GEM_AWARD_MARK.name, inner.transform(), at({1, 0.5f}, {0, 0}, {70, 70}), scenes::sprite(Pictures::CHECK, {1, 1}),
                  GOLD);
}

// Three separate sources on the panel's own object, so each of the handler's sounds has its own
// playback and need not cut off another.
void addAudio(GFWGameOverHandler& handler) {
    GameObject& o = handler.gameObject();
    handler.sound = o.addComponent<engine::AudioSource>();
    handler.starFx = o.addComponent<engine::AudioSource>();
    handler.scoreFx = o.addComponent<engine::AudioSource>();
}

}  // namespace

GFWGameOverHandler& ResultPanel::build(Transform& canvas) {
    GameObject& panel = scenes::image("Game Over Panel", canvas, filling(), scenes::sprite(Pictures::SCRIM, {1, 1}), SCRIM).gameObject();
    Transform& t = panel.transform();
    // In the order ResultPanelLayout gives: card, score, breakdown, buttons, gems, heading, figures.
    addCard(t);
    addScore(t);
    addBreakdown(t);
    // Added here directly to take place 5, between the breakdown and the gems. The two buttons
    // cover -380 to -20 and 20 to 380 around the middle.
    GameObject& buttons = hidden(group(Layout::BUTTONS.name, t, at({0.5f, 0}, {0, 220}, {900, 160})));
    scenes::button(Layout::REPLAY.name, buttons.transform(), at({0.5f, 0.5f}, {-200, 0}, {360, 140}), "Retry", ACCENT, TEXT, 56);
    scenes::button(Layout::CLOSE.name, buttons.transform(), at({0.5f, 0.5f}, {200, 0}, {360, 140}), "Close", PLATE, TEXT, 56);
    addGems(t);
    addHeading(t);
    addFigures(t);
    auto& handler = panel.addComponent<GFWGameOverHandler>();
    handler.finalScoreWT = FINAL_SCORE_WAIT;
    handler.buttonControlsWT = BUTTON_CONTROLS_WAIT;
    handler.scoreAnimationSpeed = COUNT_UP_SPEED;
    // Rises from 0 at time 0 to 1 at time 1, slow at both ends.
    handler.scaleCurve = engine::AnimationCurve::easeInOut(0, 0, 1, 1);
    addAudio(handler);
    // Hides everything at once, including the parts left visible above. The groups hidden one by
    // one stay hidden when the panel is shown again, until they are shown themselves.
    panel.setActive(false);
    return handler;
}

}  // namespace quartet
