#pragma once
// What the page's address and the page's tests may ask of the game in a browser:
//   ?autoplay       the autoplay player takes every tile of each run a touch starts, and declines
//   ?autoplay=N     the revive offer; with N only the first N tiles of each run
//   Module.quartetPoint(name, index)   where a person would touch: "row-play" (the row of that
//                   listing index), "start-tile", "decline-revive", "result-replay", "my-songs-tab",
//                   "add-song", "my-song-play" (the My songs row at that place) or "search-field", in
//                   CSS pixels,
//                   [x, y], or null while it is not shown
// so a test drives the page through real touches and reads the run's outcome off the console.
// PageAutomation.js, run before the program, turns the screen points exported here into the page's.
#include "backends/sdl/Window.h"
#include "engine/core/Engine.h"

namespace quartet::web {

/// Puts the autoplay player into the running menu when the page's address asks for it.
void startAutoplayIfAsked(engine::Engine& engine);
/// Lets the page ask where the game's elements are on the canvas, through the window that lays
/// the board out on it; the window must outlive the page's questions.
void answerTouchPoints(const sdl::Window& window);

}  // namespace quartet::web
