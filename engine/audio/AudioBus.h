#pragma once
// The groups the mixer plays voices in, each with a gain of its own that the player sets.

namespace quartet::engine {

/// The group a voice plays in: songs, or the interface's and the board's effects.
enum class AudioBus { Effects, Music };

}  // namespace quartet::engine
