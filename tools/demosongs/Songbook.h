#pragma once
// The demo songs: public-domain melodies transcribed note by note, with their accompaniment,
// tempo, difficulty, gem values and icon look.
#include "tools/demosongs/Melody.h"

#include <vector>

namespace quartet::demosongs {

class Songbook {
public:
    /// Every demo song, in catalogue order; identifiers are "1001" upwards.
    static std::vector<Melody> all();
};

}  // namespace quartet::demosongs
