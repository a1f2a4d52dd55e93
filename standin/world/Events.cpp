#include "world/Events.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "world/Seats.h"
#include "world/Transform.h"
#include "world/World.h"

namespace standin {

namespace {

// Where the game puts a horse it hands the player: beside them, to their right.
constexpr float kHorseBeside = 1.5f;
// How far an explosion throws the riders of the vehicle it wrecks, beyond its door.
constexpr float kThrownFurther = 2.0f;

}  // namespace

void RemoveEntity(World& world, std::int32_t handle) {
    Entities& entities = world.entities;
    GameEntity* entity = entities.Find(handle);
    if (entity == nullptr || handle == entities.playerPed) {
        return;
    }
    // What rode on it stays where it was in the world, loose, as in the game; whoever sat in
    // it stands beside it, and a rider whose mount goes stands where it was.
    for (auto& [other, rider] : entities.all) {
        if (!rider.exists) {
            continue;
        }
        if (rider.attachedTo == handle) {
            rider.position = entities.WorldPosition(rider);
            rider.rotation = entities.WorldRotation(rider);
            rider.attachedTo = 0;
        } else if (rider.mount == handle) {
            // Standing upright where the saddle was, facing the mount's way.
            rider.position = entities.WorldPosition(rider);
            rider.rotation = Vec3{0.0f, 0.0f, entities.WorldRotation(rider).z};
            rider.mount = 0;
        }
        if (rider.inVehicle == handle) {
            LeaveVehicle(entities, rider);
        }
        // The team of a deleted draft vehicle stands loose in its harness's place: the game's
        // own horses, left to the game.
        if (rider.harnessedTo == handle) {
            rider.position = entities.WorldPosition(rider);
            rider.harnessedTo = 0;
        }
        if (rider.lastMount == handle) {
            rider.lastMount = 0;
        }
    }
    // Looped effects on it end with it.
    for (ParticleEffect& effect : world.particles.effects) {
        if (effect.entity == handle) {
            effect.running = false;
        }
    }
    ClearTasks(world, handle);
    // Forgotten rather than marked: a long session's world stays the size of what exists.
    entities.all.erase(handle);
    entities.goneHandles.Add(handle, world.frame);
}

GameEntity* ReuseHandle(World& world, std::int32_t handle, ReusedAs as) {
    const GameEntity* old = world.entities.Find(handle);
    if (old == nullptr || handle == world.entities.playerPed) {
        return nullptr;
    }
    const Vec3 at = world.entities.WorldPosition(*old);
    RemoveEntity(world, handle);
    GameEntity& entity = world.entities.all[handle];
    entity.handle = handle;
    entity.kind = as == ReusedAs::Vehicle ? EntityKind::Vehicle : EntityKind::Object;
    entity.model = HashOfName(as == ReusedAs::Vehicle ? kGameCartModel : kGameBarrelModel);
    entity.engineOn = as == ReusedAs::Vehicle;
    entity.position = at;
    // The handle stays listed as gone: it no longer names what the script made.
    return &entity;
}

void WreckVehicle(World& world, GameEntity& vehicle) {
    Entities& entities = world.entities;
    const Vec3 at = entities.WorldPosition(vehicle);
    entities.explosions.push_back(Explosion{world.frame, at, 0});
    vehicle.dead = true;
    vehicle.engineOn = false;
    vehicle.velocity = Vec3{};
    for (auto& [handle, rider] : entities.all) {
        if (rider.exists && rider.inVehicle == vehicle.handle) {
            LeaveVehicle(entities, rider);
            // Thrown clear: on past the door, away from the vehicle's centre.
            const float dx = rider.position.x - at.x;
            const float dy = rider.position.y - at.y;
            const float length = std::max(std::sqrt(dx * dx + dy * dy), 0.001f);
            rider.position.x += dx / length * kThrownFurther;
            rider.position.y += dy / length * kThrownFurther;
        }
    }
}

void KillPlayer(World& world, Vec3 respawnAt) {
    GameEntity* player = world.entities.Find(world.entities.playerPed);
    if (player == nullptr) {
        return;
    }
    LeaveVehicle(world.entities, *player);
    if (player->mount != 0) {
        player->position = world.entities.WorldPosition(*player);
        player->mount = 0;
    }
    player->dead = true;
    player->velocity = Vec3{};
    ClearTasks(world, player->handle);
    world.events.respawnPending = true;
    world.events.respawnAt = respawnAt;
    world.events.respawnTick = world.tick + kRespawnDelayMs;
}

void RunRespawn(World& world) {
    GameEvents& events = world.events;
    if (!events.respawnPending || world.tick < events.respawnTick) {
        return;
    }
    events.respawnPending = false;
    if (GameEntity* player = world.entities.Find(world.entities.playerPed)) {
        player->dead = false;
        player->position = events.respawnAt;
        player->rotation = Vec3{};
        player->velocity = Vec3{};
    }
}

GameEntity& MountNewHorse(World& world) {
    Entities& entities = world.entities;
    GameEntity& player = *entities.Find(entities.playerPed);
    LeaveVehicle(entities, player);
    const Pose pose = entities.WorldPose(player);
    const Vec3 at = ToVec3(pose.ToWorld(glm::dvec3(kHorseBeside, 0.0, 0.0)));
    GameEntity& horse = entities.Create(EntityKind::Ped, HashOfName(kGameHorseModel), at);
    horse.rotation = Vec3{0.0f, 0.0f, entities.WorldRotation(player).z};
    player.attachedTo = 0;
    player.mount = horse.handle;
    player.lastMount = horse.handle;
    FollowRides(entities);
    return horse;
}

void NoteStaleHandle(World& world, const char* native, std::int32_t handle) {
    if (world.entities.goneHandles.Contains(handle)) {
        world.entities.staleCalls.push_back(Entities::StaleCall{world.frame, native, handle});
    }
}

void GoneHandles::Add(std::int32_t handle, int frame) {
    // The run after it, and the one before, which may reach it already.
    auto after = runs_.upper_bound(handle);
    if (after != runs_.begin()) {
        auto before = std::prev(after);
        if (handle <= before->second.last) {
            before->second.frame = frame;
            return;
        }
        if (static_cast<std::int64_t>(before->second.last) + 1 == handle) {
            before->second.last = handle;
            before->second.frame = frame;
            // It closes the gap to the next run: the two are one.
            if (after != runs_.end() && static_cast<std::int64_t>(handle) + 1 == after->first) {
                before->second.last = after->second.last;
                runs_.erase(after);
            }
            return;
        }
    }
    if (after != runs_.end() && static_cast<std::int64_t>(handle) + 1 == after->first) {
        const Run run{after->second.last, frame};
        runs_.erase(after);
        runs_.emplace(handle, run);
        return;
    }
    runs_.emplace(handle, Run{handle, frame});
}

bool GoneHandles::Contains(std::int32_t handle) const {
    auto after = runs_.upper_bound(handle);
    return after != runs_.begin() && handle <= std::prev(after)->second.last;
}

}  // namespace standin
