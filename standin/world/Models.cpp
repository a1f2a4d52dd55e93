#include "world/World.h"

namespace standin {

void AddKnownModels(World& world) {
    static const char* const kModels[] = {
        // Vehicles the add-on bodies ride on.
        "buggy01",
        "buggy02",
        "coach4",
        "cart01",
        "wagon02x",
        "handcart",
        "boatsteam02x",
        "canoe",
        "rowboat",
        "keelboat",
        "hotairballoon01",
        // Props used as bodies, wheels, rotors, markers and lights.
        "p_wheelbarrow01x",
        "p_pebble04x",
        "p_steamerlight01x",
        "p_stageshelllight_red01x",
        // What the session language's "object" places to aim at.
        "p_barrel01x",
    };
    for (const char* name : kModels) {
        world.streaming.models[HashOfName(name)].name = name;
    }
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
