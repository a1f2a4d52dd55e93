// Line tests (the game's line-of-sight probes): where a straight line from one point to
// another first meets the ground, the water or an entity.
//
// The world's shapes are kept simple on purpose, enough for shots to land where a player
// would expect them:
// - the ground and the water are the level planes of world/Motion.h (water only where it
//   lies above the ground, and beyond its shore when it has one; the step at the shore has
//   no face of its own: a line meets the water only through its surface);
// - every existing entity is a sphere around its world position, of one radius per kind
//   (BoundRadius): a ped 0.5 m, a vehicle 2.5 m, an object 0.5 m.
// The entity the caller asks to ignore is skipped, and so is everything attached to it
// (its props ride on it and are part of it, as the game's collision treats them).
// A line that starts inside a sphere does not hit it: the probe looks for surfaces ahead.
#pragma once

#include <cstdint>

#include "world/Entities.h"
#include "world/Motion.h"

namespace standin {

float BoundRadius(EntityKind kind);

struct LineHit {
    bool hit = false;
    Vec3 at;                  // the first point met
    std::int32_t entity = 0;  // the entity met, 0 for the ground or the water
};

LineHit TraceLine(const Entities& entities, const Ground& ground, const Water& water,
                  const Vec3& from, const Vec3& to, std::int32_t ignored);

}  // namespace standin
