/*
 * Builds the tab for the player's own songs, the question asked before one is deleted, and the
 * component that runs both. One function registers the row prototype, creates the hidden panel and
 * the MySongs component, then passes that component through helpers that create widgets and store
 * references to them in its fields. Button clicks travel the other way, through handlers bound to
 * the same component. The delete question is built by a separate call that takes an existing
 * MySongs, so the tab has to be built first.
 */
#include "game/scenes/MySongsPanel.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/layouts/MySongRowLayout.h"
#include "game/layouts/Palette.h"
#include "game/menu/MySongs.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/Pictures.h"
#include "game/scenes/SceneParts.h"

namespace quartet {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using scenes::art;
using scenes::at;
using scenes::filling;
using scenes::hidden;
using scenes::Pictures;
using namespace scenes::palette;

namespace {

// ---- scene-set values ----
constexpr float ROW_WIDTH = 1000;
constexpr float PANEL_TOP = 420;  // below the tabs
constexpr float PANEL_BOTTOM = 40;
// The status text is centred 272 below the panel's top and is 110 high, so it ends at 327. The
// list starts 13 units under that; moving or enlarging anything above it means raising this value
// too.
constexpr float LIST_TOP = 340;  // below the button, the progress bar and the words
constexpr const char* ADD_LABEL = "Add your own song";
constexpr const char* EMPTY_HINT =
    "Songs you add from your own music show here: press Add your own song or, on a computer, drop an Ogg Vorbis file on the window.";

// The label is a child stretched over the picture and ignores pointer hits, so a press lands on
// the back image, whose object carries the button.
engine::Button& pill(const std::string& name, Transform& parent, const scenes::Place& place, const std::string& label, Color color,
                     int fontSize) {
    engine::Image& back = scenes::image(name, parent, place, art(Pictures::PILL), color);
    scenes::text(name + " Label", back.transform(), filling(), label, fontSize, TEXT).raycastTarget = false;
    return back.gameObject().addComponent<engine::Button>();
}

engine::Button& iconButton(const std::string& name, Transform& parent, const scenes::Place& place, const char* picture, Color color) {
    return scenes::image(name, parent, place, art(picture), color).gameObject().addComponent<engine::Button>();
}

// ---- the row: its elements sit where MySongRowLayout says ----

void makeRow(GameObject& root) {
    // Anchored to the top centre with a fixed size. The height comes from the same constant the
    // list's layout group uses, so the drawn row and the space reserved for it stay equal.
    auto& rect = root.addComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 1};
    rect.sizeDelta = {ROW_WIDTH, MenuScene::ROW_HEIGHT};
    // Creation order matters from here on: the numbers at the line ends are child positions under
    // the row. An element inserted or moved in between shifts the ones after it.
    Transform& row = root.transform();
    scenes::image("Card", row, filling(), art(Pictures::ROW), ROW);                        // 0
    GameObject& icon = scenes::element("Icon", row, at({0, 0.5f}, {105, 0}, {150, 150}));  // 1
    scenes::image("Icon Frame", icon.transform(), filling(-6), art(Pictures::ICON_FRAME), FAINT);
    engine::Image& picture = scenes::image(MySongRowLayout::ICON.name, icon.transform(), filling(4), nullptr, TEXT);
    picture.preserveAspect = true;
    picture.raycastTarget = false;
    // The box is 460 wide around x 430, so it spans 200 to 660 and stops short of the play button,
    // whose left edge is at 710 in a row 1000 wide.
    scenes::text(MySongRowLayout::NAME.name, row, at({0, 0.5f}, {430, 50}, {460, 60}), "", 42, TEXT, engine::TextAlignment::MiddleLeft);
    scenes::text(MySongRowLayout::ARTIST.name, row, at({0, 0.5f}, {430, -8}, {460, 40}), "", 30, DIM_TEXT,
                 engine::TextAlignment::MiddleLeft);
    GameObject& stars = scenes::element("Stars", row, at({0, 0.5f}, {295, -60}, {180, 52}));  // 4
    for (int i = 0; i < 3; ++i)
        scenes::image("Star Slot " + std::to_string(i + 1), stars.transform(),
                      at({0, 0.5f}, {26 + 60.0f * static_cast<float>(i), 0}, {48, 48}), art(Pictures::STAR), EMPTY_SLOT);
    // The gold stars repeat the slots' positions, 26, 86 and 146, and are created after them so
    // that they draw on top. They start hidden: with only the first two shown, the slot at 146
    // still looks empty.
    for (int i = 0; i < 3; ++i)
        hidden(scenes::image(MySongRowLayout::STAR[static_cast<std::size_t>(i)].name, stars.transform(),
                             at({0, 0.5f}, {26 + 60.0f * static_cast<float>(i), 0}, {48, 48}), art(Pictures::STAR), GOLD)
                   .gameObject());
    // The medium picture is only a starting value; build hands MySongs the pictures for all three
    // difficulties. The text is a child of the badge and so moves with it.
    engine::Image& badge =
        scenes::image(MySongRowLayout::DIFFICULTY.name, row, at({0, 0.5f}, {505, -60}, {150, 50}), art(Pictures::BADGE_MEDIUM), TEXT);
    scenes::text(MySongRowLayout::DIFFICULTY_TEXT.name, badge.transform(), filling(), "", 30, TEXT);
    // The keyboard's focus on the play button is drawn round the whole row.
    iconButton(MySongRowLayout::PLAY.name, row, at({1, 0.5f}, {-230, 0}, {120, 120}), Pictures::PLAY, TEXT).focusFrame = rect;
    iconButton(MySongRowLayout::DELETE.name, row, at({1, 0.5f}, {-80, 0}, {90, 90}), Pictures::CLOSE, DIM_TEXT);
}

// ---- the tab's content ----

void addAddButton(MySongs& songs, Transform& panel) {
    scenes::bind(pill("Add Song", panel, at({0.5f, 1}, {0, -60}, {640, 100}), ADD_LABEL, ACCENT, 44), &songs, &MySongs::OnClickAdd);
}

void addProgress(MySongs& songs, Transform& panel) {
    // The whole group starts hidden, and MySongs gets a reference to it besides the text and the
    // bar, so one switch covers all its parts.
    GameObject& group = hidden(scenes::element("Progress", panel, at({0.5f, 1}, {0, -170}, {900, 100})));
    songs.progressText = scenes::text("Progress Text", group.transform(), at({0.5f, 1}, {0, -22}, {900, 44}), "", 34, TEXT);
    engine::Image& frame =
        scenes::image("Progress Frame", group.transform(), at({0.5f, 0}, {0, 22}, {900, 32}), art(Pictures::BAR_FRAME), FAINT);
    engine::Image& fill = scenes::image("Progress Fill", frame.transform(), filling(4), art(Pictures::BAR_FILL), ACCENT);
    // A filled image shows only a share of its picture, so progress changes the fill amount and
    // leaves the rectangle alone. It starts at 0, an empty bar.
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::Image::FillMethod::Horizontal;
    fill.setFillAmount(0);
    songs.progress = engine::ObjectRef(group);
    songs.progressBar = engine::ComponentRef<engine::Image>(fill);
}

void addList(MySongs& songs, Transform& panel) {
    // Stretched over the panel but 340 shorter and moved down by half of that, 170, which lowers
    // the top edge by 340 and keeps the bottom edge on the panel's.
    engine::Image& viewport =
        scenes::image("My Song List", panel, scenes::Place{{0, 0}, {1, 1}, {0, -LIST_TOP / 2}, {0, -LIST_TOP}}, nullptr, CLEAR);
    viewport.gameObject().addComponent<engine::RectMask2D>();
    auto& scroll = viewport.gameObject().addComponent<engine::ScrollRect>();
    // Spans the viewport's width with its pivot on the top edge, so added height extends it
    // downwards and the first row stays at the top.
    GameObject& content = scenes::element("My Song Rows", viewport.transform(), scenes::Place{{0, 1}, {1, 1}, {}, {0, 0}, {0.5f, 1}});
    auto& layout = content.addComponent<engine::VerticalLayoutGroup>();
    layout.rowHeight = MenuScene::ROW_HEIGHT;
    layout.spacing = MenuScene::ROW_SPACING;
    layout.paddingTop = 10;
    layout.paddingBottom = 40;
    scroll.content = engine::ComponentRef<engine::RectTransform>(*content.getComponent<engine::RectTransform>());
    songs.listContent = engine::ObjectRef(content);
    // A child of the viewport, not of the content, so the layout group doesn't place it as a row
    // and it doesn't scroll.
    songs.emptyHint = scenes::text("Empty Hint", viewport.transform(), at({0.5f, 1}, {0, -120}, {900, 200}), EMPTY_HINT, 38, DIM_TEXT);
}

}  // namespace

void MySongsPanel::addDeleteQuestion(MySongs& songs, Transform& canvas) {
    // Parented to the canvas instead of the tab's panel, so the scrim covers the full screen and
    // the question doesn't depend on the tab being visible.
    GameObject& question = hidden(scenes::image("Delete Song Panel", canvas, filling(), art(Pictures::SCRIM), SCRIM).gameObject());
    Transform& c =
        scenes::image("Card", question.transform(), at({0.5f, 0.5f}, {0, 0}, {900, 620}), art(Pictures::PANEL), CARD).transform();
    scenes::text("Title", c, at({0.5f, 1}, {0, -90}, {780, 110}), "Delete song?", 72, TEXT);
    songs.deleteMessage = scenes::text("Delete Message", c, at({0.5f, 0.5f}, {0, 30}, {780, 200}), "", 40, TEXT);
    scenes::bind(pill("Delete", c, at({0.5f, 0}, {-200, 110}, {340, 110}), "Delete", WARN, 48), &songs, &MySongs::ConfirmDelete);
    engine::Button& cancel = pill("Cancel", c, at({0.5f, 0}, {200, 110}, {340, 110}), "Cancel", PLATE, 48);
    scenes::bind(cancel, &songs, &MySongs::CancelDelete);
    // The question guards the song: a second Delete or Return must not answer it, so the keyboard starts on Cancel.
    scenes::keyboardPanel(question, &cancel);
    songs.deletePanel = engine::ObjectRef(question);
}

MySongs& MySongsPanel::build(engine::Scene& scene, Transform& home, const Settings& settings) {
    const GameObject& row = scene.makePrototype("My Song Row", &makeRow);
    // The stretched panel loses 420 + 40 = 460 in height and its centre moves by (40 - 420) / 2 =
    // -190, which leaves exactly 420 free above it and 40 below.
    GameObject& panel = hidden(scenes::element(
        "My Songs", home, scenes::Place{{0, 0}, {1, 1}, {0, (PANEL_BOTTOM - PANEL_TOP) / 2}, {0, -(PANEL_TOP + PANEL_BOTTOM)}}));
    // Its own object, always active: it takes dropped files and charts them whichever tab shows.
    auto& songs = scenes::object("MySongs").addComponent<MySongs>();
    songs.folder = settings.folder;
    songs.maxFileBytes = settings.maxFileBytes;
    songs.maxChartBytes = settings.maxChartBytes;
    // Stored as a plain pointer to the prototype obtained from the scene, so the prototype must
    // live as long as MySongs uses it.
    songs.rowTemplate = &row;
    songs.panel = engine::ObjectRef(panel);
    songs.diffEasy = art(Pictures::BADGE_EASY);
    songs.diffMedium = art(Pictures::BADGE_MEDIUM);
    songs.diffHard = art(Pictures::BADGE_HARD);
    addAddButton(songs, panel.transform());
    addProgress(songs, panel.transform());
    songs.statusText = scenes::text("Status", panel.transform(), at({0.5f, 1}, {0, -272}, {960, 110}), "", 30, DIM_TEXT);
    addList(songs, panel.transform());
    return songs;
}

}  // namespace quartet
