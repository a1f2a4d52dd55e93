// What the game does to the world on its own, beside anything a script asks: it deletes
// entities (its own clean-up, or a script's delete native), wrecks vehicles, kills and
// respawns the player, hands the player a new horse, and gives a freed handle to an entity
// of its own. The session language's events (script/ScriptRunner.cpp) play these.
//
// Simplified: the game's timings (how long the death screen lasts) are fixed numbers here,
// and a respawn leaves the player's visibility as it was, as nothing says the game resets
// it: a plug-in that hid the player must show them again itself.
#pragma once

#include <cstdint>

#include "world/Entities.h"

namespace standin {

struct World;

// Game time from the player's death to the respawn.
constexpr std::uint32_t kRespawnDelayMs = 4000;
// The prop the game places of its own: a reused handle's new owner, a session's "object".
constexpr const char kGameBarrelModel[] = "p_barrel03x";
// The vehicle of its own the game may give a freed handle to instead, its engine running: a
// model no add-on vehicle is built on, as the game's own traffic is.
constexpr const char kGameCartModel[] = "cart01";
// The model of the horse the game hands the player (MountNewHorse).
constexpr const char kGameHorseModel[] = "a_c_horse_morgan_bay";

// Deletes an entity (not the player's ped): what was attached to it stays loose where it
// was, its riders stand beside it (or where the saddle was), its pending tasks go, and its
// handle is remembered as gone.
void RemoveEntity(World& world, std::int32_t handle);
// Deletes the entity and gives its handle to a new entity of the game's own, standing where
// the old one stood: a barrel, or a cart with its engine running. Answers the new entity, or
// null when the handle named nothing.
enum class ReusedAs { Barrel, Vehicle };
GameEntity* ReuseHandle(World& world, std::int32_t handle, ReusedAs as = ReusedAs::Barrel);
// An explosion at the vehicle wrecks it: its engine dies, it stops, the game refuses to seat
// anyone in it, and whoever sat in it is thrown out beside it.
void WreckVehicle(World& world, GameEntity& vehicle);
// The player dies where they are, out of any vehicle and off any mount, and respawns at
// `at` kRespawnDelayMs of game time later, alive and on foot.
void KillPlayer(World& world, Vec3 respawnAt);
// The game's side of a frame's start: a respawn that is due happens.
void RunRespawn(World& world);
// The game gives the player a new horse standing beside them and seats them on it: it is
// their last mount from then on.
GameEntity& MountNewHorse(World& world);
// Notes a script's call that names a gone handle (see Entities::goneHandles).
void NoteStaleHandle(World& world, const char* native, std::int32_t handle);

}  // namespace standin
