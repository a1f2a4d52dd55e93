// Help texts: the game keeps one cached objective, which a print shows once.
#include "host/NativeRegistry.h"
#include "world/World.h"

namespace standin {

void AddUiLogNatives(NativeHandlers& handlers) {
    handlers[HashOf<Native::UILOG_SET_CACHED_OBJECTIVE>()] = [](NativeContext& call) {
        TheWorld().hud.cachedObjective = call.String(0);
    };
    handlers[HashOf<Native::UILOG_PRINT_CACHED_OBJECTIVE>()] = [](NativeContext&) {
        Hud& hud = TheWorld().hud;
        if (!hud.cachedObjective.empty()) {
            hud.objectivesShown.push_back(hud.cachedObjective);
        }
    };
    // Only the game's memory of having shown the objective: nothing to see.
    handlers[HashOf<Native::UILOG_CLEAR_HAS_DISPLAYED_CACHED_OBJECTIVE>()] = [](NativeContext&) {};
    handlers[HashOf<Native::UILOG_CLEAR_CACHED_OBJECTIVE>()] = [](NativeContext&) {
        TheWorld().hud.cachedObjective.clear();
    };
}

}  // namespace standin
