// The one add-on vehicle: everything a spawn creates is recorded in ActiveVehicle until
// removal deletes it, and VehicleManager holds what outlives any one vehicle.
//
// Both routines read these records without locks. A spawn yields while models load, so
// the vehicle routine may see a half-built vehicle: readers test `vehicle` (or
// `driverSeated`) first and walk the lists as they stand.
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

    // The model each recorded entity was made from (the driver figure: the player's model
    // when it was copied). An entity is still ours while it exists and is still of that
    // model: the game deletes entities by itself and hands freed handles to its own.
    std::map<Entity, Hash> createdModels;
    // Counts the vehicles that have gone: a removal moves it on as it begins. A step that
    // waits compares it when it wakes, to find out that its vehicle was removed or replaced
    // meanwhile.
    std::uint32_t generation = 0;
    // A spawn or a removal is under way on the menu routine, which then owns the record: the
    // vehicle routine's check of what the game took away removes nothing until it is done.
    bool changing = false;
    // The base or body the game took away ("base vehicle", "body"), until the removal it
    // calls for has deleted the rest; null while nothing essential is lost.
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
// last one left its rotors, doors and camera.
struct VehicleManager {
    float rotorSpeed = 0.0f;
    float rotorSpeedMax = 3.2f;
    float rotorSpeedCap = 17.8816f;  // metres per second
    float rotorSpinUp = 0.005f;
    float rotorAngle = 0.0f;  // degrees
    float lift = 0.0f;
    float liftDecay = 0.02f;
    bool doorOpen = false;
    float cargoDoorOpenAngle = 50.0f;  // degrees
    float doorStep = 1.0f;             // degrees per frame
    float doorAngle = 0.0f;            // degrees
    float rampOpenAngle = 34.0f;       // degrees
    bool forwardFlight = false;
    bool thrustersForward = false;
    float thrusterTiltTarget = 0.0f;  // degrees
    float thrusterTilt = 0.0f;        // degrees
    float thrusterTiltStep = 1.0f;    // degrees per frame
    std::string exhaustAsset = "core";
    std::string exhaustEffect = "ent_amb_smoke_cabin";
    bool exhaustSmokeOn = false;
    std::vector<std::int32_t> exhaustEffects;
    // The first seated frame after a spawn counts as a press of the engine key.
    bool engineTogglePending = true;
    bool cloneVisible = false;
    std::int32_t cameraDistanceIndex = 1;  // 1-based, into "ThirdPersonCamDistances"
    float cameraDistance = 1.0f;
};

// Both live in the plug-in's one record (runtime/PluginState.h).
extern ActiveVehicleRecord& ActiveVehicle;
extern VehicleManager& vehicleManager;

// Whether no removal has begun since `generation` was read from the record: a step that
// waited is still working on the same vehicle.
inline bool SameVehicle(std::uint32_t generation) {
    return ActiveVehicle.generation == generation;
}

// Marks the record as the menu routine's for the length of a spawn or a removal; nests, as a
// spawn begins with a removal.
class RecordChanging {
public:
    RecordChanging() : was_(ActiveVehicle.changing) { ActiveVehicle.changing = true; }
    ~RecordChanging() { ActiveVehicle.changing = was_; }
    RecordChanging(const RecordChanging&) = delete;
    RecordChanging& operator=(const RecordChanging&) = delete;

private:
    bool was_;
};

// Builds the named vehicle from the configuration beside the player, after removing the
// previous one. A mistake in the entry, or a model that does not load in time, abandons
// the spawn with one line on standard error; what was made stays recorded for removal.
void SpawnVehicle(VehicleManager& manager, const std::string& name);
// Deletes the add-on vehicle and everything recorded for it. Safe with no vehicle.
void RemoveVehicle(VehicleManager& manager);
// The vehicle routine's first step: forgets every recorded entity the game took away, so no
// later step acts on its handle; a vehicle whose base or body is gone is removed whole.
// While a spawn or removal is under way it still forgets what the game took, but leaves the
// removal to the menu routine, which owns the record until it is done.
void ForgetLostEntities();
