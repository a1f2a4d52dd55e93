// The player moved by the session as the game would move them: set down somewhere, out of
// the vehicle, into the nearest one.
#include "script/Verbs.h"

#include "world/Seats.h"

namespace standin::verbs {

std::vector<Verb> PlayerVerbs() {
    return {
        {"player", 3, 4, NeedNumbers,
         [](const ScriptCommand& c, Context& x) {
             // Moved, the player leaves any vehicle or mount behind, as a teleport does.
             if (GameEntity* player = Player(x.world)) {
                 SetDownOnFoot(x.world.entities, *player, Point(c));
                 if (c.words.size() > 3) {
                     player->rotation.z = Number(c.words[3]);
                 }
             }
             return true;
         }},
        {"leave-vehicle", 0, 0, NoCheck,
         [](const ScriptCommand&, Context& x) {
             // The player gets out as the game's own exit would, beside the door.
             if (GameEntity* player = Player(x.world)) {
                 LeaveVehicle(x.world.entities, *player);
             }
             return true;
         }},
        {"enter-vehicle", 0, 0, NoCheck,
         [](const ScriptCommand&, Context& x) {
             // As the game's own enter would: the way into a vehicle the plug-in never seats
             // anyone in (a cargobob).
             GameEntity* player = Player(x.world);
             if (player != nullptr && EnterNearestVehicle(x.world.entities, *player) == nullptr) {
                 x.log << x.where << "enter-vehicle: no vehicle within " << kEnterVehicleReach
                       << " m of the player, who stays on foot\n";
             }
             return true;
         }},
    };
}

}  // namespace standin::verbs
