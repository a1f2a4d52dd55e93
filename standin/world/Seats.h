// Peds in vehicles and on mounts, as the game keeps them.
//
// - A ped in a vehicle (`inVehicle`, `vehicleSeat`) or on a mount (`mount`) has no motion of
//   its own: it rides there like an attached entity (Entities::Parent), at its seat's place
//   in the vehicle (SeatOffset) or in the saddle, so its true position travels with the
//   vehicle. GET_ENTITY_COORDS without `realCoords` answers the vehicle's or mount's own
//   position, as the natives database says.
// - Getting out (the warp-out native, the game's own exit, a vehicle deleted under its
//   riders) puts the ped beside the vehicle on its seat's door side, facing the vehicle's
//   way, at the vehicle's height; a vehicle in the air lets the ped fall to the floor.
// - Warping in is a task: the game takes it up on its next update, at the start of the
//   next frame, and refuses it when the ped is dead or on a mount, the vehicle is gone or wrecked,
//   or another ped holds the seat (and once when a session event says so). A newer task for the
//   same ped replaces an older one, and clearing the ped's tasks drops it.
#pragma once

#include <cstdint>
#include "world/Entities.h"

namespace standin {

struct World;

// Where seat `seat` (-1 the driver's, then 0, 1, ... the passengers') sits in a vehicle's own
// frame: the driver on the left, passengers alternating right and left, row by row backwards.
// The game's seats come from each model's layout; the stand-in has no layouts, so every
// vehicle gets this one.
Vec3 SeatOffset(int seat);
// Where a rider sits on a mount, in the mount's frame.
constexpr float kSaddleHeight = 1.0f;
// How far out from the vehicle's centre line a ped stands after getting out.
constexpr float kBesideVehicle = 1.5f;
// How far from a ped a vehicle can be and still be entered by the game's own enter.
constexpr float kEnterVehicleReach = 10.0f;

// Seats a ped at once, taking it out of any seat or saddle it held (the session's own enter
// and the game's accepted warps).
void SeatPed(Entities& entities, GameEntity& ped, std::int32_t vehicle, int seat);
// Takes a seated ped out beside its vehicle (when that still exists) and leaves it on foot.
void LeaveVehicle(Entities& entities, GameEntity& ped);
// The game's own enter: the ped walks up to the nearest vehicle within kEnterVehicleReach and
// takes the driver's seat. Answers that vehicle, or null (the ped stays on foot) when none is
// in reach.
const GameEntity* EnterNearestVehicle(Entities& entities, GameEntity& ped);
// The ped out of any vehicle and off any mount, standing at `at` (a teleport, the end of a
// cut-scene).
void SetDownOnFoot(Entities& entities, GameEntity& ped, Vec3 at);
// Gives `ped` a warp task for the game's next update.
void QueueWarp(World& world, std::int32_t ped, std::int32_t vehicle, int seat);
// Drops the ped's pending tasks (CLEAR_PED_TASKS).
void ClearTasks(World& world, std::int32_t ped);
// The game's own answer to its enter and leave controls, both on F ("INPUT_ENTER",
// "INPUT_VEH_EXIT"), at the start of a frame: a seated player gets out beside the door once
// the exit has played (kExitTakesMs; they sit on meanwhile); one on foot within
// kGameEnterReach of a vehicle walks up and takes the driver's seat (kEnterTakesMs). Each is
// a task of the player's, so clearing their tasks cancels it, as a script's warp does.
// Simplified: the times and the reach are guesses of the game's animations and prompt; the
// game offers the nearest vehicle, whatever its seats.
constexpr std::uint32_t kEnterControl = 0xCEFD9220;
constexpr std::uint32_t kVehicleExitControl = 0xFEFAB9B4;
constexpr std::uint32_t kExitTakesMs = 700;
constexpr std::uint32_t kEnterTakesMs = 1500;
constexpr float kGameEnterReach = 3.0f;
void RunEnterAndExitControls(World& world);
// The game's task update at the start of a frame: every pending warp taken up or refused,
// every enter or exit that has played done.
void RunPedTasks(World& world);
// Keeps the stored position and rotation of every seated or mounted ped equal to where it
// rides, so that whatever reads them sees the ped where it is.
void FollowRides(Entities& entities);

}  // namespace standin
