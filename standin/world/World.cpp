#include "world/World.h"

#include <cctype>
#include <cmath>

namespace standin {

World& TheWorld() {
    static World world;
    return world;
}

std::uint32_t HashOfName(const std::string& name) {
    std::uint32_t hash = 0;
    for (unsigned char c : name) {
        hash += static_cast<std::uint32_t>(std::tolower(c));
        hash += hash << 10;
        hash ^= hash >> 6;
    }
    hash += hash << 3;
    hash ^= hash >> 11;
    hash += hash << 15;
    return hash;
}

bool Input::JustPressed(std::uint32_t hash) {
    const ControlState& c = Control(hash);
    return c.held && !c.previous;
}

bool Input::JustReleased(std::uint32_t hash) {
    const ControlState& c = Control(hash);
    return !c.held && c.previous;
}

const char* Hud::MakeString(const std::string& text) {
    strings.push_back(text);
    return strings.back().c_str();
}

GameEntity& Entities::Create(EntityKind kind, std::uint32_t model, Vec3 position) {
    const std::int32_t handle = nextHandle++;
    GameEntity& entity = all[handle];
    entity.handle = handle;
    entity.kind = kind;
    entity.model = model;
    entity.position = position;
    return entity;
}

GameEntity* Entities::Find(std::int32_t handle) {
    const auto found = all.find(handle);
    return found == all.end() || !found->second.exists ? nullptr : &found->second;
}

namespace {

// Turns a vector by rotation degrees: roll about y, then pitch about x, then yaw about z.
Vec3 Rotate(Vec3 v, Vec3 degrees) {
    constexpr float kRadians = 3.14159265358979f / 180.0f;
    const float ry = degrees.y * kRadians, rx = degrees.x * kRadians, rz = degrees.z * kRadians;
    Vec3 a{v.x * std::cos(ry) + v.z * std::sin(ry), v.y, -v.x * std::sin(ry) + v.z * std::cos(ry)};
    Vec3 b{a.x, a.y * std::cos(rx) - a.z * std::sin(rx), a.y * std::sin(rx) + a.z * std::cos(rx)};
    return Vec3{b.x * std::cos(rz) - b.y * std::sin(rz), b.x * std::sin(rz) + b.y * std::cos(rz),
                b.z};
}

}  // namespace

// Attachments are followed at most this deep, so a cycle cannot hang the stand-in.
constexpr int kMaxAttachmentDepth = 16;

Vec3 Entities::WorldRotation(const GameEntity& entity, int depth) const {
    const auto parent = all.find(entity.attachedTo);
    if (entity.attachedTo == 0 || parent == all.end() || depth >= kMaxAttachmentDepth) {
        return entity.rotation;
    }
    // Adding the angles is exact for turns about one axis, which is what the plug-in does.
    const Vec3 base = WorldRotation(parent->second, depth + 1);
    return Vec3{base.x + entity.attachRotation.x, base.y + entity.attachRotation.y,
                base.z + entity.attachRotation.z};
}

Vec3 Entities::WorldPosition(const GameEntity& entity, int depth) const {
    const auto parent = all.find(entity.attachedTo);
    if (entity.attachedTo == 0 || parent == all.end() || depth >= kMaxAttachmentDepth) {
        return entity.position;
    }
    const Vec3 base = WorldPosition(parent->second, depth + 1);
    const Vec3 turned = Rotate(entity.offset, WorldRotation(parent->second, depth + 1));
    return Vec3{base.x + turned.x, base.y + turned.y, base.z + turned.z};
}

void Input::BeginFrame() {
    for (auto& [hash, c] : controls) {
        c.previous = c.held;
        c.held = c.pending;
        c.disabled = false;
        if (c.releaseAfterNextFrame) {
            c.pending = false;
            c.releaseAfterNextFrame = false;
        }
    }
}

void Hud::BeginFrame() {
    drawing.clear();
    strings.clear();
    drawOrder = 0;
}

void World::BeginFrame() {
    input.BeginFrame();
    hud.BeginFrame();
}

void World::EndFrame() {
    hud.EndFrame();
}

}  // namespace standin
