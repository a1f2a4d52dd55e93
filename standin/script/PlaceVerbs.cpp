// What a session sets out in the world: a prop to aim at, the ground, the water.
#include "script/Verbs.h"

#include <cmath>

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
        // water HEIGHT, water none, or water HEIGHT beyond X Y DX DY: only past the line
        // through (X, Y), on the side (DX, DY) points to.
        {"water", 1, 6,
         [](const ScriptCommand& c) -> std::string {
             const auto& w = c.words;
             if (w.size() == 1) {
                 return w[0] == "none" || IsNumber(w[0])
                            ? std::string()
                            : "\"" + w[0] + "\" is neither a height nor none";
             }
             if (w.size() != 6 || w[1] != "beyond") {
                 return "water takes HEIGHT, none, or HEIGHT beyond X Y DX DY";
             }
             for (std::size_t i = 0; i < w.size(); ++i) {
                 if (i != 1 && !IsNumber(w[i])) {
                     return "\"" + w[i] + "\" is not a number";
                 }
             }
             return Number(w[4]) == 0.0f && Number(w[5]) == 0.0f
                        ? "the shore's direction DX DY is 0 0: it points nowhere"
                        : std::string();
         },
         [](const ScriptCommand& c, Context& x) {
             Water& water = x.world.water;
             water = Water{};
             water.present = c.words[0] != "none";
             water.height = water.present ? Number(c.words[0]) : 0.0f;
             if (c.words.size() == 6) {
                 const float dx = Number(c.words[4]);
                 const float dy = Number(c.words[5]);
                 const float length = std::hypot(dx, dy);
                 water.bounded = true;
                 water.shore =
                     Shore{Number(c.words[2]), Number(c.words[3]), dx / length, dy / length};
             }
             return true;
         }},
    };
}

}  // namespace standin::verbs
