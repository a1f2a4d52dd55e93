#include "host/NativeRegistry.h"
#include "world/World.h"

namespace standin {

void AddMiscNatives(NativeHandlers& handlers) {
    handlers[HashOf<Native::GET_HASH_KEY>()] = [](NativeContext& call) {
        call.ReturnInt(static_cast<std::int32_t>(HashOfName(call.String(0))));
    };
    // The game answers a pointer to its own copy of the text, valid for this frame.
    handlers[HashOf<Native::VAR_STRING>()] = [](NativeContext& call) {
        call.ReturnString(TheWorld().hud.MakeString(call.String(2)));
    };
    // Game time in milliseconds: the session's clock, which frames advance by their step,
    // from where the session set it. It wraps past the largest signed 32-bit value, as the
    // game's does.
    handlers[HashOf<Native::GET_GAME_TIMER>()] = [](NativeContext& call) {
        const World& world = TheWorld();
        call.ReturnInt(static_cast<std::int32_t>(world.tick + world.events.gameClockOffset));
    };
}

}  // namespace standin
