// What a session sets out in the world: a prop to aim at, the ground, the water.
#include "script/Verbs.h"

#include "world/Events.h"

namespace standin::verbs {

std::vector<Verb> PlaceVerbs() {
    return {
        {"object", 3, 3, NeedNumbers,
         [](const ScriptCommand& c, Context& x) {
             // A plain prop, something to aim at: it falls to the floor and rests there.
             x.world.entities.Create(EntityKind::Object, HashOfName(kGameBarrelModel), Point(c));
             return true;
         }},
        {"ground", 1, 1, NeedNumbers,
         [](const ScriptCommand& c, Context& x) {
             x.world.ground.height = Number(c.words[0]);
             return true;
         }},
        {"water", 1, 1,
         [](const ScriptCommand& c) {
             return c.words[0] == "none" || IsNumber(c.words[0])
                        ? std::string()
                        : "\"" + c.words[0] + "\" is neither a height nor none";
         },
         [](const ScriptCommand& c, Context& x) {
             x.world.water.present = c.words[0] != "none";
             x.world.water.height = x.world.water.present ? Number(c.words[0]) : 0.0f;
             return true;
         }},
    };
}

}  // namespace standin::verbs
