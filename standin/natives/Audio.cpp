/*
 * Logs sound calls without playing anything: starts and stops go into one list in call order,
 * stamped with the frame, and a stop removes no earlier entry.
 */
#include "host/NativeRegistry.h"
#include "world/World.h"

namespace standin {

void AddAudioNatives(NativeHandlers& handlers) {
    handlers[HashOf<Native::STOP_SOUND_WITH_NAME>()] = [](NativeContext& call) {
        World& world = TheWorld();
        world.hud.sounds.push_back(SoundEvent{world.frame, call.String(0), call.String(1), true});
    };
    handlers[HashOf<Native::PLAY_SOUND_FRONTEND>()] = [](NativeContext& call) {
        World& world = TheWorld();
        world.hud.sounds.push_back(SoundEvent{world.frame, call.String(0), call.String(1), false});
    };
}

}  // namespace standin
