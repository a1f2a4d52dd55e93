// Entities of the stand-in world: peds, vehicles and props, with just the state the
// plug-in's natives read and write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace standin {

struct Vec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct Pose;  // world/Transform.h

enum class EntityKind { Ped, Vehicle, Object };

struct GameEntity {
    std::int32_t handle = 0;
    EntityKind kind = EntityKind::Object;
    std::uint32_t model = 0;
    Vec3 position;  // world position while not attached
    Vec3 rotation;  // degrees: pitch (x), roll (y), yaw (z), rotation order 2 (Transform.h)
    Vec3 velocity;  // metres a second, world axes; moves the entity while it is not attached
    // Continuous forces applied since the last motion step, as an acceleration (m/s², world
    // axes); the step applies and clears it (world/Motion.h).
    Vec3 pendingAcceleration;
    bool visible = true;
    bool exists = true;
    // Attachment: the entity rides on `attachedTo` at `offset` (in the parent's frame)
    // turned by `attachRotation` (degrees, order 2), and does not move by itself.
    std::int32_t attachedTo = 0;
    Vec3 offset;
    Vec3 attachRotation;
    std::vector<Vec3> forces;  // applied this session, in order
    std::string animDictionary;
    std::string animName;
    // A ped: the vehicle it sits in (seat -1 drives), 0: none; or the mount it rides, 0: none.
    // Either way it rides there and does not move by itself (world/Seats.h).
    std::int32_t inVehicle = 0;
    int vehicleSeat = 0;
    std::int32_t mount = 0;
    // A horse in a draft vehicle's harness (world/Draft.h), at `offset` in the vehicle's
    // frame: it goes where the vehicle goes, as a rider does.
    std::int32_t harnessedTo = 0;
    // A ped: killed; a vehicle: wrecked (its engine dead, no seat taken); as the game's
    // events leave them (world/Events.h).
    bool dead = false;
    // Made by a script's creation native (the plug-in's props, base vehicles and copies of
    // peds); the game's own entities (the player, horses, what a session places) are not.
    bool scriptMade = false;
    // A mission entity of the script thread `ownerScript`: the host runs each registered
    // routine as a game script thread of its own, and the game tells ownership by thread
    // (natives/Lifetime.cpp). What a script's creation native makes is its mission entity;
    // another script takes it over with SET_ENTITY_AS_MISSION_ENTITY, and only its owner may
    // delete it.
    bool missionEntity = false;
    std::string ownerScript;
    // A draft vehicle: the team the game harnessed to it as it made it, by harness (the
    // peds stay listed after they are gone; GET_PED_IN_DRAFT_HARNESS asks whether they ride).
    std::vector<std::int32_t> harness;
    bool engineOn = false;       // a vehicle's engine
    std::int32_t lastMount = 0;  // a ped: the horse it rode last, 0: none
    // A ped: the knock-off-vehicle state a script last set for it, 0 while none was set.
    int knockOffVehicle = 0;
};

struct Explosion {
    int frame;
    Vec3 at;
    int kind;
};

// A line test as started, with what it met (world/Lines.h): the world is traced when the
// test starts, so its result is ready in the same frame.
struct LineTest {
    std::int32_t handle = 0;
    Vec3 from;
    Vec3 to;
    std::int32_t ignored = 0;
    int frame = 0;
    bool hit = false;
    Vec3 hitAt;
    std::int32_t hitEntity = 0;
    bool read = false;  // its result was handed out, which ends the handle
};

// A ped's task with a vehicle (world/Seats.h): a script's warp into a seat, or the game's own
// enter or exit on the player's controls, which take a while to play.
enum class TaskKind { Warp, Enter, Exit };

struct WarpTask {
    std::int32_t ped = 0;
    std::int32_t vehicle = 0;
    int seat = -1;
    int frame = 0;  // the frame it was given in
    TaskKind kind = TaskKind::Warp;
    int dueFrame = 0;  // an enter or exit: the frame it is done in
};

// A script's delete the game refused: the entity is no mission entity of the calling thread.
struct RefusedDelete {
    int frame;
    std::int32_t handle;
    std::string routine;  // the calling script thread ("" the host's own)
};

// A warp the game refused (world/Seats.h), and why.
struct RefusedWarp {
    WarpTask task;
    std::string reason;  // "the ped is dead", "the seat is taken", ...
};

// Handles of entities that no longer exist, or that the game gave to one of its own after
// deleting the entity a script held (world/Events.h). The game hands handles out in order and
// a session deletes most of what it makes, so the record keeps runs of consecutive handles:
// it is the size of the gaps what still exists leaves between them, however long the session
// runs (one run, after a session that made and deleted any number of vehicles).
class GoneHandles {
    struct Run {
        std::int32_t last;
        int frame;  // the frame the run last took a handle in
    };
    using RunMap = std::map<std::int32_t, Run>;  // by the run's first handle

public:
    // One gone handle, and the frame its run last took a handle in.
    struct Gone {
        std::int32_t handle;
        int frame;
    };

    void Add(std::int32_t handle, int frame);
    bool Contains(std::int32_t handle) const;
    std::size_t count(std::int32_t handle) const { return Contains(handle) ? 1 : 0; }
    bool empty() const { return runs_.empty(); }
    // The runs of consecutive handles kept: what the record costs.
    std::size_t Runs() const { return runs_.size(); }

    // Every gone handle, in order.
    class const_iterator {
    public:
        Gone operator*() const { return Gone{handle_, run_->second.frame}; }
        const_iterator& operator++() {
            if (handle_ < run_->second.last) {
                ++handle_;
            } else if (++run_ != end_) {
                handle_ = run_->first;
            } else {
                handle_ = 0;
            }
            return *this;
        }
        bool operator!=(const const_iterator& other) const {
            return run_ != other.run_ || handle_ != other.handle_;
        }

    private:
        friend class GoneHandles;
        const_iterator(RunMap::const_iterator run, RunMap::const_iterator end)
            : run_(run), end_(end), handle_(run == end ? 0 : run->first) {}
        RunMap::const_iterator run_;
        RunMap::const_iterator end_;
        std::int32_t handle_;
    };
    const_iterator begin() const { return const_iterator(runs_.begin(), runs_.end()); }
    const_iterator end() const { return const_iterator(runs_.end(), runs_.end()); }

private:
    RunMap runs_;
};

// Attachments are followed at most this deep, so a cycle cannot hang the stand-in: past it,
// the last entity reached counts as free.
constexpr int kMaxAttachmentDepth = 16;

// Every entity by handle; the player's ped is made with the world.
struct Entities {
    std::map<std::int32_t, GameEntity> all;
    std::int32_t nextHandle = 0x100;
    std::int32_t playerPed = 0;
    std::vector<Explosion> explosions;
    std::vector<LineTest> lineTests;
    // Tasks with a vehicle not yet done (a script's warps, the game's own enter and exit on F),
    // and the warps the game refused (world/Seats.h).
    std::vector<WarpTask> warpTasks;
    std::vector<RefusedWarp> refusedWarps;
    std::vector<RefusedDelete> refusedDeletes;
    // A script's call naming one of them is listed in `staleCalls` (world/Events.h).
    GoneHandles goneHandles;
    struct StaleCall {
        int frame;
        std::string native;
        std::int32_t handle;
    };
    std::vector<StaleCall> staleCalls;

    GameEntity& Create(EntityKind kind, std::uint32_t model, Vec3 position);
    // The entity if it exists, else null.
    GameEntity* Find(std::int32_t handle);
    // The entity it rides on, if it is attached to one that exists, else null. A ped in a
    // vehicle or on a mount rides on that (world/Seats.h); an attachment comes first.
    const GameEntity* Parent(const GameEntity& entity) const;
    // Where it rides on its parent, in the parent's frame, and turned how (degrees, order 2).
    void LinkOffset(const GameEntity& entity, Vec3& offset, Vec3& rotation) const;
    // The free entity at the bottom of its chain of attachments (itself when free); null when
    // the chain is a cycle. Chains are followed at most kMaxAttachmentDepth links.
    const GameEntity* Root(const GameEntity& entity) const;
    // Where an entity is and how it is turned in the world, following its attachments
    // through chains (world/Transform.h has the convention and the composition).
    Pose WorldPose(const GameEntity& entity) const;
    Vec3 WorldPosition(const GameEntity& entity) const;
    // Degrees in rotation order 2, as the game derives them from the entity's matrix: the
    // middle turn (pitch) within [-90, 90], the others within (-180, 180]. A free entity set
    // within those ranges (and off the vertical) reads back its angles exactly as set.
    Vec3 WorldRotation(const GameEntity& entity) const;
};

}  // namespace standin
