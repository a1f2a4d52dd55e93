// Spawning: a hidden base game vehicle, which the game drives and simulates, carries the
// visible body prop and the type's parts, beside the player. What a type is made of and when
// the player is seated is its kind's row (vehicle/VehicleKinds.cpp).
#include <iostream>
#include <string>
#include <vector>

#include "content/Settings.h"
#include "menu/MenuController.h"
#include "runtime/Log.h"
#include "runtime/Routines.h"
#include "runtime/Wrappers.h"
#include "vehicle/Assembly.h"
#include "vehicle/VehicleState.h"

namespace {

constexpr const char kBoatOnLandText[] = "You must be in ~COLOR_BLUE~water~s~ to spawn this";
constexpr float kAltHandlingBodyLift = 0.2f;
// The game's harnesses of a draft vehicle: left and right, rear, middle and front.
constexpr int kDraftHarnessCount = 6;

Vector3 BesidePlayer() {
    return AddVectors(PlayerPosition(), MakeVector(2.0f, 0.0f, 0.0f));
}

float PlayerHeading() {
    return CallNative<Native::GET_ENTITY_HEADING>(PlayerPed());
}

bool PlayerInWater() {
    return CallNative<Native::IS_ENTITY_IN_WATER>(PlayerPed()) != 0;
}

void ShowHelpText(const char* text) {
    CallNative<Native::UILOG_SET_CACHED_OBJECTIVE>(text);
    CallNative<Native::UILOG_PRINT_CACHED_OBJECTIVE>();
    CallNative<Native::UILOG_CLEAR_HAS_DISPLAYED_CACHED_OBJECTIVE>();
    CallNative<Native::UILOG_CLEAR_CACHED_OBJECTIVE>();
}

std::string BaseModel(BaseVehicle base) {
    if (base == BaseVehicle::Land) {
        return ReadConfigBool("AltHandling") ? "buggy01" : "coach4";
    }
    return "boatsteam02x";
}

// The game harnesses a team to a horse-drawn base as it makes it (the creation leaves
// bDontAutoCreateDraftAnimals at 0, as the team may be what steers it): the horses are hidden
// with the base and recorded, so that they go with it rather than stand about after Delete
// Vehicle.
void RecordDraftTeam() {
    ActiveVehicleRecord& v = ActiveVehicle;
    for (int harness = 0; harness < kDraftHarnessCount; ++harness) {
        const Entity horse = CallNative<Native::GET_PED_IN_DRAFT_HARNESS>(v.vehicle, harness);
        if (horse != 0) {
            RecordCreated(v, horse, CallNative<Native::GET_ENTITY_MODEL>(horse));
            v.draftTeam.push_back(horse);
            Hide(horse);
        }
    }
}

void CreateBase(const std::string& vehicle, const VehicleKindRow& kind, Vector3 bodyOffset,
                const Vector3& bodyRotation) {
    ActiveVehicleRecord& v = ActiveVehicle;
    const std::string model = BaseModel(kind.base);
    WaitForModel(vehicle, {"type", model, ModelRole::Base});
    const float heading = PlayerHeading();
    v.vehicle = CreateBaseVehicle(vehicle, model, BesidePlayer(), heading);
    CallNative<Native::FREEZE_ENTITY_POSITION>(v.vehicle, 0);
    Hide(v.vehicle);
    RecordDraftTeam();
    // On the alternative base vehicle a car's or bike's body rides higher; a tank's body
    // keeps its configured height on either base.
    if (kind.bodyLiftOnAltBase && ReadConfigBool("AltHandling")) {
        bodyOffset.z += kAltHandlingBodyLift;
    }
    Attach(v.bodyObject, v.vehicle, bodyOffset, bodyRotation);
}

void SeatPlayer() {
    if (spawnInVehicle) {
        CallNative<Native::TASK_WARP_PED_INTO_VEHICLE>(PlayerPed(), ActiveVehicle.vehicle, -1);
    }
}

// The notification fades; the log keeps the reason for a player who looked away.
void RefuseBoatOnLand(const std::string& name) {
    ShowHelpText(kBoatOnLandText);
    LogLine(std::cout, "\"" + name + "\": a boat is built only with the player in water");
    DeleteIfOurs(ActiveVehicle, ActiveVehicle.bodyObject);
}

// The base vehicle under the body, the kind's parts, and the player seated where the kind
// says: a cargobob's row never seats them, whatever Spawn In Vehicle says.
void BuildOnBase(const std::string& name, const VehicleKindRow& kind, const Vector3& bodyOffset,
                 const Vector3& bodyRotation) {
    CreateBase(name, kind, bodyOffset, bodyRotation);
    if (kind.seat == SeatAtSpawn::BeforeParts) {
        SeatPlayer();
    }
    BuildParts(kind.parts, name);
    if (kind.seat == SeatAtSpawn::AfterParts) {
        SeatPlayer();
    }
}

void BuildVehicle(const std::string& name) {
    ActiveVehicleRecord& v = ActiveVehicle;
    const std::string objectModel = ReadString(name, "objectModel");
    // Read in this order (z, y, x, then rz, ry, rx): with several numbers missing, the
    // one reported is the last of its group.
    const float z = ReadFloatAt(name, "attachOffsets", 2);
    const float y = ReadFloatAt(name, "attachOffsets", 1);
    const float x = ReadFloatAt(name, "attachOffsets", 0);
    const float rz = ReadFloatAt(name, "attachOffsets", 5);
    const float ry = ReadFloatAt(name, "attachOffsets", 4);
    const float rx = ReadFloatAt(name, "attachOffsets", 3);
    const Vector3 bodyOffset = MakeVector(x, y, z);
    const Vector3 bodyRotation = MakeVector(rx, ry, rz);
    v.cloneOffset.z = ReadOffset(name, "cloneOffsets", "z");
    v.cloneOffset.y = ReadOffset(name, "cloneOffsets", "y");
    v.cloneOffset.x = ReadOffset(name, "cloneOffsets", "x");
    v.cloneRotation.z = ReadOffset(name, "cloneOffsets", "rz");
    v.cloneRotation.y = ReadOffset(name, "cloneOffsets", "ry");
    v.cloneRotation.x = ReadOffset(name, "cloneOffsets", "rx");

    WaitForModel(name, {"objectModel", objectModel});
    v.bodyObject = CreateProp(name, objectModel, BesidePlayer());

    v.name = name;
    v.kind = KindOfType(ReadString(name, "type"));
    v.soundType = ReadString(name, "soundType");
    v.weaponType = HasKey(name, "weaponType") ? ReadString(name, "weaponType") : "none";

    // A type that names no kind leaves the body standing alone, with no base vehicle.
    const VehicleKindRow& kind = KindRow(v.kind);
    if (kind.base != BaseVehicle::None) {
        if (kind.needsWater && !PlayerInWater()) {
            RefuseBoatOnLand(name);
        } else {
            BuildOnBase(name, kind, bodyOffset, bodyRotation);
        }
    }

    if (menuController) {
        menuController->GoToRootPage();
    }
}

}  // namespace

// An abandoned spawn leaves the menu on the vehicle's page, where the player chose it, and
// takes away what it had made: the player never meets a half-built vehicle. Only a finished
// spawn goes back to the root page.
void SpawnVehicle(VehicleManager& manager, const std::string& name) {
    RemoveVehicle(manager);
    if (!TryConfigRead([&] { BuildVehicle(name); })) {
        RemoveVehicle(manager);
    }
}
