// Entities of the stand-in world: peds, vehicles and props, with just the state the
// plug-in's natives read and write.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace standin {

struct Vec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

enum class EntityKind { Ped, Vehicle, Object };

struct GameEntity {
    std::int32_t handle = 0;
    EntityKind kind = EntityKind::Object;
    std::uint32_t model = 0;
    Vec3 position;  // world position while not attached
    Vec3 rotation;  // degrees: pitch (x), roll (y), yaw (z)
    Vec3 velocity;
    bool visible = true;
    bool exists = true;
    // Attachment: the entity rides on `attachedTo` at `offset` (in the parent's frame)
    // turned by `attachRotation`.
    std::int32_t attachedTo = 0;
    Vec3 offset;
    Vec3 attachRotation;
    std::vector<Vec3> forces;  // applied this session, in order
    std::string animDictionary;
    std::string animName;
};

struct Explosion {
    int frame;
    Vec3 at;
    int kind;
};

struct LineTest {
    std::int32_t handle;
    Vec3 from;
    Vec3 to;
    std::int32_t ignored;
};

// Every entity by handle; the player's ped is made with the world.
struct Entities {
    std::map<std::int32_t, GameEntity> all;
    std::int32_t nextHandle = 0x100;
    std::int32_t playerPed = 0;
    std::vector<Explosion> explosions;
    std::vector<LineTest> lineTests;

    GameEntity& Create(EntityKind kind, std::uint32_t model, Vec3 position);
    // The entity if it exists, else null.
    GameEntity* Find(std::int32_t handle);
    // Where an entity is and how it is turned in the world, following its attachments.
    Vec3 WorldPosition(const GameEntity& entity, int depth = 0) const;
    Vec3 WorldRotation(const GameEntity& entity, int depth = 0) const;
};

}  // namespace standin
