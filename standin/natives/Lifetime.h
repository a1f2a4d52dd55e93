// What the natives that make and delete entities share across their families.
#pragma once

#include <cstdint>

#include "host/NativeRegistry.h"
#include "world/World.h"

namespace standin {

// Whether `model` has been requested and has had its frames to load.
bool ModelLoaded(const World& world, std::uint32_t model);
// Whether the game has the model and it is of that kind, loaded or not.
bool ModelOfKind(World& world, std::uint32_t model, ModelKind kind);

// Whether the session made the next creation of `model` fail (world/Events.h); the failure
// is used up.
bool TakeFailingCreate(World& world, std::uint32_t model);

// Marks an entity just made by a creation native as the calling script thread's own.
void MarkMadeByCallingScript(GameEntity& entity);
// Whether the entity is a mission entity of the calling script thread, which alone may delete
// it.
bool MissionEntityOfCaller(const GameEntity& entity);

// Deletes the entity whose handle argument 0 points at, when it exists and is of `kind`
// (never the player's ped), and writes 0 back into the handle.
void DeleteEntityAt(NativeContext& call, EntityKind kind);

}  // namespace standin
