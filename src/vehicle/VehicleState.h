// The one add-on vehicle: everything a spawn creates is recorded in ActiveVehicle until
// removal deletes it, and VehicleManager holds what outlives any one vehicle.
//
// Who makes, checks and deletes what, and when:
// - The menu routine builds a vehicle (a spawn) and takes it apart (RemoveVehicle): on Delete
//   Vehicle, as a spawn begins, and on its next frame once the game has taken the base or the
//   body. It is the only one that deletes a whole vehicle.
// - The vehicle routine looks at the world every frame and each time one of its waits wakes
//   (ForgetLostEntities): it forgets what the game took and notes a lost base or body for the
//   menu routine, and deletes nothing but the driver figure its seat step makes.
// - Both routines read the records without locks. A spawn yields while models load, so the
//   vehicle routine may see a half-built vehicle: readers test `vehicle` (or `driverSeated`)
//   first and walk the lists as they stand.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Native.h"
#include "vehicle/VehicleKinds.h"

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
    // The base or body the game took away ("base vehicle", "body"), noted by the vehicle
    // routine for the menu routine's removal; null while nothing essential is lost.
    const char* lost = nullptr;
};

// Where a recorded entity stands in the vehicle: losing the base or the body loses the whole
// vehicle; the driver figure is a ped, deleted as one.
enum class RecordedRole { DriverFigure, Base, Body, Part };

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
