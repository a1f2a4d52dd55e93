// The one add-on vehicle's life, each sentence with the file that holds it:
// 1. The menu routine builds a vehicle from its entry, and records each entity as it is made
//    in ActiveVehicle (vehicle/Spawn.cpp, its parts by vehicle/Parts.cpp).
// 2. The record lists its entities once, with what a removal keeps and what it leaves fresh; a
//    member listed nowhere fails the build (this file: record_table).
// 3. The vehicle routine looks at the world every frame and each time one of its waits wakes:
//    it forgets what the game took and notes a lost base or body, and deletes nothing but the
//    driver figure its seat step makes (vehicle/VehicleState.cpp: ForgetLostEntities).
// 4. The steps act on what is still recorded and stop for a vehicle that lost its base or body
//    (runtime/Routines.cpp: VehicleRoutine).
// 5. The menu routine alone takes a whole vehicle apart, on Delete Vehicle, as a spawn begins,
//    and on its next frame once the game has taken the base or the body: it takes over and
//    deletes every recorded entity still its own (vehicle/Removal.cpp).
// Both routines read the records without locks. A spawn yields while models load, so the
// vehicle routine may see a half-built vehicle: readers test `vehicle` (or `driverSeated`)
// first and walk the lists as they stand. VehicleManager holds what outlives any one vehicle.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/Native.h"
#include "vehicle/VehicleKinds.h"

// What of a vehicle the game took away that leaves no vehicle behind.
enum class LostPart { None, Base, Body };

struct ActiveVehicleRecord {
    // From the vehicle's entry; kept after removal until the next spawn replaces them. The
    // kind is what the entry's "type" named when it was spawned.
    std::string name;
    VehicleKind kind = VehicleKind::Unknown;
    std::string soundType;
    std::string weaponType;

    Entity bodyObject = 0;  // the visible body prop
    Entity vehicle = 0;     // the hidden base vehicle carrying it; 0 while none exists
    // The horses the game harnessed to a horse-drawn base as it made it: the spawn's doing,
    // hidden with the base and removed with it.
    std::vector<Entity> draftTeam;

    // Element i of an offsets list belongs to element i of its entity list. Offsets are
    // appended before their props are made, so an offsets list is never the shorter one.
    std::vector<Entity> frontWheels;
    std::vector<Entity> rearWheels;
    std::vector<Vector3> frontWheelOffsets;
    std::vector<Vector3> rearWheelOffsets;
    std::vector<Entity> exhausts;
    std::vector<Entity> headlights;
    std::vector<Entity> brakelights;

    Vector3 cloneOffset;    // where the driver figure sits on the body
    Vector3 cloneRotation;  // and how it is turned
    Entity driverClone = 0;
    bool driverSeated = false;
    // The figure could not be made for this vehicle (behaviour/DriverSeat.cpp): it is driven with
    // the player shown, and no figure is tried again until the next vehicle.
    bool driverFigureFailed = false;

    std::vector<Entity> propellers;
    std::vector<Vector3> propellerOffsets;
    std::vector<Vector3> propellerRotations;
    std::vector<Entity> topBlades;
    std::vector<Vector3> topBladeOffsets;
    std::vector<Entity> rearBlades;
    std::vector<Vector3> rearBladeOffsets;

    Entity cargobobDoor = 0;
    Entity cargobobFrontBlade = 0;
    Entity cargobobRearBlade = 0;
    Vector3 cargobobFrontBladeOffset;
    Vector3 cargobobRearBladeOffset;
    Vector3 cargobobDoorOffset;
    Vector3 cargobobDoorRotation;

    Entity ospreyDoor = 0;
    Vector3 ospreyDoorOffset;
    Entity ospreyLeftThruster = 0;
    Vector3 ospreyLeftThrusterOffset;
    Entity ospreyRightThruster = 0;
    Vector3 ospreyRightThrusterOffset;
    Entity ospreyLeftBlade = 0;
    Vector3 ospreyLeftBladeOffset;  // on the left thruster
    Entity ospreyRightBlade = 0;
    Vector3 ospreyRightBladeOffset;  // on the right thruster

    Entity tankTop = 0;
    Vector3 tankTopOffset;

    bool engineRunning = false;
    float currentSpeed = 0.0f;  // metres per second
    bool horseAttached = false;
    Entity attachedHorse = 0;  // the mount carried along; the game's, never ours

    // The first seated frame of a vehicle counts as a press of the engine key.
    bool engineTogglePending = true;
    // The looped smoke effects on the exhausts while the engine runs.
    std::vector<std::int32_t> exhaustEffects;
    // A warp the game has not taken up yet, and when (game time) the warp key gave it.
    bool warpPending = false;
    std::int32_t warpGivenAt = 0;

    // The model each recorded entity was made from (the driver figure: the player's model
    // when it was copied). An entity is still ours while it exists and is still of that
    // model: the game deletes entities by itself and hands freed handles to its own.
    std::map<Entity, Hash> createdModels;
    // The lines said this spawn of models of the wrong kind (a vehicle's model as a prop), by
    // model: the game's refusal to make one ends the spawn with that line.
    std::map<Hash, std::string> kindWarnings;
    // Counts the vehicles that have gone: a removal moves it on as it begins. A wait of the
    // vehicle routine compares it when it wakes, as the handles cannot tell: the game hands a
    // freed handle out again, to the next vehicle's base as well as to its own entities.
    std::uint32_t generation = 0;
    // The base or body the game took away, noted by the vehicle routine for the menu
    // routine's removal; None while nothing essential is lost.
    LostPart lost = LostPart::None;
};

// Where a recorded entity stands in the vehicle: losing the base or the body loses the whole
// vehicle; the driver figure is a ped, deleted as one.
enum class RecordedRole { DriverFigure, Base, Body, Part };

// The record's entity members, one row each, in the order removal takes them apart (what hangs
// on a part before the part, the body after everything attached to it but the lists): a single
// entity with its role, or a list of parts with the offset and rotation lists whose element i
// goes with its element i. The walk below, and so the per-frame check and the removal, are made
// from these rows alone.
struct RecordedEntityMember {
    Entity ActiveVehicleRecord::*single;
    std::vector<Entity> ActiveVehicleRecord::*list;
    RecordedRole role;
    std::array<std::vector<Vector3> ActiveVehicleRecord::*, 2> paired;
};

constexpr RecordedEntityMember RecordedSingle(Entity ActiveVehicleRecord::*single,
                                              RecordedRole role = RecordedRole::Part) {
    return {single, nullptr, role, {nullptr, nullptr}};
}
constexpr RecordedEntityMember RecordedList(
    std::vector<Entity> ActiveVehicleRecord::*list,
    std::vector<Vector3> ActiveVehicleRecord::*first = nullptr,
    std::vector<Vector3> ActiveVehicleRecord::*second = nullptr) {
    return {nullptr, list, RecordedRole::Part, {first, second}};
}

// The tables of the record's members; R is short for the record in them alone.
namespace record_table {
using R = ActiveVehicleRecord;

inline constexpr std::array kEntities{
    RecordedSingle(&R::driverClone, RecordedRole::DriverFigure),
    RecordedSingle(&R::vehicle, RecordedRole::Base),
    RecordedList(&R::draftTeam),
    RecordedSingle(&R::tankTop),
    RecordedSingle(&R::ospreyLeftBlade),
    RecordedSingle(&R::ospreyRightBlade),
    RecordedSingle(&R::ospreyRightThruster),
    RecordedSingle(&R::ospreyLeftThruster),
    RecordedSingle(&R::cargobobDoor),
    RecordedSingle(&R::cargobobFrontBlade),
    RecordedSingle(&R::cargobobRearBlade),
    RecordedSingle(&R::ospreyDoor),
    RecordedSingle(&R::bodyObject, RecordedRole::Body),
    RecordedList(&R::exhausts),
    RecordedList(&R::frontWheels, &R::frontWheelOffsets),
    RecordedList(&R::rearWheels, &R::rearWheelOffsets),
    RecordedList(&R::headlights),
    RecordedList(&R::brakelights),
    RecordedList(&R::propellers, &R::propellerOffsets, &R::propellerRotations),
    RecordedList(&R::topBlades, &R::topBladeOffsets),
    RecordedList(&R::rearBlades, &R::rearBladeOffsets),
};

// What a removal leaves in the active record, copied from the vehicle that went: its names (the
// engine sound plays its stop clip by the sound type, the lines name the vehicle), the speed and
// the horse still carried along, which the seat sets down, and the count of vehicles gone, which
// the removal moves on and which tells a waiting step its vehicle went.
inline constexpr auto kKeptOverRemoval =
    std::make_tuple(&R::name, &R::kind, &R::soundType, &R::weaponType, &R::currentSpeed,
                    &R::horseAttached, &R::attachedHorse, &R::generation);
// What a removal leaves as a fresh load has it: no figure seated, no engine running, no warp
// queued, the engine's first start pending, no smoke effects, no models, no line said of a
// model's kind, nothing lost, and the offsets of the parts that went.
inline constexpr auto kFreshAfterRemoval = std::make_tuple(
    &R::cloneOffset, &R::cloneRotation, &R::driverSeated, &R::driverFigureFailed,
    &R::cargobobFrontBladeOffset, &R::cargobobRearBladeOffset, &R::cargobobDoorOffset,
    &R::cargobobDoorRotation, &R::ospreyDoorOffset, &R::ospreyLeftThrusterOffset,
    &R::ospreyRightThrusterOffset, &R::ospreyLeftBladeOffset, &R::ospreyRightBladeOffset,
    &R::tankTopOffset, &R::engineRunning, &R::engineTogglePending, &R::exhaustEffects,
    &R::warpPending, &R::warpGivenAt, &R::createdModels, &R::kindWarnings, &R::lost);

namespace guard {
// The count below braces the record with fewer initialisers than it has members, on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
// Stands in for any member when the record is brace-initialised in the count below.
struct AnyMember {
    template <class T>
    // NOLINTNEXTLINE(google-explicit-constructor)
    constexpr operator T() const;
};
template <class T, std::size_t... I>
constexpr auto BracedWith(std::index_sequence<I...> /*unused*/)
    -> decltype(T{(void(I), AnyMember{})...}, true) {
    return true;
}
template <class T>
constexpr bool BracedWith(...) {
    return false;
}
// How many members an aggregate has: the most initialisers its braces take.
template <class T, std::size_t N = 0>
constexpr std::size_t MemberCount() {
    if constexpr (BracedWith<T>(std::make_index_sequence<N + 1>())) {
        return MemberCount<T, N + 1>();
    } else {
        return N;
    }
}
#pragma GCC diagnostic pop
constexpr std::size_t PairedLists() {
    std::size_t count = 0;
    for (const RecordedEntityMember& row : kEntities) {
        count += (row.paired[0] != nullptr ? 1 : 0) + (row.paired[1] != nullptr ? 1 : 0);
    }
    return count;
}
}  // namespace guard

// Every member of the record is in exactly one of the three tables above. A member added to
// the record and to none of them fails here: an entity goes into kEntities (its offsets or
// rotations beside its list there), anything else into kKeptOverRemoval or
// kFreshAfterRemoval. The count is of members, not bytes, as the builds' libraries differ in
// the sizes of strings and containers.
static_assert(guard::MemberCount<R>() == kEntities.size() + guard::PairedLists() +
                                             std::tuple_size_v<decltype(kKeptOverRemoval)> +
                                             std::tuple_size_v<decltype(kFreshAfterRemoval)>,
              "ActiveVehicleRecord gained or lost a member: list it in record_table::kEntities, "
              "kKeptOverRemoval or kFreshAfterRemoval (vehicle/VehicleState.h)");
}  // namespace record_table

// Every recorded entity, in the order removal takes them apart; an entity the visitor does
// not keep is dropped from the record (a list's element with the offsets that go with it).
// The one walk of the record: removal, the per-frame check and whatever counts the
// vehicle's entities all go through it, so none of them can miss a field.
using RecordVisitor = std::function<bool(Entity& entity, RecordedRole role)>;
void WalkRecordedEntities(ActiveVehicleRecord& vehicle, const RecordVisitor& keep);

// Control and animation state that outlives a vehicle: a new vehicle starts from where the
// last one left its rotors, doors and camera. Their fixed rates and angles are the flight
// steps' own (behaviour/Rotor.h).
struct VehicleManager {
    float rotorSpeed = 0.0f;
    float rotorAngle = 0.0f;  // degrees
    float lift = 0.0f;
    bool doorOpen = false;
    float doorAngle = 0.0f;  // degrees
    bool forwardFlight = false;
    bool thrustersForward = false;
    float thrusterTiltTarget = 0.0f;  // degrees
    float thrusterTilt = 0.0f;        // degrees
    bool cloneVisible = false;
    std::int32_t cameraDistanceIndex = 1;  // 1-based, into "ThirdPersonCamDistances"
    float cameraDistance = 1.0f;
};

// Both live in the plug-in's one record (runtime/PluginState.h).
extern ActiveVehicleRecord& ActiveVehicle;
extern VehicleManager& vehicleManager;

// Ownership of what a record holds (the active vehicle's, or one a removal took out of it).
// Notes the model an entity of the vehicle was made from, as it is made.
void RecordCreated(ActiveVehicleRecord& v, Entity entity, Hash model);
// Whether the handle still names the entity the plug-in made: it exists, and it is of the
// model it was made from. The game deletes entities by itself and may give a freed handle
// to one of its own, and nothing of the game's may be moved or deleted as if it were a part
// of ours. Existence and model are what the game surely answers whichever of our routines
// asks; which script owns an entity it answers per script thread, and each routine is one.
bool StillOurs(const ActiveVehicleRecord& v, Entity entity);
// Forgets a recorded entity the game took away (the handle becomes 0); answers whether it was
// still ours.
bool ForgetIfGone(ActiveVehicleRecord& v, Entity& entity);
// Deletes a recorded entity if it is still ours (the driver figure as a ped) and forgets
// it: the handle becomes 0 either way, as the game may hand a stale one out again. Every
// deletion of the plug-in's goes through here.
void DeleteIfOurs(ActiveVehicleRecord& v, Entity& entity, bool ped = false);

// Where the active vehicle's body stands now.
Vector3 BodyPosition();

// The vehicle routine's look at the world, at the start of each frame and each time one of
// its waits wakes: forgets every recorded entity the game took away, so no step acts on its
// handle, and notes a lost base or body for the menu routine, which removes the rest.
void ForgetLostEntities();
// For a wait of the vehicle routine as it wakes: looks at the world as a frame does, then
// answers whether the vehicle the wait began on (`generation`) still stands, whole enough to
// go on with.
bool VehicleStillStands(std::uint32_t generation);

// Builds the named vehicle from the configuration beside the player, after removing the
// previous one. A mistake in the entry, or a model that does not load in time, abandons
// the spawn with one line on standard error; what was made stays recorded for removal.
void SpawnVehicle(VehicleManager& manager, const std::string& name);
// Deletes the add-on vehicle and everything recorded for it. Safe with no vehicle. Only the
// menu routine calls it.
void RemoveVehicle(VehicleManager& manager);
// The menu routine's step before its menu: a vehicle whose base or body the game took is
// removed whole, with one line saying so.
void RemoveLostVehicle();
