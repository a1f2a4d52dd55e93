// Particle effects: the looped effects scripts start on entities, kept after they stop so
// that a test can tell a stopped effect from one never started.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/Entities.h"

namespace standin {

struct ParticleEffect {
    std::int32_t handle = 0;
    std::string asset;  // as selected for it
    std::string name;
    std::int32_t entity = 0;
    Vec3 offset;
    Vec3 rotation;
    float scale = 1.0f;
    bool running = true;
};

struct Particles {
    std::vector<ParticleEffect> effects;  // in the order they were started
    // The asset selected for the next effect started; each start uses it up.
    std::string nextAsset;
    std::int32_t nextHandle = 1;
    // Handles a script stopped after their effect had ended (stopped, or its entity gone):
    // in the game such a handle may by then name another effect.
    std::vector<std::int32_t> stopsOfEnded;

    ParticleEffect* Find(std::int32_t handle) {
        for (ParticleEffect& effect : effects) {
            if (effect.handle == handle) {
                return &effect;
            }
        }
        return nullptr;
    }
};

}  // namespace standin
