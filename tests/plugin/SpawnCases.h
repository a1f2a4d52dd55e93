// The spawn tests' fixture and their table of every type as the example configuration builds
// it, shared with the long soak (tests/soak/): the player spawns and removes from the menu, and
// the stand-in's world is read back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "PluginSession.h"

namespace test {
namespace {

using standin::EntityKind;
using standin::GameEntity;
using standin::Vec3;

// Rows of the "SPAWN VEHICLE" page, in order.
enum TypeRow { kCar, kBike, kPlane, kJet, kHeli, kOsprey, kCargobob, kBoat, kTank };
const char* const kTypeNames[] = {"car",    "bike",     "plane", "jet", "heli",
                                  "osprey", "cargobob", "boat",  "tank"};

inline std::string Show(const Vec3& v) {
    std::ostringstream text;
    text << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return text.str();
}

class Spawning : public PluginSession {
protected:
    void SetUp() override { Start(); }

    // Everything in the world but the player and a horse-drawn base's team while it is in
    // harness (the game's own; a horse left loose counts).
    std::vector<const GameEntity*> PluginEntities() {
        std::vector<const GameEntity*> found;
        for (const auto& [handle, entity] : session->world().entities.all) {
            if (entity.exists && handle != session->world().entities.playerPed &&
                entity.harnessedTo == 0) {
                found.push_back(&entity);
            }
        }
        return found;
    }
    std::string Describe(const std::vector<const GameEntity*>& entities) {
        std::string text;
        for (const GameEntity* e : entities) {
            const std::string model = standin::ModelName(session->world().streaming, e->model);
            text += "\n  " + std::to_string(e->handle) + " " + (model.empty() ? "?" : model) +
                    " on " + std::to_string(e->attachedTo) + " at " + Show(e->offset) + " turned " +
                    Show(e->attachRotation) + (e->visible ? "" : " hidden");
        }
        return text;
    }
    const GameEntity* BaseVehicle() {
        const GameEntity* found = nullptr;
        for (const GameEntity* e : PluginEntities()) {
            if (e->kind == EntityKind::Vehicle) {
                EXPECT_EQ(found, nullptr) << "a second base vehicle";
                found = e;
            }
        }
        return found;
    }
    std::int32_t PlayerHandle() { return session->world().entities.playerPed; }

    // Water over the ground, the player standing in it.
    void PutThePlayerInWater() {
        session->world().water.present = true;
        session->world().water.height = 1.0f;
    }
};

// One expected entity: its model, kind, what it rides on (an earlier row; -1: nothing),
// its offset and turn there, and whether it is shown. A propeller or rotor blade is turned
// by its flight step as soon as the engine runs, so its turn is not compared.
struct Part {
    const char* model;
    EntityKind kind;
    int parent;
    Vec3 offset;
    Vec3 rotation;
    bool visible;
    bool spins = false;
};

struct TypeCase {
    const char* name;
    int typeRow;
    bool seated;
    std::vector<Part> parts;  // row 0: the base vehicle; row 1: the body on it
};

inline void PrintTo(const TypeCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr EntityKind kObject = EntityKind::Object;
constexpr Vec3 kZero{0.0f, 0.0f, 0.0f};
constexpr Vec3 kTurned{0.0f, 0.0f, 180.0f};
constexpr bool kSpins = true;

inline Part Base(const char* model) {
    return Part{model, EntityKind::Vehicle, -1, kZero, kZero, false};
}
inline Part Body(const char* model, float z) {
    return Part{model, kObject, 0, Vec3{0.0f, 0.0f, z}, kZero, true};
}
// The copy of the player that drives in view, on the body at the entry's "cloneOffsets".
inline Part Driver(Vec3 offset, Vec3 rotation = kZero) {
    return Part{"player_zero", EntityKind::Ped, 1, offset, rotation, true};
}

// The example configuration's vehicle of each type, with "AltHandling" off.
const TypeCase kTypeCases[] = {
    {"Steam Roadster",
     kCar,
     true,
     {Base("coach4"),
      Body("p_cart01x", 0.15f),
      // The water holds the car a metre up, so the wheels hang at their lower limits.
      {"buggy02_wheel_lf", kObject, 1, {-0.82f, 1.35f, -0.55f}, kZero, true},
      {"buggy02_wheel_lf", kObject, 1, {0.82f, 1.35f, -0.55f}, kTurned, true},
      {"buggy02_wheel_lf", kObject, 1, {-0.85f, -1.2f, -0.5f}, kZero, true},
      {"buggy02_wheel_lf", kObject, 1, {0.85f, -1.2f, -0.5f}, kTurned, true},
      {"p_pebble04x", kObject, 1, {-0.45f, -2.05f, -0.25f}, kZero, true},
      {"p_pebble04x", kObject, 1, {0.45f, -2.05f, -0.25f}, kZero, true},
      {"p_steamerlight01x", kObject, 1, {-0.6f, 2.0f, 0.1f}, kZero, true},
      {"p_steamerlight01x", kObject, 1, {0.6f, 2.0f, 0.1f}, kZero, true},
      {"p_stageshelllight_red01x", kObject, 1, {-0.62f, -2.1f, 0.15f}, kTurned, false},
      {"p_stageshelllight_red01x", kObject, 1, {0.62f, -2.1f, 0.15f}, kTurned, false},
      Driver({-0.35f, -0.25f, 0.55f})}},
    {"Chopper Velocipede",
     kBike,
     true,
     {Base("coach4"),
      Body("p_cartmine01x", 0.1f),
      // x = 0 is not the positive side: not turned.
      {"buggy01_wheel_lf", kObject, 1, {0.0f, 1.1f, -0.45f}, kZero, true},
      {"buggy01_wheel_lf", kObject, 1, {0.0f, -0.95f, -0.45f}, kZero, true},
      {"p_pebble04x", kObject, 1, {0.2f, -1.15f, -0.2f}, kZero, true},
      {"p_steamerlight01x", kObject, 1, {0.0f, 1.25f, 0.35f}, kZero, true},
      {"p_stageshelllight_red01x", kObject, 1, {0.0f, -1.2f, 0.25f}, kTurned, false},
      Driver({0.0f, -0.3f, 0.7f})}},
    {"Dawn Biplane",
     kPlane,
     true,
     {Base("boatsteam02x"),
      Body("p_canoe01x", 0.5f),
      {"p_fanceiling01x", kObject, 0, {0.0f, 3.2f, 0.6f}, kZero, true, kSpins},
      Driver({0.0f, -0.8f, 0.45f})}},
    {"Thunderhawk Jet",
     kJet,
     true,
     {Base("boatsteam02x"), Body("p_boiler01x", 0.4f),
      Driver({0.0f, 1.1f, 0.9f}, {-5.0f, 0.0f, 0.0f})}},
    // Launched with the player in water; on land see BoatOnLand below.
    {"Harbour Launch",
     kBoat,
     true,
     {Base("boatsteam02x"), Body("p_boatsm01x", 0.35f), Driver({0.0f, -1.4f, 0.5f})}},
    {"Skyhopper",
     kHeli,
     true,
     {Base("boatsteam02x"),
      Body("p_boiler02x", 0.3f),
      {"p_boat_oar_01_s", kObject, 0, {0.0f, 0.2f, 2.4f}, kZero, true, kSpins},
      {"p_fandesk01x", kObject, 0, {0.35f, -4.6f, 1.3f}, {0.0f, 0.0f, 90.0f}, true, kSpins},
      Driver({-0.4f, 0.6f, 0.5f})}},
    {"Kestrel Tiltrotor",
     kOsprey,
     true,
     {Base("boatsteam02x"),
      Body("p_boatsm02x", 0.25f),
      {"p_barrel02x", kObject, 0, {-3.4f, 0.3f, 1.7f}, kZero, true},
      {"p_barrel02x", kObject, 0, {3.4f, 0.3f, 1.7f}, kZero, true},
      {"p_boat_oar_01_s", kObject, 2, {0.0f, 0.0f, 1.2f}, kZero, true, kSpins},
      {"p_boat_oar_01_s", kObject, 3, {0.0f, 0.0f, 1.2f}, kZero, true, kSpins},
      {"p_boatramp01x", kObject, 0, {0.0f, -3.8f, 0.3f}, kZero, true},
      Driver({-0.45f, 2.4f, 0.85f})}},
    {"Twin Lifter",
     kCargobob,
     false,
     {Base("boatsteam02x"),
      Body("p_boatlrg01x", 0.2f),
      {"p_boatramp01x", kObject, 0, {0.0f, -4.3f, 0.4f}, {-8.0f, 0.0f, 0.0f}, true},
      {"p_boat_oar_01_s", kObject, 0, {0.0f, 3.6f, 2.9f}, kZero, true},
      {"p_boat_oar_01_s", kObject, 0, {0.0f, -3.9f, 3.3f}, kZero, true}}},
    {"Iron Bastion",
     kTank,
     true,
     {Base("coach4"),
      Body("p_cart04x", 0.1f),
      {"p_cannon01x", kObject, 0, {0.0f, -0.3f, 1.5f}, kZero, true},
      Driver({-0.3f, 0.8f, 1.1f})}},
};

// Every type spawned and removed over and over: nothing of the plug-in's may pile up.
class Cycles : public Spawning {
protected:
    void SetUp() override {}
    void Run(int cycles, const std::function<void(int)>& after = nullptr) {
        // Recording nothing keeps the session's own memory out of the figure.
        standin::Options options;
        options.recording = standin::Recording::None;
        Start(options);
        PutThePlayerInWater();
        for (int cycle = 0; cycle < cycles; ++cycle) {
            const TypeCase& c = kTypeCases[cycle % std::size(kTypeCases)];
            SpawnFromMenu(c.typeRow, c.name);
            // The driver figure comes once the engine's start clip has held the vehicle
            // routine for its pause.
            ASSERT_TRUE(
                session->RunUntil([&] { return PluginEntities().size() == c.parts.size(); }, 120))
                << "cycle " << cycle << Describe(PluginEntities());
            DeleteFromMenu();
            ASSERT_TRUE(PluginEntities().empty()) << "cycle " << cycle;
            if (after) {
                after(cycle + 1);
            }
        }
        EXPECT_EQ(session->world().entities.all.size(), 1u) << "the world holds the player alone";
    }
};

}  // namespace
}  // namespace test
