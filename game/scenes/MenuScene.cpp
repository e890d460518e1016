/*
 * Builds the menu scene in code: the managers first, then a camera, then one canvas holding the
 * home panel, the overlay panels and the splash. A local Menu record carries pointers from step to
 * step, so each builder can bind its buttons to a manager made earlier and hand its panel back to
 * that manager as a reference. Panels are siblings on the canvas, and a later one draws over an
 * earlier one, so the order of calls in build is also the stacking order. Song rows are not made
 * here; makeRow is registered as the prototype the list manager is given.
 */
#include "game/scenes/MenuScene.h"

#include <cassert>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ToneGenerator.h"
#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/render/Camera.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/board/AutoCanvasScaler.h"
#include "game/board/ExitHandler.h"
#include "game/layouts/MenuRowLayout.h"
#include "game/layouts/MessagePanelLayout.h"
#include "game/layouts/Palette.h"
#include "game/layouts/ResultPanelLayout.h"
#include "game/layouts/ReviewPanelLayout.h"
#include "game/layouts/ShopPanelLayout.h"
#include "game/layouts/SongCompletedPanelLayout.h"
#include "game/layouts/ToastLayout.h"
#include "game/layouts/UnlockPanelLayout.h"
#include "game/menu/CurrencyManager.h"
#include "game/menu/GFWContentData.h"
#include "game/menu/GFWDataManager.h"
#include "game/menu/GFWGameOverHandler.h"
#include "game/menu/GFWUIManager.h"
#include "game/menu/Loading.h"
#include "game/menu/LoadingCircle.h"
#include "game/menu/MessagePanel.h"
#include "game/menu/MySongs.h"
#include "game/menu/PreviewGlyph.h"
#include "game/menu/ResultKeys.h"
#include "game/menu/SettingsScreen.h"
#include "game/menu/SongListKeys.h"
#include "game/menu/UnlockConfirmation.h"
#include "game/menu/VibrationManager.h"
#include "game/menu/share.h"
#include "game/scenes/MySongsPanel.h"
#include "game/scenes/Pictures.h"
#include "game/scenes/PracticePanel.h"
#include "game/scenes/ResultPanel.h"
#include "game/scenes/SceneParts.h"
#include "game/scenes/SettingsPanel.h"

namespace quartet {

using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using scenes::art;
using scenes::at;
using scenes::bind;
using scenes::filling;
using scenes::hidden;
using scenes::keyboardPanel;
using scenes::object;
using scenes::Pictures;
using namespace scenes::palette;

namespace {

// ---- scene-set values ----
const Color BACKGROUND{0.05f, 0.06f, 0.12f, 1};
// Slightly see-through, and the header is added to the home panel after the list.
const Color HEADER{0.08f, 0.09f, 0.17f, 0.96f};
const Color HEART{1, 0.36f, 0.52f, 1};
// The lock only catches presses on a locked row's play area: dimming the row under it would take
// its name, stars and badge below a readable contrast, and the lock glyph and buttons say enough.
const Color LOCK{0, 0, 0, 0};
const Color TOAST_GROUND{0.15f, 0.17f, 0.3f, 0.96f};

// The canvas size that the offsets and sizes in this code are written for. Its height is also the
// distance the result panel slides.
const Vec2 CANVAS_REFERENCE{1080, 1920};
// Leaves 40 on each side of the 1080-wide reference canvas.
constexpr float ROW_WIDTH = 1000;
// Measured from the top of the home panel. The header ends at 260, the tabs fill 290 to 400 and
// the search bar 427 to 523, so the list starts 27 below the bar. Moving any of these means
// checking this value again.
constexpr float LIST_TOP = 550;       // below the header, the tabs and the search bar
constexpr float SEARCH_BAR_Y = -475;  // the search bar's centre below the top of the home panel
constexpr float SEARCH_BAR_HEIGHT = 96;
constexpr std::size_t SEARCH_LIMIT = 60;  // characters
constexpr float LIST_BOTTOM = 40;
constexpr float SPINNER_SPEED = 240;
// With a height of 190 the toast spans 40 to 230 above the bottom edge.
constexpr float TOAST_Y = 135;  // its centre above the bottom of the screen
const Vec2 TOAST_SIZE{1000, 190};
constexpr float TOAST_PADDING = 24;
constexpr int TOAST_TEXT_SIZE = 36;
constexpr float RESULT_ENTER_SECONDS = 0.45f;
// Time, rise and final scale of the celebration's exit. They feed the two curves in
// addSongCompleted.
constexpr float CELEBRATION_LEAVE_SECONDS = 0.8f;
constexpr float CELEBRATION_LEAVE_RISE = 900;
constexpr float CELEBRATION_LEAVE_GROWTH = 1.35f;
constexpr int DEFAULT_ICON_SIDE = 128;
constexpr int BESTS_SIZE = 30;
// Eight beats at 120 a minute give a click track 4 seconds long.
constexpr double DEFAULT_CLIP_BEATS_PER_MINUTE = 120;
constexpr int DEFAULT_CLIP_BEATS = 8;

constexpr const char* TITLE = "quartet";
constexpr const char* TAGLINE = "four lanes, one song";
// Over a failure to bring the songs in.
constexpr const char* MESSAGE_TITLE = "Song database";
constexpr const char* FAVOURITES_HINT = "Tap the heart of an unlocked song to keep it here";
constexpr const char* SEARCH_HINT = "Search songs and artists";
constexpr const char* NO_MATCH = "No song or artist matches the search";
constexpr const char* INFO_TEXT =
    "Tap the short tiles and hold the long ones as they reach the bottom of the board. "
    "Every tile you play fills the bar: three stars wait along it. Miss one and you may revive once, "
    "with gems or a video. Completed songs pay gems; gems unlock new songs.";

// The icon of a song whose own icon cannot be downloaded: a note on the accent colour, drawn here.
std::shared_ptr<const engine::Texture> defaultIcon() {
    // The pixels are computed one by one into a 128 by 128 buffer of four bytes each, 65536 bytes
    // in all, which is then moved into a texture shared as const.
    constexpr int side = DEFAULT_ICON_SIDE;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side * side * 4));
    // True for a point on the note. The head is centred on (52, 88), reaching 20 sideways and 14
    // up and down, so its right end at x = 72 runs into the stem, which covers 66 to 74. The flag
    // starts at the stem's top and runs right to 96. The shapes overlap on purpose, as a gap would
    // show as a break in the note.
    const auto inside = [](float x, float y) {
        const float headX = x - 52, headY = y - 88;
        const bool head = headX * headX / 400 + headY * headY / 196 <= 1;  // an upright ellipse, bottom left
        const bool stem = x >= 66 && x <= 74 && y >= 30 && y <= 88;
        const bool flag = x >= 66 && x <= 96 && y >= 30 && y <= 42;
        return head || stem || flag;
    };
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Darkens the ground row by row: 1 at y = 0, 0.825 at y = 64 and about 0.65 in the
            // last row. It stays positive, so the colour never turns negative before the cast to a
            // byte.
            const float shade = 1 - 0.35f * static_cast<float>(y) / side;
            const Color ground{ACCENT.r * shade, ACCENT.g * shade, ACCENT.b * shade, 1};
            const Color c = inside(static_cast<float>(x), static_cast<float>(y)) ? TEXT : ground;
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * side + x) * 4)];
            // The cast truncates, so 0.5 becomes 127. Colour channels have to stay within 0 to 1,
            // because a float outside a byte's range has no defined result when cast.
            p[0] = static_cast<std::uint8_t>(c.r * 255);
            p[1] = static_cast<std::uint8_t>(c.g * 255);
            p[2] = static_cast<std::uint8_t>(c.b * 255);
            // Alpha is set to opaque whatever the palette colour's own alpha is.
            p[3] = 255;
        }
    return std::make_shared<const engine::Texture>(side, side, std::move(rgba));
}

// A rounded button with a centred label. The Button sits on the same object as the picture, so the
// returned reference also gives the parent for further children. An empty label makes no text
// child at all; callers pass one when they lay out their own contents, such as an icon beside a
// price, or need to keep the text to change it later.
engine::Button& pill(const std::string& name, Transform& parent, const scenes::Place& place, const std::string& label, Color color,
                     int fontSize) {
    engine::Image& back = scenes::image(name, parent, place, art(Pictures::PILL), color);
    if (!label.empty()) scenes::text(name + " Label", back.transform(), filling(), label, fontSize, TEXT);
    return back.gameObject().addComponent<engine::Button>();
}

// Like pill, but the picture itself is the button and there is no label.
engine::Button& iconButton(const std::string& name, Transform& parent, const scenes::Place& place, const char* picture, Color color) {
    return scenes::image(name, parent, place, art(picture), color).gameObject().addComponent<engine::Button>();
}

// The button a panel's builder made at an element of its layout.
engine::Button& buttonAt(GameObject& panel, const LayoutElement& element) {
    // Looks the button up by the layout's path instead of having the builder return it. The path
    // must lead to an object with a Button; the assert stops a debug build as soon as a builder
    // and its layout drift apart.
    GameObject* found = engine::descendant(&panel, element.path);
    engine::Button* button = found ? found->getComponent<engine::Button>() : nullptr;
    assert(button && "a button of the panel's layout is not at its path: the builder and its layout disagree");
    return *button;
}

// A full-screen panel: a scrim that catches every press, so nothing below it is pressed.
GameObject& overlayPanel(const std::string& name, Transform& canvas, Color scrim = SCRIM) {
    // The panel starts hidden, so building it shows nothing. It must be made after whatever it is
    // to cover, since siblings made later lie on top.
    return hidden(scenes::image(name, canvas, filling(), art(Pictures::SCRIM), scrim).gameObject());
}

// The objects the builder wires together.
struct Menu {
    // Plain pointers, owning nothing and used only while the scene is being built. The click
    // handlers written in this code hold a ComponentRef or look up an instance instead, because
    // they run long after this record is gone.
    GFWUIManager* ui = nullptr;
    CurrencyManager* wallet = nullptr;
    Loading* loading = nullptr;
    share* sharing = nullptr;
    ExitHandler* exit = nullptr;
    // Set by build from SettingsPanel, not by addManagers. It must be set before addHeader binds
    // the gear button to it.
    SettingsScreen* settings = nullptr;
    MessagePanel* message = nullptr;
    // Set in addHome. The delete question is added to it later, so the home panel has to come
    // first.
    MySongs* mySongs = nullptr;
    GameObject* mySongsMark = nullptr;        // lights the My songs tab
    // Filled by addSongList and addSearchBar, then copied to the My songs panel in addHome. A part
    // added after that copy would stay visible under the My songs tab.
    std::vector<GameObject*> catalogueParts;  // what the My songs tab hides
    UnlockConfirmation* unlock = nullptr;
    SongListKeys* listKeys = nullptr;
    engine::Camera* camera = nullptr;
};

// ---- the song row: its elements sit where MenuRowLayout says ----

// The row's icon with its frame and preview button; returns the icon's image.
engine::Image& addRowIcon(Transform& row) {
    // The number is the child's index under the row. The row's parts are found again through
    // MenuRowLayout, so inserting, removing or reordering children here means checking the paths
    // there.
    GameObject& icon = scenes::element("Icon", row, at({0, 0.5f}, {105, 0}, {150, 150}));  // child 1
    scenes::image("Icon Frame", icon.transform(), filling(-6), art(Pictures::ICON_FRAME), FAINT);
    // Has no picture yet; the caller hands the returned image to the row's data component. Keeping
    // the aspect stops a cover that is not square from being stretched, and presses pass through
    // it.
    engine::Image& picture = scenes::image("Song Icon", icon.transform(), filling(4), nullptr, TEXT);
    picture.preserveAspect = true;
    picture.raycastTarget = false;
    // Draws nothing, but takes child 2 of the icon, which leaves the preview button at child 3.
    scenes::element("Icon Shade", icon.transform(), filling());
    engine::Button& preview =
        iconButton(MenuRowLayout::PREVIEW.name, icon.transform(), at({1, 0}, {-8, 8}, {62, 62}), Pictures::PREVIEW, TEXT);
    // Holds both pictures of the button, so it can show whether this row's preview is playing.
    auto& glyph = preview.gameObject().addComponent<PreviewGlyph>();
    glyph.idle = art(Pictures::PREVIEW);
    glyph.playing = art(Pictures::PREVIEW_STOP);
    return picture;
}

void addRowStars(Transform& row) {
    GameObject& stars = scenes::element("Stars", row, at({0, 0.5f}, {295, -50}, {180, 52}));  // child 2
    // The empty slots come first, as children 0 to 2, so the gold stars drawn at the same places
    // cover them. The centres are 26, 86 and 146; with a width of 48 that leaves gaps of 12 and
    // ends at 170 inside the 180-wide group.
    for (int i = 0; i < 3; ++i)
        scenes::image("Star Slot " + std::to_string(i + 1), stars.transform(),
                      at({0, 0.5f}, {26 + 60.0f * static_cast<float>(i), 0}, {48, 48}), art(Pictures::STAR), EMPTY_SLOT);
    // Children 3 to 5, one gold star over each slot. They start hidden, so a new row shows three
    // empty slots.
    for (int i = 0; i < 3; ++i)
        hidden(scenes::image(MenuRowLayout::STAR[static_cast<std::size_t>(i)].name, stars.transform(),
                             at({0, 0.5f}, {26 + 60.0f * static_cast<float>(i), 0}, {48, 48}), art(Pictures::STAR), GOLD)
                   .gameObject());
}

void addRowUnlock(Transform& row) {
    // Holds the row's unlock controls and the Practice button together. On the 1000-wide row it
    // covers 665 to 995, to the right of the play area, which ends at 640.
    GameObject& unlock = scenes::element("Unlock", row, at({1, 0.5f}, {-170, 0}, {330, 120}));  // child 5
    // The label is left empty because the gem icon and the cost are placed as separate children.
    engine::Button& gems = pill(MenuRowLayout::GEM_UNLOCK.name, unlock.transform(), at({0, 0.5f}, {95, 0}, {190, 84}), "", ACCENT, 40);
    scenes::image("Gem Icon", gems.transform(), at({0, 0.5f}, {40, 0}, {46, 46}), art(Pictures::GEM), GEM).raycastTarget = false;
    scenes::text(MenuRowLayout::COST.name, gems.transform(), at({0, 0.5f}, {120, 0}, {110, 70}), "0", 44, TEXT);
    // Each button says beside it what it does: the gem price's below, the video's above, so the
    // two never meet; the words go when the row is unlocked.
    scenes::text(MenuRowLayout::GEM_UNLOCK_LABEL.name, gems.transform(), at({0.5f, 0}, {0, -27}, {180, 36}), "Unlock", 24, TEXT);
    // The price button's words lie 51 to 87 below the row's middle and the video button's 51 to 87
    // above it. Their widths do overlap, so it is this difference in height that keeps them apart.
    engine::Button& video =
        iconButton(MenuRowLayout::AD_UNLOCK.name, unlock.transform(), at({1, 0.5f}, {-60, 0}, {110, 110}), Pictures::AD, TEXT);
    scenes::text(MenuRowLayout::AD_UNLOCK_LABEL.name, video.transform(), at({0.5f, 1}, {-32, 14}, {210, 36}), "Watch to unlock", 24, TEXT);
    // Between the heart and the play button of an unlocked row, where the price stood: low, on the
    // line of the stars and the difficulty, with the bests above it.
    hidden(
        pill(MenuRowLayout::PRACTICE.name, unlock.transform(), at({0, 0.5f}, {106, -57}, {204, 64}), "Practice", PLATE, 32).gameObject());
}

// Fills the root of a song row prototype. A fresh row looks locked: the lock, the price and the
// video button show, while the heart, the gold stars, the bests and the Practice button are
// hidden. The name and difficulty are blank and the cost is 0, to be filled in for each song.
void makeRow(GameObject& root) {
    auto& rect = root.addComponent<engine::RectTransform>();
    // Both anchors are the same point, the middle of the parent's top edge, so sizeDelta is the
    // row's full size and does not depend on the parent's width.
    rect.anchorMin = rect.anchorMax = {0.5f, 1};
    rect.sizeDelta = {ROW_WIDTH, MenuScene::ROW_HEIGHT};
    Transform& row = root.transform();
    scenes::image("Card", row, filling(), art(Pictures::ROW), ROW);  // child 0
    engine::Image& icon = addRowIcon(row);
    addRowStars(row);
    engine::Text& name =
        scenes::text(MenuRowLayout::NAME.name, row, at({0, 0.5f}, {405, 34}, {400, 104}), "", 42, TEXT, engine::TextAlignment::MiddleLeft);
    engine::Image& badge =
        scenes::image(MenuRowLayout::DIFFICULTY.name, row, at({0, 0.5f}, {505, -50}, {150, 50}), art(Pictures::BADGE_HARD), TEXT);
    scenes::text(MenuRowLayout::DIFFICULTY_TEXT.name, badge.transform(), filling(), "", 30, TEXT);
    // Has to stay after the name and the badge, which are children 3 and 4, so that the unlock
    // group is child 5.
    addRowUnlock(row);
    // An invisible image whose job is to take presses. It is made after the stars, name and badge
    // and lies over them, so pressing any of those inside its 450-wide area plays the song.
    engine::Image& area =
        scenes::image(MenuRowLayout::PLAY_AREA.name, row, at({0, 0.5f}, {415, 0}, {450, MenuScene::ROW_HEIGHT}), nullptr, CLEAR);
    // The keyboard's focus on a row is drawn round the whole row.
    area.gameObject().addComponent<engine::Button>().focusFrame = rect;
    // Focus on the price button is drawn round the whole row as well, so a locked row and an
    // unlocked one look the same under the keyboard.
    if (GameObject* gems = engine::descendant(&root, MenuRowLayout::GEM_UNLOCK.path))
        gems->getComponent<engine::Button>()->focusFrame = rect;
    hidden(iconButton(MenuRowLayout::FAVOURITE.name, row, at({1, 0.5f}, {-375, 0}, {76, 76}), Pictures::HEART_OUTLINE, HEART).gameObject());
    // Made after the play area and centred on the same point, so while the lock is shown it gets
    // the press first. Its glyph takes no presses, so a tap on the glyph lands on the lock too.
    engine::Image& lock = scenes::image(MenuRowLayout::LOCK.name, row, at({0, 0.5f}, {415, 0}, {450, MenuScene::ROW_HEIGHT - 16}),
                                        art(Pictures::PLATE), LOCK);
    scenes::image("Lock Glyph", lock.transform(), at({1, 0.5f}, {-40, 0}, {56, 56}), art(Pictures::LOCK), TEXT).raycastTarget = false;
    // Only a played song has bests, and only an unlocked one is played: they take the place of the
    // gem price, between the heart and the play button, in three short lines above the Practice button.
    engine::Text& bests = scenes::text(MenuRowLayout::BESTS.name, row, at({1, 0.5f}, {-229, 33}, {212, 110}), "", BESTS_SIZE, DIM_TEXT);
    // The text covers 22 below the row's middle to 88 above it, and the Practice button's top is
    // 25 below, so the two clear each other by 3. A larger font or a fourth line needs that gap
    // checked.
    bests.raycastTarget = false;
    hidden(bests.gameObject());

    // Only the name and the icon are handed over directly. The other parts have to be reached
    // through their paths in MenuRowLayout.
    auto& content = root.addComponent<GFWContentData>();
    content.songNameText = engine::ComponentRef<engine::Text>(name);
    content.songImage = engine::ComponentRef<engine::Image>(icon);
}

// ---- panels ----

// Each tab shows its list, hiding the My songs tab's own.
void bindTabs(Menu& m, engine::Button& all, engine::Button& favourites, engine::Button& mine) {
    // The My songs tab is put away first, so its list is not left standing over the one being
    // loaded. Both the instance and the captured reference are tested, because the press comes
    // long after building and either may be missing by then.
    scenes::onClick(all, [ui = engine::ComponentRef<GFWUIManager>(m.ui)] {
        if (MySongs::instance) MySongs::instance->Hide();
        if (ui) ui->OnEditorDataLoaded();
    });
    // The favourites tab lights its own header; the all-songs build lights the other one again.
    scenes::onClick(favourites, [ui = engine::ComponentRef<GFWUIManager>(m.ui)] {
        // Tested before anything else, so without a manager the press changes nothing and the My
        // songs tab stays as it was.
        if (!ui) return;
        if (MySongs::instance) MySongs::instance->Hide();
        if (ui->leftHeader) ui->leftHeader->setActive(false);
        if (ui->rightHeader) ui->rightHeader->setActive(true);
        ui->OnClickFavSong();
    });
    // Captures nothing; the panel is looked up when the tab is pressed.
    scenes::onClick(mine, [] {
        if (MySongs::instance) MySongs::instance->Show();
    });
}

void addTabs(Menu& m, Transform& home) {
    // Anchored to both sides, so the width is the home panel's less 80, which is 1000 on the
    // reference canvas. The tabs are centred at one, three and five sixths of it, and at 310 wide
    // they stand about 23 apart.
    GameObject& tabs = scenes::element("Tabs", home, scenes::Place{{0, 1}, {1, 1}, {0, -345}, {-80, 110}});
    Transform& t = tabs.transform();
    engine::Button& all = pill("All Songs Tab", t, at({1 / 6.0f, 0.5f}, {0, 0}, {310, 96}), "All songs", PLATE, 40);
    engine::Button& favourites = pill("Favourites Tab", t, at({0.5f, 0.5f}, {0, 0}, {310, 96}), "Favourites", PLATE, 40);
    engine::Button& mine = pill("My Songs Tab", t, at({5 / 6.0f, 0.5f}, {0, 0}, {310, 96}), "My songs", PLATE, 40);
    GameObject& left =
        scenes::image("All Songs Header", all.transform(), at({0.5f, 0}, {0, -6}, {200, 8}), art(Pictures::PILL), ACCENT).gameObject();
    // The favourites header lights its tab and says how a song gets into the list.
    GameObject& right = hidden(scenes::element("Favourites Header", home, filling()));
    // This mark hangs from the home panel, not from its tab, so that one switch shows it together
    // with the hint. Its offset must therefore follow the tab by hand: the tab's bottom edge is at
    // -345 - 48 = -393, and the other marks sit 6 below theirs, which gives about -400.
    scenes::image("Favourites Mark", right.transform(), at({0.5f, 1}, {0, -400}, {200, 8}), art(Pictures::PILL), HEART).raycastTarget =
        false;
    scenes::text("Favourites Hint", right.transform(), at({0.5f, 0}, {0, 70}, {900, 60}), FAVOURITES_HINT, 36, DIM_TEXT);
    m.listKeys->allSongsTab = all;
    m.listKeys->favouritesTab = favourites;
    m.listKeys->mySongsTab = mine;
    // The left header starts visible and the other two marks hidden, so the menu opens with All
    // songs lit.
    m.ui->leftHeader = engine::ObjectRef(left);
    m.ui->rightHeader = engine::ObjectRef(right);
    m.mySongsMark = &hidden(
        scenes::image("My Songs Header", mine.transform(), at({0.5f, 0}, {0, -6}, {200, 8}), art(Pictures::PILL), GOLD).gameObject());
    bindTabs(m, all, favourites, mine);
}

void addSongList(Menu& m, Transform& home) {
    // With both anchors stretched, the size is an amount taken off the parent and the offset moves
    // the centre. On a 1920-high panel the height is 1920 - 590 = 1330 and the centre is 255 below
    // the middle, so the list runs from 40 above the bottom to 550 below the top. On a taller
    // screen the list grows and both margins stay.
    engine::Image& viewport =
        scenes::image("Song List", home, scenes::Place{{0, 0}, {1, 1}, {0, (LIST_BOTTOM - LIST_TOP) / 2}, {0, -(LIST_TOP + LIST_BOTTOM)}},
                      nullptr, CLEAR);
    viewport.gameObject().addComponent<engine::RectMask2D>();
    auto& scroll = viewport.gameObject().addComponent<engine::ScrollRect>();
    // Pinned to the viewport's top edge with its pivot there and no height of its own, so whatever
    // height the rows give it extends downwards.
    GameObject& content = scenes::element("Rows", viewport.transform(), scenes::Place{{0, 1}, {1, 1}, {}, {0, 0}, {0.5f, 1}});
    auto& layout = content.addComponent<engine::VerticalLayoutGroup>();
    layout.rowHeight = MenuScene::ROW_HEIGHT;
    layout.spacing = MenuScene::ROW_SPACING;
    layout.paddingTop = 10;
    layout.paddingBottom = 40;
    scroll.content = engine::ComponentRef<engine::RectTransform>(*content.getComponent<engine::RectTransform>());
    m.listKeys->list = scroll;
    m.listKeys->rows = layout;
    m.ui->listingContentTrans = engine::ObjectRef(content);
    // The viewport is listed rather than the rows, so hiding it takes the whole scrolling list
    // away.
    m.catalogueParts.push_back(&viewport.gameObject());
}

// The shop, the info panel and m.settings must exist already, since the buttons here open them.
// That is why the header is built after those panels although it belongs to the home panel.
void addHeader(Menu& m, Transform& home, GameObject& shop, GameObject& info) {
    GameObject& header =
        scenes::image("Header", home, scenes::Place{{0, 1}, {1, 1}, {0, -130}, {0, 260}}, art(Pictures::SCRIM), HEADER).gameObject();
    Transform& h = header.transform();
    scenes::text("Title", h, at({0, 0.5f}, {260, 10}, {440, 120}), TITLE, 88, TEXT, engine::TextAlignment::MiddleLeft);
    // The counter is itself a button that opens the shop. Its label is empty because the gem and
    // the number are placed separately.
    engine::Button& wallet = pill("Gem Counter", h, at({1, 0.5f}, {-310, 10}, {260, 96}), "", PLATE, 40);
    scenes::image("Counter Gem", wallet.transform(), at({0, 0.5f}, {48, 0}, {54, 54}), art(Pictures::GEM), GEM).raycastTarget = false;
    m.wallet->availablegems = scenes::text("Counter", wallet.transform(), at({0, 0.5f}, {160, 0}, {150, 80}), "0", 48, TEXT);
    scenes::showOnClick(wallet, shop, true);
    scenes::showOnClick(iconButton("Info", h, at({1, 0.5f}, {-100, 10}, {96, 96}), Pictures::INFO, TEXT), info, true);
    bind(iconButton("Settings", h, at({1, 0.5f}, {-510, 10}, {96, 96}), Pictures::GEAR, TEXT), m.settings, &SettingsScreen::Open);
}

// Under the tabs: the search field with its clear button, and the button that changes the order.
void addSearchBar(Menu& m, Transform& home) {
    GameObject& bar = scenes::element("Search Bar", home, scenes::Place{{0, 1}, {1, 1}, {0, SEARCH_BAR_Y}, {-80, SEARCH_BAR_HEIGHT}});
    Transform& b = bar.transform();
    // On a 1000-wide bar the box takes the first 680. The order button covers 720 to 1000, and the
    // clear button, centred at 625, is drawn over the box's right end.
    engine::Image& box = scenes::image("Search", b, scenes::Place{{0, 0}, {1, 1}, {-160, 0}, {-320, 0}}, art(Pictures::PILL), PLATE);
    auto& field = box.gameObject().addComponent<engine::InputField>();
    field.characterLimit = SEARCH_LIMIT;
    // Shared by the typed text and the hint, so the first letter appears where the hint began. It
    // leaves 40 free at the left and 80 at the right, where the clear button is.
    const scenes::Place words{{0, 0}, {1, 1}, {-20, 0}, {-120, 0}};
    engine::Text& typed = scenes::text("Search Text", box.transform(), words, "", 40, TEXT, engine::TextAlignment::MiddleLeft);
    // Presses have to reach the box underneath, which carries the input field. The hint is set the
    // same way.
    typed.raycastTarget = false;
    engine::Text& hint = scenes::text("Search Hint", box.transform(), words, SEARCH_HINT, 40, DIM_TEXT, engine::TextAlignment::MiddleLeft);
    hint.raycastTarget = false;
    field.textComponent = engine::ComponentRef<engine::Text>(typed);
    field.placeholder = engine::ComponentRef<engine::Text>(hint);
    field.onValueChanged.add(m.ui, &GFWUIManager::OnSearchChanged);
    // Beside the words, outside the field, so a press on it does not open the keyboard.
    engine::Button& clear = iconButton("Clear Search", b, at({1, 0.5f}, {-375, 0}, {64, 64}), Pictures::CLOSE, DIM_TEXT);
    // The captured reference is tested because the handler outlives this function.
    scenes::onClick(clear, [f = engine::ComponentRef<engine::InputField>(field)] {
        if (f) f->setText("");
    });
    engine::Button& order = pill("Sort Order", b, at({1, 0.5f}, {-140, 0}, {280, SEARCH_BAR_HEIGHT}), "", PLATE, 36);
    // Made separately with an empty string so that the manager holds the text and can write the
    // current order into it.
    m.ui->orderLabel = scenes::text("Sort Order Label", order.transform(), filling(10), "", 36, TEXT);
    bind(order, m.ui, &GFWUIManager::OnClickSortOrder);
    m.ui->searchField = engine::ComponentRef<engine::InputField>(field);
    m.ui->searchClear = engine::ObjectRef(clear.gameObject());
    // Listing the bar covers its children too: the field, the clear button and the order button.
    m.catalogueParts.push_back(&bar);
    // Centred 120 below the top of the list, and hidden until the manager has something to report.
    m.ui->noMatch = scenes::text("No Match", home, at({0.5f, 1}, {0, -LIST_TOP - 120}, {900, 60}), NO_MATCH, 38, DIM_TEXT);
    m.ui->noMatch->gameObject().setActive(false);
}

// The order inside matters. The list and the search bar fill catalogueParts and the tabs make
// mySongsMark, and both are passed to the My songs panel after it is built.
GameObject& addHome(Menu& m, engine::Scene& scene, Transform& canvas, const MenuScene::Settings& settings) {
    GameObject& home = hidden(scenes::element("Home Panel", canvas, filling()));
    addSongList(m, home.transform());
    addTabs(m, home.transform());
    addSearchBar(m, home.transform());
    const MySongsPanel::Settings own{settings.mySongsFolder, static_cast<std::uintmax_t>(settings.fileLimits.audioBytes),
                                     static_cast<std::uintmax_t>(settings.fileLimits.chartBytes)};
    m.mySongs = &MySongsPanel::build(scene, home.transform(), own);
    m.mySongs->tabMark = engine::ObjectRef(m.mySongsMark);
    // Dereferenced at once, so MySongsPanel::build has to have set listContent by the time it
    // returns.
    GameObject& ownRows = *m.mySongs->listContent;
    m.listKeys->mySongsRows = ownRows.getComponent<engine::VerticalLayoutGroup>();
    // Relies on the My songs list having the same shape as the catalogue: the ScrollRect sits on
    // the direct parent of the rows. Another object put between the two would leave the keyboard
    // without that list.
    m.listKeys->mySongsList = ownRows.transform().parent()->gameObject().getComponent<engine::ScrollRect>();
    for (GameObject* part : m.catalogueParts) m.mySongs->catalogueParts.push_back(engine::ObjectRef(part));
    m.ui->HomePanel = engine::ObjectRef(home);
    m.listKeys->home = engine::ObjectRef(home);
    return home;
}

// A centred card on a scrim, with a title; the card is the panel's first child.
Transform& card(GameObject& panel, Vec2 size, const std::string& title) {
    // The title is 120 narrower than the card, so a 900-wide card gives it 780 with 60 free on
    // each side.
    Transform& c = scenes::image("Card", panel.transform(), at({0.5f, 0.5f}, {0, 0}, size), art(Pictures::PANEL), CARD).transform();
    scenes::text("Title", c, at({0.5f, 1}, {0, -90}, {size.x - 120, 110}), title, 72, TEXT);
    return c;
}

// Takes the parent and the panel separately because the cross sits on the card but has to hide the
// whole panel, scrim included.
engine::Button& closeButton(Transform& parent, GameObject& panel) {
    engine::Button& close = iconButton("Close", parent, at({1, 1}, {-70, -70}, {90, 90}), Pictures::CLOSE, TEXT);
    scenes::showOnClick(close, panel, false);
    return close;
}

// The gem panel; its notice sits where ShopPanelLayout says, between the title and the gem.
GameObject& addShop(Menu& m, Transform& canvas) {
    // The numbers at the line ends are child indexes under the panel, and the notice made last is
    // child 10. The cross goes on the card, so it does not shift them. Adding a line here moves
    // the notice, and ShopPanelLayout must then match.
    GameObject& shop = overlayPanel("Shop Panel", canvas);
    Transform& p = shop.transform();
    Transform& c = card(shop, {900, 1100}, "Gems");                                                                      // 0
    scenes::image("Gem", p, at({0.5f, 0.5f}, {0, 225}, {150, 150}), art(Pictures::GEM), GEM);                            // 1
    m.wallet->availablegemsShop = scenes::text("Balance", p, at({0.5f, 0.5f}, {0, 85}, {600, 120}), "0", 100, TEXT);     // 2
    scenes::text("Balance Label", p, at({0.5f, 0.5f}, {0, 0}, {600, 50}), "in your wallet", 40, DIM_TEXT);               // 3
    scenes::image("Divider", p, at({0.5f, 0.5f}, {0, -55}, {700, 4}), art(Pictures::LINE), PLATE);                       // 4
    scenes::text("Earn", p, at({0.5f, 0.5f}, {0, -110}, {760, 54}), "Complete a song to earn its gems.", 38, TEXT);      // 5
    scenes::text("Spend", p, at({0.5f, 0.5f}, {0, -170}, {760, 54}), "Spend them to unlock songs", 38, TEXT);            // 6
    scenes::text("Revive", p, at({0.5f, 0.5f}, {0, -225}, {760, 54}), "or to play on after a miss.", 38, TEXT);          // 7
    scenes::text("Video", p, at({0.5f, 0.5f}, {0, -295}, {760, 54}), "A video unlocks a song for free.", 38, DIM_TEXT);  // 8
    closeButton(c, shop);                                                                                                // (on the card)
    engine::Button& done = pill("Done", p, at({0.5f, 0.5f}, {0, -440}, {400, 110}), "Done", ACCENT, 50);                 // 9
    scenes::showOnClick(done, shop, false);
    // The second argument is the button the keyboard starts on.
    keyboardPanel(shop, &done);
    // Between the card's title and the gem, clear of both.
    hidden(scenes::text(ShopPanelLayout::NOT_ENOUGH_GEMS.name, p, at({0.5f, 0.5f}, {0, 350}, {800, 64}), "Not enough gems", 48, WARN)
               .gameObject());
    m.ui->ShopPanel = engine::ObjectRef(shop);
    return shop;
}

GameObject& addInfo(Menu& m, Transform& canvas) {
    GameObject& info = overlayPanel("Info Panel", canvas);
    Transform& c = card(info, {900, 1100}, "How to play");
    scenes::text("Rules", c, at({0.5f, 0.5f}, {0, 120}, {760, 520}), INFO_TEXT, 40, TEXT);
    // The two buttons are 340 wide and centred 200 either side of the middle, which leaves 60
    // between them.
    bind(pill("Share", c, at({0.5f, 0}, {-200, 160}, {340, 110}), "Share", ACCENT, 48), m.sharing, &share::OnAndroidTextSharingClick);
    bind(pill("Rate", c, at({0.5f, 0}, {200, 160}, {340, 110}), "Rate us", PLATE, 48), m.sharing, &share::RateUs);
    keyboardPanel(info, &closeButton(c, info));
    m.ui->InfoPanel = engine::ObjectRef(info);
    return info;
}

void addNoAd(Menu& m, Transform& canvas) {
    GameObject& noAd = overlayPanel("No Advertisement Panel", canvas);
    Transform& c = card(noAd, {860, 560}, "No video");
    scenes::text("Message", c, at({0.5f, 0.5f}, {0, 10}, {720, 140}), "No video is ready right now.\nTry again in a moment.", 42, DIM_TEXT);
    engine::Button& ok = pill("OK", c, at({0.5f, 0}, {0, 100}, {340, 110}), "OK", ACCENT, 50);
    scenes::showOnClick(ok, noAd, false);
    keyboardPanel(noAd, &ok);
    m.ui->NoAdPanel = engine::ObjectRef(noAd);
}

// The revive offer: the card with its buttons, then the countdown display, where ReviewPanelLayout says.
void addReview(Menu& m, Transform& canvas) {
    GameObject& panel = overlayPanel("Review Panel", canvas);
    Transform& c = card(panel, {900, 980}, "Keep playing?");  // child 0; its title is child 0
    engine::Button& gems = pill(ReviewPanelLayout::REVIVE_WITH_GEMS.name, c, at({0.5f, 0.5f}, {0, 40}, {620, 130}), "", ACCENT, 52);
    scenes::text("Revive Label", gems.transform(), at({0.5f, 0.5f}, {-90, 0}, {300, 100}), "Revive", 52, TEXT);
    scenes::image("Price Gem", gems.transform(), at({0.5f, 0.5f}, {110, 0}, {60, 60}), art(Pictures::GEM), GEM).raycastTarget = false;
    // The 0 only fills the place; the manager keeps this text so it can write the real price.
    m.ui->reviewGemsCount = scenes::text("Price", gems.transform(), at({0.5f, 0.5f}, {210, 0}, {120, 100}), "0", 52, TEXT);
    bind(gems, m.ui, &GFWUIManager::CheckReview);
    engine::Button& ad = pill(ReviewPanelLayout::REVIVE_WITH_VIDEO.name, c, at({0.5f, 0.5f}, {0, -130}, {620, 130}), "", PLATE, 52);
    scenes::image("Video Glyph", ad.transform(), at({0.5f, 0.5f}, {-185, 0}, {70, 70}), art(Pictures::AD), TEXT).raycastTarget = false;
    scenes::text("Video Label", ad.transform(), at({0.5f, 0.5f}, {50, 0}, {360, 100}), "Watch a video", 48, TEXT);
    bind(ad, m.ui, &GFWUIManager::ShowReviewAd);
    scenes::text("Hint", c, at({0.5f, 1}, {0, -190}, {760, 60}), "Play on from here, safe for 3 seconds", 38, DIM_TEXT);  // card child 3
    engine::Button& decline = pill(ReviewPanelLayout::DECLINE.name, c, at({0.5f, 0}, {0, 110}, {420, 100}), "No thanks", FAINT, 44);
    bind(decline, m.ui, &GFWUIManager::NoReview);
    // Starts switched off, so at first the card offers just the two ways to revive. It is reached
    // later through ReviewPanelLayout.
    decline.gameObject().setActive(false);

    // A child of the panel and not of the card. It spans 540 to 740 below the middle, while the
    // card ends at 490.
    GameObject& display = scenes::image(ReviewPanelLayout::COUNTDOWN.name, panel.transform(), at({0.5f, 0.5f}, {0, -640}, {200, 200}),
                                        art(Pictures::ICON_FRAME), GOLD)
                              .gameObject();
    scenes::text(ReviewPanelLayout::COUNTDOWN_NUMBER.name, display.transform(), filling(), "5", 110, TEXT);
    m.ui->gemsPopUp = scenes::text("Gems Notice", panel.transform(), at({0.5f, 0.5f}, {0, 570}, {900, 80}), "Not enough gems", 52, WARN);
    m.ui->gemsPopUp->gameObject().setActive(false);
    keyboardPanel(panel, &gems);
    m.ui->ReviewPanel = engine::ObjectRef(panel);
}

// The celebration: banner, rays, icon frame and title group, where SongCompletedPanelLayout says.
void addSongCompleted(Menu& m, Transform& canvas) {
    // The image is clear, so unlike the overlay panels this one does not darken what is behind it,
    // and the result panel can be seen coming in beneath.
    GameObject& panel = hidden(scenes::image("Song Completed Panel", canvas, filling(), nullptr, CLEAR).gameObject());
    Transform& p = panel.transform();
    // An empty element that keeps index 0, so the banner is child 1.
    scenes::element("Backdrop", p, filling());  // 0
    scenes::text(SongCompletedPanelLayout::BANNER.name, p, at({0.5f, 0.5f}, {0, 620}, {1000, 140}), "Song complete!", 96, GOLD);
    scenes::image(SongCompletedPanelLayout::RAYS.name, p, at({0.5f, 0.5f}, {0, 150}, {1500, 1500}), art(Pictures::RAYS), {1, 1, 1, 0.12f})
        .raycastTarget = false;
    GameObject& frame = scenes::element(SongCompletedPanelLayout::ICON_FRAME.name, p, at({0.5f, 0.5f}, {0, 150}, {460, 460}));
    scenes::image("Frame", frame.transform(), filling(-28), art(Pictures::ICON_FRAME), GOLD);
    GameObject& holder = scenes::element("Icon Holder", frame.transform(), filling());
    scenes::image(SongCompletedPanelLayout::ICON.name, holder.transform(), filling(), nullptr, TEXT).preserveAspect = true;
    GameObject& title = scenes::element(SongCompletedPanelLayout::TITLE_GROUP.name, p, at({0.5f, 0.5f}, {0, -200}, {1000, 140}));
    scenes::text(SongCompletedPanelLayout::SONG_TITLE.name, title.transform(), filling(), "", 72, TEXT);
    // Switched on as the result panel comes in: the celebration rises and grows away.
    auto& animator = panel.addComponent<engine::Animator>();
    // The state has two curves, one for height and one for scale. Over 0.8 seconds the panel rises
    // from 0 to 900 while it grows from 1 to 1.35 times its size, so both end together.
    animator.controller = "celebration";
    animator.defaultState = "leave";
    animator.states = {{"leave",
                        {},
                        engine::AnimationCurve::easeInOut(0, 0, CELEBRATION_LEAVE_SECONDS, CELEBRATION_LEAVE_RISE),
                        engine::AnimationCurve::easeInOut(0, 1, CELEBRATION_LEAVE_SECONDS, CELEBRATION_LEAVE_GROWTH)}};
    keyboardPanel(panel);  // no buttons: the list under it takes no keys
    m.ui->songCompletedPanel = engine::ObjectRef(panel);
}

void addResult(Menu& m, Transform& canvas) {
    GFWGameOverHandler& handler = ResultPanel::build(canvas);
    GameObject& panel = handler.gameObject();
    // The result panel slides up from below the screen when it shows with its animation on.
    auto& animator = panel.addComponent<engine::Animator>();
    // The single state moves the panel from 1920 below its place up to 0 in 0.45 seconds. The
    // empty last curve leaves the scale alone.
    animator.controller = "result";
    animator.defaultState = "enter";
    animator.states = {{"enter", {}, engine::AnimationCurve::easeInOut(0, -CANVAS_REFERENCE.y, RESULT_ENTER_SECONDS, 0), {}}};
    // The panel comes from its own builder, so its buttons are fetched through the layout and
    // wired here, where the manager is known.
    engine::Button& retry = buttonAt(panel, ResultPanelLayout::REPLAY);
    bind(retry, m.ui, &GFWUIManager::Replay);
    keyboardPanel(panel, &retry);
    // Closing the result goes back to the list, as the back key does.
    bind(buttonAt(panel, ResultPanelLayout::CLOSE), m.ui, &GFWUIManager::CloseResult);
    handler.goClip = engine::ToneGenerator::tick();
    handler.socreTic = engine::ToneGenerator::tick();
    handler.tickEnd = engine::ToneGenerator::click();
    handler.highScore = engine::ToneGenerator::cheer();
    handler.gem = engine::ToneGenerator::click();
    // One sound for each of the three stars, with the cheer kept for the last.
    handler.starAudio = {engine::ToneGenerator::click(), engine::ToneGenerator::click(), engine::ToneGenerator::cheer()};
    m.ui->GameOverPanel = engine::ObjectRef(panel);
}

void addLoading(Menu& m, Transform& canvas) {
    GameObject& overlay = overlayPanel("Loading Panel", canvas, {0.02f, 0.02f, 0.05f, 0.6f});
    engine::Image& spinner =
        scenes::image("Spinner", overlay.transform(), at({0.5f, 0.5f}, {0, 0}, {160, 160}), art(Pictures::SPINNER), ACCENT);
    spinner.gameObject().addComponent<LoadingCircle>().speed = -SPINNER_SPEED;
    m.loading->loadingText =
        scenes::text("Loading Text", overlay.transform(), at({0.5f, 0.5f}, {0, -150}, {800, 70}), "Loading", 44, DIM_TEXT);
    // Wide enough for a notice of two lines; it takes no presses, so the rows under it stay usable.
    engine::Image& toastImage = scenes::image("Toast", canvas, at({0.5f, 0}, {0, TOAST_Y}, TOAST_SIZE), art(Pictures::PILL), TOAST_GROUND);
    toastImage.raycastTarget = false;
    // The toast is a child of the canvas, not of the loading panel, so a notice can show while
    // nothing is loading. It is made after that panel and so appears above it.
    GameObject& toast = hidden(toastImage.gameObject());
    scenes::text(ToastLayout::TEXT.name, toast.transform(), filling(TOAST_PADDING), "", TOAST_TEXT_SIZE, TEXT).raycastTarget = false;
    keyboardPanel(overlay);  // no buttons: nothing under it takes keys while it loads
    m.loading->loadingPanel = engine::ObjectRef(overlay);
    m.loading->popup = engine::ObjectRef(toast);
}

// Why the songs could not be brought in, with a Retry; the words and the button sit where MessagePanelLayout says.
void addMessage(Menu& m, Transform& canvas) {
    GameObject& panel = overlayPanel("Message Panel", canvas);
    Transform& c = card(panel, {900, 620}, MESSAGE_TITLE);
    // Empty until there is a failure to explain; the component keeps this text to fill it in.
    m.message->messageText = scenes::text(MessagePanelLayout::MESSAGE.name, c, at({0.5f, 0.5f}, {0, 10}, {760, 200}), "", 42, DIM_TEXT);
    engine::Button& retry = pill(MessagePanelLayout::RETRY.name, c, at({0.5f, 0}, {-210, 110}, {380, 110}), "Retry", ACCENT, 50);
    bind(retry, m.message, &MessagePanel::Retry);
    keyboardPanel(panel, &retry);
    bind(pill(MessagePanelLayout::CLOSE.name, c, at({0.5f, 0}, {210, 110}, {380, 110}), "Close", PLATE, 50), m.message,
         &MessagePanel::Close);
    m.message->panel = engine::ObjectRef(panel);
}

// The question before gems pay for an unlock; its elements sit where UnlockPanelLayout says.
void addUnlockQuestion(Menu& m, Transform& canvas) {
    GameObject& panel = overlayPanel("Unlock Panel", canvas);
    Transform& c = card(panel, {900, 640}, "Unlock song?");
    // Filled in for each question, so it starts empty.
    m.unlock->messageText = scenes::text(UnlockPanelLayout::MESSAGE.name, c, at({0.5f, 0.5f}, {0, 90}, {780, 120}), "", 42, TEXT);
    Transform& dontAsk = scenes::element("Don't Ask Row", c, at({0.5f, 0.5f}, {0, -50}, {780, 100})).transform();
    scenes::text("Don't Ask Label", dontAsk, at({0, 0.5f}, {230, 0}, {460, 100}), "Don't ask again", 40, DIM_TEXT,
                 engine::TextAlignment::MiddleLeft);
    engine::Button& toggle = pill(UnlockPanelLayout::DONT_ASK.name, dontAsk, at({1, 0.5f}, {-100, 0}, {200, 90}), "Off", PLATE, 44);
    bind(toggle, m.unlock, &UnlockConfirmation::ToggleDontAsk);
    // Keeps the button's object rather than its text, so the label reading Off at the start is
    // found beneath it.
    m.unlock->dontAskToggle = engine::ObjectRef(toggle.gameObject());
    engine::Button& confirm = pill(UnlockPanelLayout::CONFIRM.name, c, at({0.5f, 0}, {-200, 110}, {340, 110}), "Unlock", ACCENT, 48);
    bind(confirm, m.unlock, &UnlockConfirmation::Confirm);
    engine::Button& cancel = pill(UnlockPanelLayout::CANCEL.name, c, at({0.5f, 0}, {200, 110}, {340, 110}), "Cancel", PLATE, 48);
    bind(cancel, m.unlock, &UnlockConfirmation::Cancel);
    // The question guards the gems: a second Return must not answer it, so the keyboard starts on Cancel.
    keyboardPanel(panel, &cancel);
    m.unlock->panel = engine::ObjectRef(panel);
}

void addExitPrompt(Menu& m, Transform& canvas) {
    GameObject& prompt = overlayPanel("Exit Panel", canvas);
    // Just tall enough for the title over the two buttons.
    Transform& c = card(prompt, {860, 390}, "Leave the game?");
    bind(pill("Leave", c, at({0.5f, 0}, {-200, 110}, {340, 110}), "Leave", FAINT, 48), m.exit, &ExitHandler::ExitYes);
    engine::Button& stay = pill("Stay", c, at({0.5f, 0}, {200, 110}, {340, 110}), "Stay", ACCENT, 48);
    bind(stay, m.exit, &ExitHandler::ExitNo);
    // The keyboard starts on Stay, so a stray Return does not leave the game.
    keyboardPanel(prompt, &stay);
    m.exit->exitPanel = engine::ObjectRef(prompt);
}

void addSplash(Menu& m, Transform& canvas) {
    // Made directly rather than through overlayPanel because it must be visible from the start.
    // The ground colour is opaque, which hides the menu behind it.
    GameObject& splash = scenes::image("Splash Panel", canvas, filling(), art(Pictures::SCRIM), BACKGROUND).gameObject();
    scenes::image("Logo", splash.transform(), at({0.5f, 0.5f}, {0, 180}, {360, 360}), art(Pictures::LOGO), ACCENT);
    scenes::text("Splash Title", splash.transform(), at({0.5f, 0.5f}, {0, -90}, {900, 160}), TITLE, 130, TEXT);
    scenes::text("Tagline", splash.transform(), at({0.5f, 0.5f}, {0, -200}, {900, 70}), TAGLINE, 44, DIM_TEXT);
    keyboardPanel(splash);  // no buttons: the list under it takes no keys yet
    m.ui->SplashPanel = engine::ObjectRef(splash);
}

// ---- objects ----

void addCamera(Menu& m) {
    GameObject& cam = object("Menu Camera");
    // The camera stands at z = -10 and the confetti 10 in front of it, which puts the burst at z =
    // 0.
    cam.transform().setLocalPosition({0, 0, -10});
    m.camera = &cam.addComponent<engine::Camera>();
    m.camera->backgroundColor = BACKGROUND;
    // Half the visible height in world units, so the view is 9.6 tall.
    m.camera->orthographicSize = 4.8f;
    GameObject& confetti = hidden(object("Confetti", &cam.transform()));
    confetti.transform().setLocalPosition({0, 1.5f, 10});
    scenes::EffectLook look{GOLD, 0.16f, 3.2f, 2.4f, 60, 36, true};
    auto& particles = scenes::effect("Confetti Burst", &confetti.transform(), look);
    // Together with the hidden parent this makes switching the confetti object on the trigger for
    // the burst; no separate call to play is needed.
    particles.playOnAwake = true;
    m.ui->overCamera = engine::ObjectRef(cam);
    m.ui->confetti = engine::ObjectRef(confetti);
}

Transform& addCanvas(Menu& m) {
    // The event system is made here, after addManagers, to keep it behind SongListKeys in creation
    // order.
    GameObject& events = object("Menu Event System");
    events.addComponent<engine::EventSystem>();
    GameObject& canvas = object("Menu Canvas");
    canvas.addComponent<engine::RectTransform>();
    auto& c = canvas.addComponent<engine::Canvas>();
    c.renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
    // The canvas is drawn through the menu camera, so addCamera must have run before this.
    c.worldCamera = engine::ComponentRef<engine::Camera>(*m.camera);
    // Above the board's interface when the revive offer is drawn over the board.
    c.sortingOrder = 10;
    canvas.addComponent<engine::CanvasScaler>().referenceResolution = CANVAS_REFERENCE;
    canvas.addComponent<AutoCanvasScaler>();
    m.ui->canvasObject = engine::ObjectRef(canvas);
    m.ui->eventSystemObj = engine::ObjectRef(events);
    return canvas.transform();
}

void addDataManager(const MenuScene::Settings& settings) {
    auto& data = object("GFWDataManager").addComponent<GFWDataManager>();
    data.version = settings.language;
    data.stallSeconds = settings.stallSeconds;
    data.keptCatalogue = settings.keptCatalogue;
    data.mediaCache = settings.mediaCache;
    data.builtInMusic = settings.builtInMusic;
    // Both fallbacks are generated in code, so they need no file and no download.
    data.defaultTxt = defaultIcon();
    data.defaultClip = engine::ToneGenerator::clickTrack(DEFAULT_CLIP_BEATS_PER_MINUTE, DEFAULT_CLIP_BEATS);
}

// The interface's sounds, and the pictures a row switches between.
void giveUiMedia(GFWUIManager& ui) {
    ui.playClick = engine::ToneGenerator::click();
    ui.outOfGem = engine::ToneGenerator::tick();
    ui.unlockGem = engine::ToneGenerator::cheer();
    ui.unlockAd = engine::ToneGenerator::cheer();
    ui.crowdCheer = engine::ToneGenerator::cheer();
    ui.favouriteFilled = art(Pictures::HEART_FILLED);
    ui.favouriteUnfilled = art(Pictures::HEART_OUTLINE);
    ui.diffEasy = art(Pictures::BADGE_EASY);
    ui.diffMedium = art(Pictures::BADGE_MEDIUM);
    ui.diffHard = art(Pictures::BADGE_HARD);
    ui.unlockedPlayImage = art(Pictures::PLAY);
}

void addUiManager(Menu& m, const MenuScene::Settings& settings) {
    GameObject& ui = object("GFWUIManager");
    m.ui = &ui.addComponent<GFWUIManager>();
    m.ui->jsonFile = settings.catalogue;
    m.ui->filepath = settings.localCatalogue;
    m.ui->fileLimits = settings.fileLimits;
    // The three sources let a song, a button sound and a transition play without cutting each
    // other off. Only the song's source is moved to the music bus; the other two keep their
    // default.
    m.ui->songAudioSource = ui.addComponent<engine::AudioSource>();
    m.ui->songAudioSource->bus = engine::AudioBus::Music;
    m.ui->sound = ui.addComponent<engine::AudioSource>();
    m.ui->transitionFx = ui.addComponent<engine::AudioSource>();
    giveUiMedia(*m.ui);
}

// The menu's other managers, each an object of its own.
void addMenuServices(Menu& m, const MenuScene::Settings& settings) {
    // Each of these components lives on an object of its own rather than on the panel it controls,
    // so hiding a panel does not switch off the component that has to show it again.
    m.wallet = &object("CurrencyManager").addComponent<CurrencyManager>();
    m.loading = &object("Loading").addComponent<Loading>();
    m.message = &object("MessagePanel").addComponent<MessagePanel>();
    m.sharing = &object("Share").addComponent<share>();
    m.sharing->apiData = settings.persistent.apiData;
    m.sharing->storeAddress = settings.storeAddress;
    m.exit = &object("ExitHandler").addComponent<ExitHandler>();
    m.unlock = &object("UnlockConfirmation").addComponent<UnlockConfirmation>();
    // Writes into the list manager, so addUiManager must have run first.
    m.ui->unlockConfirmation = engine::ComponentRef<UnlockConfirmation>(*m.unlock);
    object("ResultKeys").addComponent<ResultKeys>();
    // Made before the event system, so the focus it sets in a frame is the one that frame's Return presses.
    m.listKeys = &object("SongListKeys").addComponent<SongListKeys>();
    object("Vibration").addComponent<VibrationManager>();
}

// Runs before any interface is built, because the panels bind their buttons to these objects and
// store references in them.
void addManagers(Menu& m, const MenuScene::Settings& settings) {
    addDataManager(settings);
    addUiManager(m, settings);
    addMenuServices(m, settings);
}

void build(engine::Scene& scene, const MenuScene::Settings& settings) {
    PersistentObjects::build(settings.persistent);
    Menu m;
    addManagers(m, settings);
    // Must be set before the manager makes its first row, since rows are copies of this template.
    m.ui->rowTemplate = &scene.makePrototype("Song Row", &makeRow);
    addCamera(m);
    Transform& canvas = addCanvas(m);
    // The first panel on the canvas, so the ones that follow open over it.
    GameObject& home = addHome(m, scene, canvas, settings);
    GameObject& shop = addShop(m, canvas);
    GameObject& info = addInfo(m, canvas);
    m.settings = &SettingsPanel::build(canvas);
    PracticePanel::build(canvas);
    // Needs the shop, the info panel and the settings screen, yet still draws under them, because
    // it is added inside the home panel and not to the canvas.
    addHeader(m, home.transform(), shop, info);
    addResult(m, canvas);
    addSongCompleted(m, canvas);  // over the result panel, which it leaves as that comes in
    addReview(m, canvas);
    addNoAd(m, canvas);  // over the revive offer, which opens it
    addUnlockQuestion(m, canvas);
    // Kept out of addHome so that the question lies on the canvas above the panels made so far.
    MySongsPanel::addDeleteQuestion(*m.mySongs, canvas);
    addExitPrompt(m, canvas);
    addMessage(m, canvas);
    addLoading(m, canvas);
    // Last, so the splash covers the rest of the menu while it is shown.
    addSplash(m, canvas);
}

}  // namespace

void MenuScene::registerIn(engine::SceneManager& scenes, Settings settings) {
    // The settings are moved into the stored builder, which then owns them. Each build reads them
    // through a const reference, so loading the menu again starts from the same values, and the
    // caller's object need not stay alive.
    scenes.registerScene(NAME, [settings = std::move(settings)](engine::Scene& scene) { build(scene, settings); });
}

}  // namespace quartet
