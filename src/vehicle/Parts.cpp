// The type-specific props of a vehicle. Props that only decorate (wheels, exhaust markers,
// lights) hang on the body; props that the flight and turret steps move hang on the base
// vehicle, so they follow its physics directly, except the osprey's rotors, which ride on
// their thrusters. Each prop is recorded the moment it exists, so a read that fails later
// still leaves it to removal.
#include "runtime/Wrappers.h"
#include "vehicle/Assembly.h"
#include "vehicle/VehicleState.h"

namespace {

// These three models are fixed here; the other models come from the vehicle's entry. The entry
// only says where the fixed ones go.
constexpr const char kExhaustModel[] = "p_pebble04x";
constexpr const char kHeadlightModel[] = "p_steamerlight01x";
constexpr const char kBrakelightModel[] = "p_stageshelllight_red01x";

// The rotation for parts whose row gives only a position, or whose angle is not read from the
// entry.
const Vector3 kNoRotation;

// Makes one wheel for each row under `key`, in row order, so wheel i of the list belongs to offset
// i. The caller must have waited for `model` already, as nothing here requests it. An offset with
// x of 0.8 is turned by 180 degrees, while one with -0.8 or exactly 0 is not turned. An empty
// array makes no wheels.
void BuildWheels(const std::string& vehicle, const char* key, const std::string& model,
                 std::vector<Entity>& wheels) {
    const std::size_t count = ReadArrayLength(vehicle, key);
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 offset = ReadPointAt(vehicle, key, i);
        // Wheels on the positive-x side are the same prop facing the other way.
        const Vector3 turn = MakeVector(0.0f, 0.0f, offset.x > 0.0f ? 180.0f : 0.0f);
        // The prop is made near its final place, but it is the attachment below that fixes it
        // there, with the same offset now read relative to the body.
        const Entity wheel = CreateProp(vehicle, model, AddVectors(BodyPosition(), offset));
        Attach(wheel, ActiveVehicle.bodyObject, offset, turn);
        wheels.push_back(wheel);
    }
}

// Works as BuildWheels does, but takes each light's rotation from its own row instead of deriving
// it from the side it sits on. The model must have loaded before the call.
void BuildLights(const std::string& vehicle, const char* key, const char* model,
                 std::vector<Entity>& lights) {
    const std::size_t count = ReadArrayLength(vehicle, key);
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 offset = ReadPointAt(vehicle, key, i);
        const Vector3 rotation = ReadRotationAt(vehicle, key, i);
        const Entity light = CreateProp(vehicle, model, AddVectors(BodyPosition(), offset));
        Attach(light, ActiveVehicle.bodyObject, offset, rotation);
        lights.push_back(light);
        // Lights start dark: the engine switch and the brakes show them.
        Hide(light);
    }
}

}  // namespace

// Works in rounds: wheels, then exhaust markers, then lights, each with its own model wait before
// its first creation. A failure in a later round throws with the earlier props already made and
// recorded. The wheels, markers and lights attach to `bodyObject`, so it must exist before this
// runs.
void BuildGroundParts(const std::string& vehicle) {
    ActiveVehicleRecord& v = ActiveVehicle;
    const std::string frontModel = ReadString(vehicle, "frontWheelModel");
    const std::string rearModel = ReadString(vehicle, "rearWheelModel");
    // Both wheel models share one time limit, and a model that never loads ends the spawn here,
    // before any wheel exists.
    WaitForModels(vehicle, {{"frontWheelModel", frontModel}, {"rearWheelModel", rearModel}});

    // All offsets first: the wheel step indexes offsets by wheel, so the offsets list must
    // never be the shorter one while the wheels are being made.
    const std::size_t front = ReadArrayLength(vehicle, "frontWheelOffsets");
    // Offsets are appended and the list is not cleared here, so it must be empty on entry: with
    // one stale offset in front, wheel 0 would be paired with that one and each later wheel with
    // its neighbour's.
    for (std::size_t i = 0; i < front; ++i) {
        v.frontWheelOffsets.push_back(ReadPointAt(vehicle, "frontWheelOffsets", i));
    }
    const std::size_t rear = ReadArrayLength(vehicle, "rearWheelOffsets");
    for (std::size_t i = 0; i < rear; ++i) {
        v.rearWheelOffsets.push_back(ReadPointAt(vehicle, "rearWheelOffsets", i));
    }
    BuildWheels(vehicle, "frontWheelOffsets", frontModel, v.frontWheels);
    BuildWheels(vehicle, "rearWheelOffsets", rearModel, v.rearWheels);

    // This wait hands frames back to the host, so the other routine may run while the wheels exist
    // but the exhausts and lights do not. It comes before the key is looked for, so the marker
    // model has to load even for an entry without exhausts.
    WaitForModel(vehicle, {"exhaustOffsets", kExhaustModel});
    // Exhausts are optional: without the key the list simply stays as it was.
    if (HasKey(vehicle, "exhaustOffsets")) {
        const std::size_t count = ReadArrayLength(vehicle, "exhaustOffsets");
        for (std::size_t i = 0; i < count; ++i) {
            const Vector3 offset = ReadPointAt(vehicle, "exhaustOffsets", i);
            const Entity marker =
                CreateProp(vehicle, kExhaustModel, AddVectors(BodyPosition(), offset));
            Attach(marker, v.bodyObject, offset, kNoRotation);
            v.exhausts.push_back(marker);
        }
    }

    CallNative<Native::SET_VEHICLE_LIGHTS>(v.vehicle, 1);

    WaitForModels(vehicle,
                  {{"headlightOffsets", kHeadlightModel}, {"brakelightOffsets", kBrakelightModel}});
    BuildLights(vehicle, "headlightOffsets", kHeadlightModel, v.headlights);
    BuildLights(vehicle, "brakelightOffsets", kBrakelightModel, v.brakelights);
}

// One propeller, whose position and angles both come from the "propellerOffsets" row. Both are
// read before the prop is made, so a mistake in that row ends the spawn with no propeller to
// remove.
void BuildPropeller(const std::string& vehicle) {
    ActiveVehicleRecord& v = ActiveVehicle;
    const std::string model = ReadString(vehicle, "propellerModel");
    WaitForModel(vehicle, {"propellerModel", model});
    const Vector3 offset = ReadPoint(vehicle, "propellerOffsets");
    const Vector3 rotation = ReadRotation(vehicle, "propellerOffsets");
    const Entity propeller = CreateProp(vehicle, model, BodyPosition());
    Attach(propeller, v.vehicle, offset, rotation);
    // The three lists grow together, so one index finds a propeller, its offset and its rotation.
    v.propellers.push_back(propeller);
    v.propellerOffsets.push_back(offset);
    v.propellerRotations.push_back(rotation);
}

// Builds the top rotor completely before it asks for the rear one. Each is made where the player
// stands and takes its real place only when attached to the base vehicle. The rotations serve the
// attachment alone and are not kept in the record, unlike the offsets.
void BuildHelicopterRotors(const std::string& vehicle) {
    ActiveVehicleRecord& v = ActiveVehicle;
    const std::string topModel = ReadString(vehicle, "topbladeModel");
    WaitForModel(vehicle, {"topbladeModel", topModel});
    const Vector3 topOffset = ReadPoint(vehicle, "topbladeOffsets");
    const Vector3 topRotation = ReadRotation(vehicle, "topbladeOffsets");
    const Entity top = CreateProp(vehicle, topModel, PlayerPosition());
    Attach(top, v.vehicle, topOffset, topRotation);
    v.topBlades.push_back(top);
    v.topBladeOffsets.push_back(topOffset);

    const std::string rearModel = ReadString(vehicle, "rearbladeModel");
    // A second wait with a limit of its own: the two together may take up to about 10000 ms of
    // game time. If this one expires, the top rotor is already attached and recorded.
    WaitForModel(vehicle, {"rearbladeModel", rearModel});
    const Vector3 rearOffset = ReadPoint(vehicle, "rearbladeOffsets");
    const Vector3 rearRotation = ReadRotation(vehicle, "rearbladeOffsets");
    const Entity rear = CreateProp(vehicle, rearModel, PlayerPosition());
    Attach(rear, v.vehicle, rearOffset, rearRotation);
    v.rearBlades.push_back(rear);
    v.rearBladeOffsets.push_back(rearOffset);
}

void BuildCargobobParts(const std::string& vehicle) {
    ActiveVehicleRecord& v = ActiveVehicle;
    const std::string doorModel = ReadString(vehicle, "doorModel");
    WaitForModel(vehicle, {"doorModel", doorModel});
    // One flat row of six numbers, position first and then angles: 0, -4, 1, 90, 0, 0 gives the
    // offset (0, -4, 1) and the rotation (90, 0, 0). The braces evaluate left to right, so the
    // first bad number is the one that throws.
    const float row[6] = {
        ReadFloatAt(vehicle, "doorattachOffsets", 0), ReadFloatAt(vehicle, "doorattachOffsets", 1),
        ReadFloatAt(vehicle, "doorattachOffsets", 2), ReadFloatAt(vehicle, "doorattachOffsets", 3),
        ReadFloatAt(vehicle, "doorattachOffsets", 4), ReadFloatAt(vehicle, "doorattachOffsets", 5)};
    v.cargobobDoorOffset = MakeVector(row[0], row[1], row[2]);
    v.cargobobDoorRotation = MakeVector(row[3], row[4], row[5]);
    v.cargobobDoor =
        CreateProp(vehicle, doorModel, AddVectors(PlayerPosition(), v.cargobobDoorOffset));
    Attach(v.cargobobDoor, v.vehicle, v.cargobobDoorOffset, v.cargobobDoorRotation);

    const std::string bladeModel = ReadString(vehicle, "bladeModel");
    // One wait covers both blades, since they are made from the same model.
    WaitForModel(vehicle, {"bladeModel", bladeModel});
    v.cargobobFrontBladeOffset = ReadPoint(vehicle, "frontbladeOffsets");
    v.cargobobFrontBlade =
        CreateProp(vehicle, bladeModel, AddVectors(PlayerPosition(), v.cargobobFrontBladeOffset));
    Attach(v.cargobobFrontBlade, v.vehicle, v.cargobobFrontBladeOffset, kNoRotation);
    v.cargobobRearBladeOffset = ReadPoint(vehicle, "rearbladeOffsets");
    v.cargobobRearBlade =
        CreateProp(vehicle, bladeModel, AddVectors(PlayerPosition(), v.cargobobRearBladeOffset));
    Attach(v.cargobobRearBlade, v.vehicle, v.cargobobRearBladeOffset, kNoRotation);
}

// Waits for all four models and reads every offset before it makes anything, so a missing model or
// a bad row leaves no osprey part behind. Only a refused creation can stop it halfway, and the
// props made until then are recorded.
void BuildOspreyParts(const std::string& vehicle) {
    ActiveVehicleRecord& v = ActiveVehicle;
    const std::string bladeModel = ReadString(vehicle, "bladeModel");
    const std::string doorModel = ReadString(vehicle, "doorModel");
    const std::string leftModel = ReadString(vehicle, "leftthrusterModel");
    const std::string rightModel = ReadString(vehicle, "rightthrusterModel");
    WaitForModels(vehicle, {{"bladeModel", bladeModel},
                            {"doorModel", doorModel},
                            {"leftthrusterModel", leftModel},
                            {"rightthrusterModel", rightModel}});

    v.ospreyLeftBladeOffset = ReadPoint(vehicle, "leftbladeOffsets");
    v.ospreyRightBladeOffset = ReadPoint(vehicle, "rightbladeOffsets");
    // Only the door's position: the ramp step turns it from closed itself.
    const float doorX = ReadFloatAt(vehicle, "doorattachOffsets", 0);
    const float doorY = ReadFloatAt(vehicle, "doorattachOffsets", 1);
    const float doorZ = ReadFloatAt(vehicle, "doorattachOffsets", 2);
    v.ospreyDoorOffset = MakeVector(doorX, doorY, doorZ);
    v.ospreyLeftThrusterOffset = ReadPoint(vehicle, "leftthrusterattachOffsets");
    v.ospreyRightThrusterOffset = ReadPoint(vehicle, "rightthrusterattachOffsets");

    // A passing place two units along x from the player; the attachments below move each part to
    // where it belongs.
    const Vector3 beside = MakeVector(2.0f, 0.0f, 0.0f);
    v.ospreyLeftBlade = CreateProp(vehicle, bladeModel, AddVectors(PlayerPosition(), beside));
    v.ospreyRightBlade = CreateProp(vehicle, bladeModel, AddVectors(PlayerPosition(), beside));
    v.ospreyDoor = CreateProp(vehicle, doorModel, AddVectors(PlayerPosition(), beside));
    v.ospreyLeftThruster = CreateProp(vehicle, leftModel, AddVectors(PlayerPosition(), beside));
    v.ospreyRightThruster = CreateProp(vehicle, rightModel, AddVectors(PlayerPosition(), beside));

    // All five props must exist before this point, because a blade names its thruster as parent.
    // Blade offsets are therefore measured from the thruster, not the vehicle: with an unturned
    // thruster at (4, 0, 1), a blade offset of (0, 0, 1.5) puts the blade at (4, 0, 2.5) on the
    // vehicle.
    Attach(v.ospreyLeftBlade, v.ospreyLeftThruster, v.ospreyLeftBladeOffset, kNoRotation);
    Attach(v.ospreyRightBlade, v.ospreyRightThruster, v.ospreyRightBladeOffset, kNoRotation);
    Attach(v.ospreyDoor, v.vehicle, v.ospreyDoorOffset, kNoRotation);
    Attach(v.ospreyLeftThruster, v.vehicle, v.ospreyLeftThrusterOffset, kNoRotation);
    Attach(v.ospreyRightThruster, v.vehicle, v.ospreyRightThrusterOffset, kNoRotation);
}

void BuildTankTurret(const std::string& vehicle) {
    ActiveVehicleRecord& v = ActiveVehicle;
    const std::string model = ReadString(vehicle, "tanktopModel");
    WaitForModel(vehicle, {"tanktopModel", model});
    // The turret is made before its row is read, so a mistake in "tanktopOffsets" ends the spawn
    // with the turret unattached but already recorded.
    v.tankTop =
        CreateProp(vehicle, model, AddVectors(PlayerPosition(), MakeVector(2.0f, 0.0f, 0.0f)));
    v.tankTopOffset = ReadPoint(vehicle, "tanktopOffsets");
    // Used only here: the turret step re-attaches the turret with its own angles.
    const Vector3 rotation = ReadRotation(vehicle, "tanktopOffsets");
    Attach(v.tankTop, v.vehicle, v.tankTopOffset, rotation);
}

// Picks the one builder for the set and lets whatever it throws pass to the caller. There is no
// default case, so a new PartSet value needs a case here: without one the switch falls through and
// the vehicle gets no parts.
void BuildParts(PartSet parts, const std::string& vehicle) {
    switch (parts) {
        case PartSet::None:
            return;
        case PartSet::Ground:
            return BuildGroundParts(vehicle);
        case PartSet::Propeller:
            return BuildPropeller(vehicle);
        case PartSet::HelicopterRotors:
            return BuildHelicopterRotors(vehicle);
        case PartSet::Cargobob:
            return BuildCargobobParts(vehicle);
        case PartSet::Osprey:
            return BuildOspreyParts(vehicle);
        case PartSet::TankTurret:
            return BuildTankTurret(vehicle);
    }
}
