#pragma once
// The colours the game's interface shares, so that the menu, the board's panels and the result
// panel look alike: every scene builder takes them from here. A colour only one scene shows stays
// with that scene's builder; the board's colours, which its themes change, stay with the board.
#include "engine/render/Color.h"

namespace quartet::scenes::palette {

// ---- ink ----
inline constexpr engine::Color TEXT{1, 1, 1, 1};
inline constexpr engine::Color DIM_TEXT{1, 1, 1, 0.7f};  // labels and hints beside the main text

// ---- grounds ----
inline constexpr engine::Color SCRIM{0.02f, 0.02f, 0.05f, 0.78f};  // over the whole screen under a panel: dimmed, still seen
inline constexpr engine::Color CARD{0.1f, 0.11f, 0.2f, 0.98f};     // the card a panel's content sits on
inline constexpr engine::Color PLATE{1, 1, 1, 0.1f};               // white glass: plates, dividers and quiet buttons
inline constexpr engine::Color FAINT{1, 1, 1, 0.14f};              // fainter glass: frames and tracks
inline constexpr engine::Color EMPTY_SLOT{1, 1, 1, 0.42f};         // a star not yet earned: quiet, yet 3:1 against a row
inline constexpr engine::Color ROW{0.13f, 0.15f, 0.27f, 0.92f};    // a song's row, in every tab
inline constexpr engine::Color CLEAR{0, 0, 0, 0};                  // a box that only catches presses or holds others

// ---- accents ----
inline constexpr engine::Color ACCENT{0.25f, 0.6f, 1, 1};  // the button that goes on
inline constexpr engine::Color GOLD{1, 0.82f, 0.3f, 1};    // stars, rewards and the progress towards them
inline constexpr engine::Color GEM{0.55f, 1, 0.85f, 1};

// ---- judgements: each in the colour of its picture on the board ----
inline constexpr engine::Color JUDGED_GOOD{0.29f, 0.87f, 0.5f, 1};
inline constexpr engine::Color JUDGED_GREAT{0.22f, 0.74f, 0.97f, 1};
inline constexpr engine::Color JUDGED_PERFECT{1, 0.69f, 0.13f, 1};
inline constexpr engine::Color MISSED{1, 0.36f, 0.4f, 1};
inline constexpr engine::Color WARN{1, 0.42f, 0.35f, 1};  // what went wrong, said in the list

}  // namespace quartet::scenes::palette
