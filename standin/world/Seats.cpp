/*
 * Puts peds into vehicles and takes them out, either at once or through tasks waiting in
 * entities.warpTasks. QueueWarp and RunEnterAndExitControls add tasks; RunPedTasks empties the
 * list and carries out, drops, refuses or puts back each one. Seating goes through SeatPed, which
 * ends with FollowRides so that the stored position matches the seat straight away. LeaveVehicle
 * works out the place beside the vehicle itself, and needs the seat fields still set to do so.
 */
#include "world/Seats.h"

#include <algorithm>

#include "world/Transform.h"
#include "world/World.h"

namespace standin {

Vec3 SeatOffset(int seat) {
    if (seat < 0) {
        return Vec3{-0.4f, 0.0f, 0.5f};
    }
    const float side = seat % 2 == 0 ? 0.4f : -0.4f;
    // Integer division pairs the seats: 0 gives row 0, beside the driver; 1 and 2 give row 1; 3
    // and 4 give row 2. Even seats are on the right, odd ones on the left.
    const float row = static_cast<float>((seat + 1) / 2);
    return Vec3{side, -row, 0.5f};
}

namespace {

// The ped's door side: the seat's own side of the vehicle.
float DoorSide(int seat) {
    return SeatOffset(seat).x < 0.0f ? -1.0f : 1.0f;
}

// `by` is left out of the search, so a ped warped into the seat it already holds is not refused
// because of itself. A dead ped still holds its seat.
bool SeatTaken(const Entities& entities, std::int32_t vehicle, int seat, std::int32_t by) {
    return std::any_of(entities.all.begin(), entities.all.end(), [&](const auto& item) {
        const GameEntity& other = item.second;
        return other.exists && other.handle != by && other.kind == EntityKind::Ped &&
               other.inVehicle == vehicle && other.vehicleSeat == seat;
    });
}

// Why the game would not take the task up, or empty when it would.
std::string Refusal(Entities& entities, const WarpTask& task) {
    // The checks go from ped to vehicle to seat, and the first to fail gives the reason. Both
    // pointers are tested for null before their fields are read.
    const GameEntity* ped = entities.Find(task.ped);
    const GameEntity* vehicle = entities.Find(task.vehicle);
    if (ped == nullptr || ped->kind != EntityKind::Ped) {
        return "the ped is gone";
    }
    if (ped->dead) {
        return "the ped is dead";
    }
    if (ped->mount != 0) {
        return "the ped is on a mount";
    }
    if (vehicle == nullptr || vehicle->kind != EntityKind::Vehicle) {
        return "the vehicle is gone";
    }
    if (vehicle->dead) {
        return "the vehicle is wrecked";
    }
    if (SeatTaken(entities, task.vehicle, task.seat, task.ped)) {
        return "the seat is taken";
    }
    return {};
}

// The vehicle nearest the ped within `reach` metres, or null.
const GameEntity* NearestVehicle(const Entities& entities, const GameEntity& ped, double reach) {
    const GameEntity* nearest = nullptr;
    // Starting at the reach makes one comparison do both jobs: a vehicle exactly at the reach
    // still counts, and each one found narrows the search. Between equal distances the later in
    // the map's order wins.
    double nearestDistance = reach;
    for (const auto& [handle, entity] : entities.all) {
        if (entity.kind != EntityKind::Vehicle || !entity.exists) {
            continue;
        }
        const double distance = glm::distance(ToGlm(entities.WorldPosition(entity)),
                                              ToGlm(entities.WorldPosition(ped)));
        if (distance <= nearestDistance) {
            nearest = &entity;
            nearestDistance = distance;
        }
    }
    return nearest;
}

}  // namespace

void SeatPed(Entities& entities, GameEntity& ped, std::int32_t vehicle, int seat) {
    // Must be cleared before FollowRides below, which skips attached peds and would leave this
    // one's stored position where it was.
    ped.attachedTo = 0;
    ped.mount = 0;
    ped.inVehicle = vehicle;
    ped.vehicleSeat = seat;
    ped.velocity = Vec3{};
    FollowRides(entities);
}

void LeaveVehicle(Entities& entities, GameEntity& ped) {
    // A ped on foot is left untouched, so SetDownOnFoot can call this without checking first.
    if (ped.inVehicle == 0) {
        return;
    }
    // When the vehicle cannot be found, the ped keeps its last stored position and rotation and
    // only its seat is cleared.
    if (const GameEntity* vehicle = entities.Find(ped.inVehicle)) {
        const Pose pose = entities.WorldPose(*vehicle);
        // The offset is in the vehicle's own axes, so it turns with the vehicle: seat 0 comes out
        // 1.5 m to its right, the driver 1.5 m to its left.
        const glm::dvec3 beside =
            pose.ToWorld(glm::dvec3(DoorSide(ped.vehicleSeat) * kBesideVehicle, 0.0, 0.0));
        ped.position = ToVec3(beside);
        // Standing, facing the vehicle's way.
        ped.rotation = Vec3{0.0f, 0.0f, entities.WorldRotation(*vehicle).z};
    }
    ped.inVehicle = 0;
    ped.vehicleSeat = 0;
    ped.velocity = Vec3{};
}

const GameEntity* EnterNearestVehicle(Entities& entities, GameEntity& ped) {
    const GameEntity* nearest = NearestVehicle(entities, ped, kEnterVehicleReach);
    if (nearest != nullptr) {
        SeatPed(entities, ped, nearest->handle, -1);
    }
    return nearest;
}

void SetDownOnFoot(Entities& entities, GameEntity& ped, Vec3 at) {
    LeaveVehicle(entities, ped);
    ped.mount = 0;
    // Set last, because LeaveVehicle writes a position beside the vehicle that would otherwise
    // win.
    ped.position = at;
}

void QueueWarp(World& world, std::int32_t ped, std::int32_t vehicle, int seat) {
    // Keeps a ped to one pending task here; a half-played enter or exit is dropped as well.
    ClearTasks(world, ped);
    world.entities.warpTasks.push_back(WarpTask{ped, vehicle, seat, world.frame});
}

void ClearTasks(World& world, std::int32_t ped) {
    auto& tasks = world.entities.warpTasks;
    tasks.erase(std::remove_if(tasks.begin(), tasks.end(),
                               [&](const WarpTask& task) { return task.ped == ped; }),
                tasks.end());
}

void RunEnterAndExitControls(World& world) {
    Entities& entities = world.entities;
    GameEntity* player = entities.Find(entities.playerPed);
    if (player == nullptr || player->dead) {
        return;
    }
    const auto framesFor = [&](std::uint32_t ms) {
        // At least 1, so that a frame step of zero does not divide by zero.
        const std::uint32_t step = std::max<std::uint32_t>(world.frameStepMs, 1);
        // Rounds up, so the task never ends early: 700 ms at 16 ms a frame is 715 / 16, which
        // gives 44 frames, not 43.
        return static_cast<int>((ms + step - 1) / step);
    };
    // Any pending task counts, a script's warp included, so pressing the key again neither
    // restarts nor doubles an enter or exit.
    const bool busy = std::any_of(entities.warpTasks.begin(), entities.warpTasks.end(),
                                  [&](const WarpTask& task) { return task.ped == player->handle; });
    if (busy) {
        return;
    }
    if (player->inVehicle != 0 && world.input.JustPressed(kVehicleExitControl)) {
        entities.warpTasks.push_back(WarpTask{player->handle, player->inVehicle,
                                              player->vehicleSeat, world.frame, TaskKind::Exit,
                                              world.frame + framesFor(kExitTakesMs)});
    } else if (player->inVehicle == 0 && player->mount == 0 &&
               world.input.JustPressed(kEnterControl)) {
        const GameEntity* nearest = NearestVehicle(entities, *player, kGameEnterReach);
        if (nearest != nullptr) {
            entities.warpTasks.push_back(WarpTask{player->handle, nearest->handle, -1, world.frame,
                                                  TaskKind::Enter,
                                                  world.frame + framesFor(kEnterTakesMs)});
        }
    }
}

void RunPedTasks(World& world) {
    Entities& entities = world.entities;
    std::vector<WarpTask> tasks;
    // The loop runs over its own copy, so tasks that must wait can be pushed back onto the emptied
    // list without disturbing the iteration, and they keep their order.
    tasks.swap(entities.warpTasks);
    for (const WarpTask& task : tasks) {
        if (task.kind != TaskKind::Warp) {
            if (world.frame < task.dueFrame) {
                entities.warpTasks.push_back(task);
                continue;
            }
            GameEntity* ped = entities.Find(task.ped);
            if (ped == nullptr) {
                continue;
            }
            if (task.kind == TaskKind::Exit) {
                // The ped may have been moved while the exit played; one that is now in another
                // vehicle, or in none, is left alone.
                if (ped->inVehicle == task.vehicle) {
                    LeaveVehicle(entities, *ped);
                }
            } else if (Refusal(entities, task).empty()) {
                // The conditions are tested when the enter is due, not when the key was pressed.
                // An enter that fails them is dropped without an entry in refusedWarps.
                SeatPed(entities, *ped, task.vehicle, task.seat);
            }
            continue;
        }
        // A warp queued on frame 100 with 3 late frames waits while the frame is below 104 and is
        // taken up on 104. The count is cleared only once a warp seats its ped.
        if (world.events.nextWarpLateFrames > 0 &&
            world.frame < task.frame + 1 + world.events.nextWarpLateFrames) {
            entities.warpTasks.push_back(task);  // taken up later
            continue;
        }
        std::string refusal = Refusal(entities, task);
        // Used up only by a warp that would otherwise succeed; one refused for its own reasons
        // leaves the flag for a later warp.
        if (refusal.empty() && world.events.refuseNextWarp) {
            world.events.refuseNextWarp = false;
            refusal = "the game refused it";
        }
        if (!refusal.empty()) {
            entities.refusedWarps.push_back(RefusedWarp{task, refusal});
            continue;
        }
        world.events.nextWarpLateFrames = 0;
        // Find cannot give null here, as an empty refusal means the ped was found just above.
        SeatPed(entities, *entities.Find(task.ped), task.vehicle, task.seat);
    }
}

void FollowRides(Entities& entities) {
    for (auto& [handle, ped] : entities.all) {
        // Attached peds are skipped even if seated, and a rider whose ride no longer resolves
        // keeps its last stored place.
        if (ped.kind != EntityKind::Ped || ped.attachedTo != 0 ||
            (ped.inVehicle == 0 && ped.mount == 0 && ped.harnessedTo == 0) ||
            entities.Parent(ped) == nullptr) {
            continue;
        }
        const Pose pose = entities.WorldPose(ped);
        ped.position = ToVec3(pose.position);
        ped.rotation = RotationDegrees(pose.rotation);
    }
}

}  // namespace standin
