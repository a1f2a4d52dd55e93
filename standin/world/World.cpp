/*
 * Keeps the state shared by the natives moving from frame to frame and works out where things are
 * in it. BeginFrame latches the controls and empties the HUD's list before respawns and ped tasks
 * run; EndFrame reads the frontend controls, then steps motion unless a menu is open, and updates
 * the camera last. An entity may ride on another, so world poses are composed along a chain of
 * parents that Parent finds and LinkOffset measures. The camera and the move to the shallows both
 * read positions through that chain.
 */
#include "world/World.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "world/Driving.h"
#include "world/Events.h"
#include "world/Seats.h"
#include "world/Transform.h"

namespace standin {

World& TheWorld() {
    static World world;
    return world;
}

// Far enough behind to see a car-sized vehicle whole, as the game's default orbit does.
constexpr float kCameraBehind = 4.0f;
constexpr double kCameraAbove = 1.5;

// The game's orbit camera keeps its own distance within the limits a script sets, as the
// database says its heading and pitch limit natives clamp the current angle: the limits move
// it only when they exclude that distance (the stand-in's own is 4 m).
float UpdateCameraDistance(Camera& camera) {
    // Limits last for one update, so a script must set them again each frame to hold the camera.
    // With limits 6 to 10 the result is max(6, min(4, 10)) = 6, with 1 to 2.5 it is 2.5, and with
    // 2 to 8 it stays 4. If the lower limit exceeds the upper, the lower wins.
    if (!camera.orbitLimitsPending) {
        return kCameraBehind;
    }
    camera.orbitLimitsPending = false;
    return std::max(camera.orbitMinimum, std::min(kCameraBehind, camera.orbitDistance));
}

Vec3 CameraPosition(const World& world) {
    if (world.camera.positionSet) {
        return world.camera.position;
    }
    const Entities& entities = world.entities;
    auto player = entities.all.find(entities.playerPed);
    if (player == entities.all.end()) {
        return Vec3{};
    }
    const GameEntity* followed = &player->second;
    // A ped's own position is used when its vehicle no longer exists, even if inVehicle still
    // names it.
    if (auto vehicle = entities.all.find(followed->inVehicle);
        followed->inVehicle != 0 && vehicle != entities.all.end() && vehicle->second.exists) {
        followed = &vehicle->second;
    }
    // Only yaw counts, so pitching the camera does not move it. With yaw 90 forward is (-1, 0, 0),
    // which puts a camera at distance 4 at (4, 0, 1.5) from what it follows.
    const glm::dvec3 forward =
        RotationMatrix(Vec3{0.0f, 0.0f, world.camera.yaw}) * glm::dvec3(0.0, 1.0, 0.0);
    return ToVec3(entities.WorldPose(*followed).position - forward * double(world.camera.distance) +
                  glm::dvec3(0.0, 0.0, kCameraAbove));
}

bool IsFrontendControl(std::uint32_t hash) {
    // Built once, on the first call; one control is listed by its hash and the others are hashed
    // from their names.
    static const std::set<std::uint32_t> frontend = [] {
        std::set<std::uint32_t> hashes{0xE3BF959B};
        for (const char* name : {"INPUT_FRONTEND_ACCEPT",    "INPUT_FRONTEND_CANCEL",
                                 "INPUT_FRONTEND_UP",        "INPUT_FRONTEND_DOWN",
                                 "INPUT_FRONTEND_LEFT",      "INPUT_FRONTEND_RIGHT",
                                 "INPUT_FRONTEND_RB",        "INPUT_FRONTEND_LB",
                                 "INPUT_FRONTEND_RT",        "INPUT_FRONTEND_LT",
                                 "INPUT_FRONTEND_RS",        "INPUT_FRONTEND_LS",
                                 "INPUT_FRONTEND_X",         "INPUT_FRONTEND_Y",
                                 "INPUT_FRONTEND_PAUSE",     "INPUT_FRONTEND_PAUSE_ALTERNATE",
                                 "INPUT_GAME_MENU_ACCEPT",   "INPUT_GAME_MENU_CANCEL",
                                 "INPUT_GAME_MENU_UP",       "INPUT_GAME_MENU_DOWN",
                                 "INPUT_GAME_MENU_LEFT",     "INPUT_GAME_MENU_RIGHT",
                                 "INPUT_GAME_MENU_OPTION",   "INPUT_GAME_MENU_TAB_LEFT",
                                 "INPUT_GAME_MENU_TAB_RIGHT"}) {
            hashes.insert(HashOfName(name));
        }
        return hashes;
    }();
    return frontend.count(hash) != 0;
}

bool Input::Answers(int group, std::uint32_t hash) const {
    if (group != kPlayerControlGroup && group != kCameraControlGroup &&
        group != kFrontendControlGroup) {
        return false;
    }
    // With keyboard and mouse each of the three groups answers for any control. Otherwise the
    // frontend group answers only for frontend controls, and the other two only for the rest.
    return usingKeyboardAndMouse || IsFrontendControl(hash) == (group == kFrontendControlGroup);
}

bool Input::DisabledIn(int group, std::uint32_t hash) {
    const ControlState& c = Control(hash);
    // The player and camera groups share one flag, so disabling a control in either disables it in
    // both; the frontend group has its own.
    return group == kFrontendControlGroup ? c.disabledInFrontend : c.disabled;
}

void Input::SetDisabled(int group, std::uint32_t hash, bool disabled) {
    ControlState& c = Control(hash);
    (group == kFrontendControlGroup ? c.disabledInFrontend : c.disabled) = disabled;
}

bool Input::JustPressed(std::uint32_t hash) {
    const ControlState& c = Control(hash);
    // Compares the two states BeginFrame latched, so the answer stays the same throughout a frame.
    return c.held && !c.previous;
}

bool Input::JustReleased(std::uint32_t hash) {
    const ControlState& c = Control(hash);
    return !c.held && c.previous;
}

const char* Hud::MakeString(const std::string& text) {
    // The text is held only until the next BeginFrame clears the list, so the pointer must not be
    // kept across frames.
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
    // An entry can stay in the map after its entity has stopped existing; code that searches `all`
    // directly has to check `exists` itself.
    return found == all.end() || !found->second.exists ? nullptr : &found->second;
}

const GameEntity* Entities::Parent(const GameEntity& entity) const {
    // An attachment comes before a ped's vehicle, then its mount, then its harness. If the chosen
    // link names an entity that is gone, the next one is not tried and the entity counts as free.
    std::int32_t rides = entity.attachedTo;
    if (rides == 0 && entity.kind == EntityKind::Ped) {
        rides = entity.inVehicle != 0 ? entity.inVehicle
                : entity.mount != 0   ? entity.mount
                                      : entity.harnessedTo;
    }
    if (rides == 0 || rides == entity.handle) {
        return nullptr;
    }
    const auto parent = all.find(rides);
    return parent == all.end() || !parent->second.exists ? nullptr : &parent->second;
}

void Entities::LinkOffset(const GameEntity& entity, Vec3& offset, Vec3& rotation) const {
    // These cases must keep the order used in Parent, or an entity would be placed on one ride
    // with another's offset. The last case assumes a mount, so call this only for an entity that
    // has a parent.
    if (entity.attachedTo != 0) {
        offset = entity.offset;
        rotation = entity.attachRotation;
    } else if (entity.inVehicle != 0) {
        offset = SeatOffset(entity.vehicleSeat);
        rotation = Vec3{};
    } else if (entity.mount == 0 && entity.harnessedTo != 0) {
        offset = entity.offset;
        rotation = Vec3{};
    } else {
        offset = Vec3{0.0f, 0.0f, kSaddleHeight};
        rotation = Vec3{};
    }
}

const GameEntity* Entities::Root(const GameEntity& entity) const {
    const GameEntity* at = &entity;
    for (int links = 0; links < kMaxAttachmentDepth; ++links) {
        const GameEntity* parent = Parent(*at);
        if (parent == nullptr) {
            return at;
        }
        at = parent;
    }
    // A chain of exactly kMaxAttachmentDepth links still has a root; a longer one, or a loop such
    // as two entities attached to each other, gives nullptr.
    return Parent(*at) == nullptr ? at : nullptr;
}

Pose Entities::WorldPose(const GameEntity& entity) const {
    // The chain from the entity down to what it rides on, bounded.
    const GameEntity* chain[kMaxAttachmentDepth + 1];
    int length = 0;
    chain[length++] = &entity;
    // The bound keeps the last write inside the array. A loop or an overlong chain is cut there,
    // and the last entity reached serves as the base.
    while (length <= kMaxAttachmentDepth) {
        const GameEntity* parent = Parent(*chain[length - 1]);
        if (parent == nullptr) {
            break;
        }
        chain[length++] = parent;
    }
    // The last one reached stands where it was put; each above it rides on the one below.
    const GameEntity& base = *chain[length - 1];
    Pose pose;
    pose.position = ToGlm(base.position);
    pose.rotation = RotationMatrix(base.rotation);
    // For an object on a ped in a car the chain is object, ped, car: n = 1 seats the ped in the
    // car, then n = 0 puts the object on the ped.
    for (int n = length - 2; n >= 0; --n) {
        Vec3 offset;
        Vec3 rotation;
        LinkOffset(*chain[n], offset, rotation);
        pose = pose.Compose(offset, rotation);
    }
    return pose;
}

Vec3 Entities::WorldPosition(const GameEntity& entity) const {
    if (Parent(entity) == nullptr) {
        return entity.position;
    }
    return ToVec3(WorldPose(entity).position);
}

Vec3 Entities::WorldRotation(const GameEntity& entity) const {
    if (Parent(entity) == nullptr) {
        // Angles already in the game's ranges come back as set, without the last bits a trip
        // through the matrix would change; any others are read off the matrix as the game's.
        const Vec3& r = entity.rotation;
        // Pitch of exactly 90 or -90 is left out, because roll and yaw then turn about the same
        // line and the matrix reading puts it all in yaw. A pitch of 100 alone reads back as pitch
        // 80, roll 180, yaw 180.
        const bool canonical = r.x > -90.0f && r.x < 90.0f && r.y > -180.0f && r.y <= 180.0f &&
                               r.z > -180.0f && r.z <= 180.0f;
        if (canonical) {
            return r;
        }
    }
    return RotationDegrees(WorldPose(entity).rotation);
}

void Input::BeginFrame() {
    for (auto& [hash, c] : controls) {
        // The old state must be saved before `held` is overwritten, or no press or release would
        // ever show. A control pending with releaseAfterNextFrame is held for this frame, then
        // reads as just released in the next, unless it is pressed again.
        c.previous = c.held;
        c.held = c.pending;
        c.disabled = false;
        c.disabledInFrontend = false;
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
    // Comes first so that the steps below see this frame's controls, with last frame's disabling
    // already lifted.
    input.BeginFrame();
    hud.BeginFrame();
    RunRespawn(*this);
    RunEnterAndExitControls(*this);
    RunPedTasks(*this);
}

void World::EndFrame() {
    // Read before the Active check, so a menu opened or closed by this frame's controls already
    // decides whether the world moves.
    ReadFrontendControls(frontend, input, frame);
    hud.EndFrame();
    if (frontend.Active()) {
        // The game's world is paused: what scripts pushed this frame moves nothing.
        for (auto& [handle, entity] : entities.all) {
            // Cleared rather than left, so pushes made under a menu do not carry over into the
            // first step after it closes.
            entity.pendingAcceleration = Vec3{};
        }
    } else {
        SteerDrivenVehicles(*this, frameStepMs / 1000.0);
        StepMotion(entities, ground, water, frameStepMs / 1000.0);
    }
    FollowRides(entities);
    // Runs under an open menu too, so orbit limits set while paused are used up as usual.
    camera.distance = UpdateCameraDistance(camera);
}

bool ToTheShallows(World& world) {
    GameEntity* player = world.entities.Find(world.entities.playerPed);
    if (player == nullptr || !world.water.present) {
        return false;
    }
    if (!world.water.bounded) {
        return InWater(world.entities, *player, world.ground, world.water);
    }
    const Shore& shore = world.water.shore;
    const Vec3 from = world.entities.WorldPosition(*player);
    // Signed distance past the shore line, negative on land; it is in metres only if (towardX,
    // towardY) has length 1. With the shore at x = 0 facing +x, a player at x = -20 has out = -20
    // and step = 26, and one at x = 10 has step = -4; both end at x = 6, with y unchanged.
    const double out = (from.x - shore.x) * shore.towardX + (from.y - shore.y) * shore.towardY;
    const double step = kShallows - out;
    const Vec3 at{static_cast<float>(from.x + step * shore.towardX),
                  static_cast<float>(from.y + step * shore.towardY),
                  FloorHeight(world.ground, world.water, from.x + step * shore.towardX,
                              from.y + step * shore.towardY)};
    SetDownOnFoot(world.entities, *player, at);
    // Heading 0 faces +y; the game turns headings anticlockwise.
    player->rotation.z =
        static_cast<float>(glm::degrees(std::atan2(-shore.towardX, shore.towardY)));
    return true;
}

}  // namespace standin
