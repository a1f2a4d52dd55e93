#include "world/World.h"

namespace standin {

// The game's models come from its list (world/GameModels.h) and the session's own props; what
// is left to name here are the other assets the stand-in's game has.
void AddKnownModels(World& world) {
    // The animation dictionaries and particle assets the stand-in's game has: those the
    // plug-in asks for, and one more of each for tests to play with. The game has far more.
    for (const char* name : {"script_re@check_point@small_cart", "mech_loco_m@generic@idle"}) {
        world.streaming.animDictionaries.known.insert(name);
    }
    for (const char* name : {"core", "scr_distance_smoke"}) {
        world.streaming.particleAssets.known.insert(HashOfName(name));
    }
}

}  // namespace standin
