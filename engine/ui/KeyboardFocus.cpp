/*
 * Keeps the keyboard's focus on a button of the topmost panel, moves it and presses it. The event
 * system calls update() after the touches: it settles whether the ring shows, finds the top panel,
 * has followScope drop a focus that no longer applies, and puts a missing focus on one of the
 * panel's buttons before keys move or press it. That order matters, since navigate() counts on the
 * focus being in the button list. Reading order serves Tab, the fallback focus and ties between
 * arrow targets.
 */
#include "engine/ui/KeyboardFocus.h"

#include <algorithm>
#include <limits>
#include <ranges>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

namespace quartet::engine {

namespace {

bool live(const Component& c) { return c.isActiveAndEnabled() && !c.gameObject().isDestroyed(); }

const RectTransform* boxOf(const Button& button) { return button.gameObject().getComponent<RectTransform>(); }

const Canvas* canvasOf(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const Canvas* canvas = t->gameObject().getComponent<Canvas>()) return canvas;
    return nullptr;
}

// The object's place in its hierarchy: its ancestors' and its own positions among their siblings, from the root.
std::vector<std::size_t> placeOf(const GameObject& object) {
    std::vector<std::size_t> place;
    for (const Transform* t = &object.transform(); t->parent(); t = t->parent()) {
        const auto& siblings = t->parent()->children();
        place.push_back(static_cast<std::size_t>(std::ranges::find(siblings, t) - siblings.begin()));
    }
    // Collected from the object upwards, then turned round so that comparing two places starts at
    // the root: {0, 2} comes before {1}, and a parent's {1} before its child's {1, 0}.
    std::reverse(place.begin(), place.end());
    return place;
}

std::size_t creationPlace(const Canvas* canvas) {
    const auto& all = Engine::current().canvases().all();
    return static_cast<std::size_t>(std::ranges::find(all, canvas) - all.begin());
}

// True when panel a is drawn over panel b: its canvas over b's, or later in the same canvas (a
// child over its parent). Between canvases drawn alike, the later made is on top, as pointers find.
bool over(const FocusScope& a, const FocusScope& b) {
    // Both panels must have a canvas above them, as the pointers are used unchecked; topmostScope
    // passes over panels without one.
    const Canvas* ca = canvasOf(a.gameObject());
    const Canvas* cb = canvasOf(b.gameObject());
    if (ca != cb) {
        if (ca->drawnOver(*cb)) return true;
        if (cb->drawnOver(*ca)) return false;
        return creationPlace(ca) > creationPlace(cb);
    }
    return placeOf(b.gameObject()) < placeOf(a.gameObject());
}

// True when the object is the ancestor or below it.
bool within(const GameObject& object, const GameObject& ancestor) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (t == &ancestor.transform()) return true;
    return false;
}

void collectButtons(const GameObject& object, std::vector<Button*>& out) {
    // Leaves out the whole branch, whereas a button that is merely not interactable still has its
    // children searched.
    if (!object.activeInHierarchy() || object.isDestroyed()) return;
    if (auto* button = const_cast<GameObject&>(object).getComponent<Button>(); button && live(*button) && button->interactable) {
        const RectTransform* box = boxOf(*button);
        const Bounds b = box ? box->screenRect() : Bounds{};
        // Buttons without width or height on screen cannot take the focus. Later steps call
        // screenBox, which uses the box unchecked.
        if (b.extents.x > 0 && b.extents.y > 0) out.push_back(button);
    }
    for (const Transform* child : object.transform().children()) collectButtons(child->gameObject(), out);
}

Bounds screenBox(const Button& button) { return boxOf(button)->screenRect(); }

// Top to bottom; buttons whose middles lie within half a height of a line's first are on that line, left to right.
void readingOrder(std::vector<Button*>& buttons) {
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const Button* a, const Button* b) { return screenBox(*a).center.y > screenBox(*b).center.y; });
    for (auto line = buttons.begin(); line != buttons.end();) {
        const Bounds first = screenBox(**line);
        // Each button is measured against the line's first, not its neighbour, so a gentle
        // staircase does not merge into one line. The smaller half height decides: with a first
        // middle at 100 and half heights of 20 and 10, a button at 92 stays on the line and one at
        // 85 starts the next.
        auto end = std::find_if(line + 1, buttons.end(), [&](const Button* b) {
            const Bounds box = screenBox(*b);
            return first.center.y - box.center.y > std::min(first.extents.y, box.extents.y);
        });
        std::stable_sort(line, end, [](const Button* a, const Button* b) { return screenBox(*a).center.x < screenBox(*b).center.x; });
        line = end;
    }
}

// How far apart two spans of one axis are; 0 when they overlap.
float gap(float aMin, float aMax, float bMin, float bMax) { return std::max(0.0f, std::max(aMin, bMin) - std::min(aMax, bMax)); }

bool contains(const std::vector<Button*>& buttons, const Button* button) {
    return button && std::ranges::find(buttons, button) != buttons.end();
}

bool anyKeyPressed(const Input& input) {
    constexpr Key KEYS[] = {Key::Back,  Key::Space,  Key::Enter,    Key::Backspace, Key::Up,  Key::Down, Key::Left,
                            Key::Right, Key::PageUp, Key::PageDown, Key::Home,      Key::End, Key::Tab,  Key::ShiftTab, Key::Delete};
    return !input.charactersDown().empty() || std::any_of(std::begin(KEYS), std::end(KEYS), [&](Key k) { return input.getKeyDown(k); });
}

bool anyFingerWentDown(const Input& input) {
    const std::vector<Touch>& touches = input.touches();
    return std::any_of(touches.begin(), touches.end(), [](const Touch& t) { return t.phase == TouchPhase::Began; });
}

}  // namespace

// The button is checked at each call, so one that is disabled while focused loses the ring and
// Enter at once, though focused_ still refers to it.
Button* KeyboardFocus::focused() const {
    Button* button = focused_.get();
    return button && live(*button) ? button : nullptr;
}

const RectTransform* KeyboardFocus::ring() const {
    const Button* button = visible_ ? focused() : nullptr;
    if (!button) return nullptr;
    return button->focusFrame ? button->focusFrame.get() : boxOf(*button);
}

FocusScope* KeyboardFocus::topmostScope() {
    FocusScope* top = nullptr;
    for (FocusScope* scope : Engine::current().focusScopes().all()) {
        const Canvas* canvas = live(*scope) ? canvasOf(scope->gameObject()) : nullptr;
        if (!canvas || !canvas->isDrawn()) continue;
        // Replaced only by a panel strictly over the current best, so the result does not hang on
        // the order of the list unless two tie.
        if (!top || over(*scope, *top)) top = scope;
    }
    return top;
}

std::vector<Button*> KeyboardFocus::buttonsIn(const GameObject& root) {
    std::vector<Button*> buttons;
    collectButtons(root, buttons);
    readingOrder(buttons);
    return buttons;
}

// One farther to the side than ahead is not that way.
Button* KeyboardFocus::nearestToward(const Button& from, Vec2 direction, const std::vector<Button*>& buttons) {
    constexpr float SIDEWAYS_WEIGHT = 2;
    const Bounds a = screenBox(from);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (Button* candidate : buttons) {
        if (candidate == &from) continue;
        const Bounds b = screenBox(*candidate);
        const Vec2 d = b.center - a.center;
        const float ahead = d.x * direction.x + d.y * direction.y;
        // Drops buttons behind, level with or barely ahead of the start.
        if (ahead <= 0.5f) continue;
        // The gap lies between the boxes' edges on the other axis, so a wide button overlapping a
        // narrow one above it counts as straight ahead.
        const float sideways =
            direction.x != 0 ? gap(a.min().y, a.max().y, b.min().y, b.max().y) : gap(a.min().x, a.max().x, b.min().x, b.max().x);
        if (sideways > ahead) continue;
        // Favours aligned buttons: one 100 ahead with no gap scores 100, while one 60 ahead with a
        // gap of 30 scores 60 + 2 * 30 = 120 and loses. On equal scores the earlier in reading
        // order stays.
        const float score = ahead + SIDEWAYS_WEIGHT * sideways;
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

void KeyboardFocus::update(const Input& input) {
    const bool typing = input.typingThisFrame();
    const bool wasVisible = visible_;
    // A key wins over a touch in the same frame. Typing never brings the ring up, but a touch can
    // still hide it.
    if (!typing && anyKeyPressed(input)) visible_ = true;
    else if (anyFingerWentDown(input)) visible_ = false;
    FocusScope* scope = topmostScope();
    // Runs even while typing, so a change of panel in that time still resets the focus.
    followScope(scope);
    if (typing) return;
    if (!scope) {
        // Without a panel, Enter can still press a focus that followScope left in place.
        if (input.getKeyDown(Key::Enter)) press();
        return;
    }
    const std::vector<Button*> buttons = buttonsOf(*scope);
    // An unset or disabled focus reads as nullptr, which contains() rejects, so it is replaced
    // just like a button outside the panel.
    if (!contains(buttons, focused())) {
        Button* preferred = scope->defaultButton.get();
        focused_ = contains(buttons, preferred) ? preferred : buttons.empty() ? nullptr : buttons.front();
    }
    // A panel reading the keys itself still gets its focus filled in above, but arrows, Tab and
    // Enter stop here.
    if (!scope->navigates) return;
    // The first key after the mouse shows where the focus is before it moves it.
    if (wasVisible) navigate(input, buttons, scope->takesLeftAndRight);
    // Follows navigate(), so Enter presses the button the focus has just reached. It does not wait
    // for the ring to have been visible.
    if (input.getKeyDown(Key::Enter)) press();
}

void KeyboardFocus::clear() {
    focused_ = nullptr;
    // Forgetting the panel makes the next update treat it as newly on top and start from its
    // default button.
    scope_ = nullptr;
}

// A panel that comes to the top starts its focus over, from its default button; one that goes
// takes its focus with it, leaving a focus the game has set since.
void KeyboardFocus::followScope(FocusScope* scope) {
    if (scope_.get() == scope) return;
    // Read before scope_ is overwritten, because the test below needs the panel that was left.
    const FocusScope* left = scope_.get();
    scope_ = scope;
    const Button* button = focused();
    // A new top panel always drops the old focus. With no panel left, only a dead focus or one
    // inside the departed panel is dropped.
    if (scope || !button || (left && within(button->gameObject(), left->gameObject()))) focused_ = nullptr;
}

void KeyboardFocus::navigate(const Input& input, const std::vector<Button*>& buttons, bool upAndDownOnly) {
    Button* from = focused();
    if (!from || buttons.empty()) return;
    const std::pair<Key, Vec2> arrows[] = {{Key::Up, {0, 1}}, {Key::Down, {0, -1}}, {Key::Left, {-1, 0}}, {Key::Right, {1, 0}}};
    // Arrows pressed in one frame add up: Up moves first, and Right then starts from the button Up
    // reached.
    for (auto [key, direction] : arrows)
        if ((direction.x == 0 || !upAndDownOnly) && input.getKeyDown(key))
            if (Button* next = nearestToward(*from, direction, buttons)) from = next;
    // Looked up after the arrows, so Tab steps on from where they led.
    const auto at = static_cast<std::ptrdiff_t>(std::ranges::find(buttons, from) - buttons.begin());
    const auto count = static_cast<std::ptrdiff_t>(buttons.size());
    if (input.getKeyDown(Key::Tab)) from = buttons[static_cast<std::size_t>((at + 1) % count)];
    // Adding count keeps the left side of % from going negative: with 3 buttons, index 0 gives (0
    // + 3 - 1) % 3 = 2, the last one.
    if (input.getKeyDown(Key::ShiftTab)) from = buttons[static_cast<std::size_t>((at + count - 1) % count)];
    focused_ = from;
}

void KeyboardFocus::press() {
    if (Button* button = focused()) button->click();
}

}  // namespace quartet::engine
