// Flying the example configuration's plane, helicopter, cargobob and osprey as a player
// does: spawned from the menu, controls held, the stand-in's world read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "PluginSession.h"
#include "world/Drag.h"

namespace test {
namespace {

using standin::EntityKind;
using standin::GameEntity;

// The driver figure and the engine each wait a couple of frames for an asset of the game.
constexpr int kFlightSettleFrames = 10;

bool SameTurn(const standin::Vec3& a, const standin::Vec3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

class Flight : public PluginSession {
protected:
    void SetUp() override { Start(); }

    void Spawn(int typeRow, const std::string& name) {
        SpawnAndClose(typeRow, name, kFlightSettleFrames);
    }
    // Removed from the menu, which is closed again.
    void Delete() {
        DeleteFromMenu();
        PressF7();
    }
    // The cargobob's spawn leaves the player beside it: the warp control seats them.
    void WarpIn() {
        session->TapControl(kWarpControl);
        Frames(kFlightSettleFrames);
    }
    // The engine sound's start holds the whole vehicle routine for a while after the engine
    // starts: flight has begun once a spinning part turns on two frames in a row.
    void UntilFlying(const GameEntity& spinning) {
        standin::Vec3 last = spinning.attachRotation;
        int turns = 0;
        FramesUntil(
            [&] {
                turns = SameTurn(spinning.attachRotation, last) ? 0 : turns + 1;
                last = spinning.attachRotation;
                return turns >= 2;
            },
            200, "the spinning part turning every frame");
    }

    // Every existing entity but the player.
    std::vector<GameEntity*> All(EntityKind kind, const char* model = nullptr) {
        std::vector<GameEntity*> found;
        for (auto& [handle, entity] : World().entities.all) {
            if (entity.exists && entity.kind == kind && handle != World().entities.playerPed &&
                (model == nullptr || entity.model == standin::HashOfName(model))) {
                found.push_back(&entity);
            }
        }
        return found;
    }
    GameEntity& Only(EntityKind kind, const char* model = nullptr) {
        const auto found = All(kind, model);
        EXPECT_EQ(found.size(), 1u) << (model ? model : "entity");
        static GameEntity none;
        return found.empty() ? none : *found[0];
    }
    GameEntity& Base() { return Only(EntityKind::Vehicle); }
    static float Horizontal(const GameEntity& e) { return std::hypot(e.velocity.x, e.velocity.y); }

    // After the removal only the player is left.
    void ExpectRemoved() {
        Delete();
        EXPECT_TRUE(All(EntityKind::Vehicle).empty());
        EXPECT_TRUE(All(EntityKind::Object).empty());
        EXPECT_TRUE(All(EntityKind::Ped).empty());
        EXPECT_TRUE(World().entities.all.at(World().entities.playerPed).visible);
    }
};

TEST_F(Flight, APlaneGivenThrustLeavesTheGroundAndGainsSpeed) {
    Spawn(kPlaneRow, "Dawn Biplane");
    UntilFlying(Only(EntityKind::Object, "p_fanceiling01x"));
    EXPECT_EQ(Base().position.z, 0.0f);

    Hold("INPUT_SPRINT");
    float highest = 0.0f;
    std::vector<float> speeds;
    for (int frame = 0; frame < 300; ++frame) {
        Frames(1);
        highest = std::max(highest, Base().position.z);
        speeds.push_back(Horizontal(Base()));
    }
    EXPECT_GT(highest, 0.3f) << "lifted off before it is pushed";
    EXPECT_GT(speeds[150], 5.0f);
    EXPECT_GT(speeds[299], speeds[150] + 10.0f) << "still gaining";

    // Released, no more speed is added and nothing brakes: only the air (and the ground, if
    // it has sunk back onto it) slows it, frame after frame.
    Hold("INPUT_SPRINT", false);
    Frames(1);
    float last = Horizontal(Base());
    for (int frame = 0; frame < 10; ++frame) {
        Frames(1);
        const float now = Horizontal(Base());
        const double dt = World().frameStepMs / 1000.0;
        EXPECT_LT(now, last - standin::Deceleration(standin::Medium::Air, last) * dt + 1e-3f);
        EXPECT_GT(now, last - standin::Deceleration(standin::Medium::Ground, last) * dt - 1e-3f);
        last = now;
    }
    ExpectRemoved();
}

TEST_F(Flight, AHelicopterLiftsOffWithSprintAndComesDownWhenReleased) {
    Spawn(kHeliRow, "Skyhopper");
    UntilFlying(Only(EntityKind::Object, "p_boat_oar_01_s"));

    Hold("INPUT_SPRINT");
    Frames(60);
    const float risen = Base().position.z;
    EXPECT_GT(risen, 5.0f);
    EXPECT_LT(Horizontal(Base()), 0.01f) << "straight up";
    Hold("INPUT_SPRINT", false);
    FramesUntil([&] { return Base().position.z < 0.01f; }, 1500, "back on the ground");
    ExpectRemoved();
}

TEST_F(Flight, TheCargobobDoorOpensOnAttack) {
    Spawn(kCargobobRow, "Twin Lifter");
    GameEntity& door = Only(EntityKind::Object, "p_boatramp01x");
    EXPECT_FLOAT_EQ(door.attachRotation.x, -8.0f) << "closed, as built";
    WarpIn();
    UntilFlying(*All(EntityKind::Object, "p_boat_oar_01_s").at(0));
    EXPECT_FLOAT_EQ(door.attachRotation.x, -8.0f) << "closed until the press";
    Tap("INPUT_ATTACK");
    Frames(24);
    EXPECT_FLOAT_EQ(door.attachRotation.x, -8.0f + 25.0f) << "a degree a frame";
    Frames(40);
    EXPECT_FLOAT_EQ(door.attachRotation.x, -8.0f + 50.0f);
    EXPECT_FLOAT_EQ(door.offset.y, -4.3f);
    ExpectRemoved();
}

TEST_F(Flight, TheOspreySwitchesModesAndSwingsItsThrusters) {
    Spawn(kOspreyRow, "Kestrel Tiltrotor");
    UntilFlying(*All(EntityKind::Object, "p_boat_oar_01_s").at(0));
    const auto thrusters = All(EntityKind::Object, "p_barrel02x");
    ASSERT_EQ(thrusters.size(), 2u);
    for (const GameEntity* thruster : thrusters) {
        EXPECT_EQ(thruster->attachRotation.x, 0.0f);
    }

    // Hover: sprint lifts it straight up.
    Hold("INPUT_SPRINT");
    Frames(60);
    Hold("INPUT_SPRINT", false);
    EXPECT_GT(Base().position.z, 5.0f);
    EXPECT_LT(Horizontal(Base()), 0.01f);

    Tap("INPUT_ATTACK");
    Frames(44);
    for (const GameEntity* thruster : thrusters) {
        EXPECT_FLOAT_EQ(thruster->attachRotation.x, -44.0f) << "a degree a frame";
    }
    Frames(60);
    for (const GameEntity* thruster : thrusters) {
        EXPECT_FLOAT_EQ(thruster->attachRotation.x, -90.0f);
    }
    // Forward flight: sprint drives it forward.
    Hold("INPUT_SPRINT");
    Frames(100);
    Hold("INPUT_SPRINT", false);
    EXPECT_GT(Horizontal(Base()), 10.0f);

    Tap("INPUT_ATTACK");
    Frames(100);
    for (const GameEntity* thruster : thrusters) {
        EXPECT_FLOAT_EQ(thruster->attachRotation.x, 0.0f);
    }
    ExpectRemoved();
}

// High up in forward flight the osprey's push, 0.13 m/s a frame, gains ever more slowly
// against the air's drag, which grows with the square of the speed, towards the 90 m/s where
// the two are equal. Let go, the air alone slows it while it comes down.
TEST_F(Flight, AnOspreyInForwardFlightLevelsOffInTheAirAndSlowsWhenLetGo) {
    Spawn(kOspreyRow, "Kestrel Tiltrotor");
    UntilFlying(*All(EntityKind::Object, "p_boat_oar_01_s").at(0));
    Hold("INPUT_SPRINT");
    Frames(70);
    Hold("INPUT_SPRINT", false);
    Frames(20);
    ASSERT_GT(Base().position.z, 17.0f) << "high enough to gather speed in forward flight";
    Tap("INPUT_ATTACK");
    Hold("INPUT_SPRINT");
    Frames(1500);
    const float push = 0.13f;
    const float top = static_cast<float>(std::sqrt(push / 0.016 / standin::kAirDrag));
    EXPECT_NEAR(top, 90.1f, 0.05f);
    float before = Horizontal(Base());
    Frames(1);
    const float gain = Horizontal(Base()) - before;
    EXPECT_GT(gain, 0.0f);
    EXPECT_LT(gain, push / 4.0f) << "gaining ever more slowly";
    EXPECT_GT(Horizontal(Base()), top - 5.0f);
    EXPECT_LT(Horizontal(Base()), top);
    EXPECT_GT(Base().position.z, 10.0f) << "still in the air";

    Hold("INPUT_SPRINT", false);
    Frames(1);
    for (int frame = 0; frame < 30; ++frame) {
        before = Horizontal(Base());
        Frames(1);
        ASSERT_GT(Base().position.z, 0.0f);
        const double loss = standin::Deceleration(standin::Medium::Air, before) * 0.016;
        EXPECT_NEAR(before - Horizontal(Base()), loss, 0.02 * loss) << frame;
    }
    FramesUntil([&] { return Base().position.z == 0.0f; }, 500, "down on the ground");
    ExpectRemoved();
}

// Rotor and door state outlive the vehicle: a cargobob's open door opens the next osprey's
// ramp, which comes down to its own angle without a press, and the rotor goes on at the
// rate it had reached.
TEST_F(Flight, RotorAndDoorStateCarryOverToTheNextVehicle) {
    Spawn(kCargobobRow, "Twin Lifter");
    WarpIn();
    UntilFlying(*All(EntityKind::Object, "p_boat_oar_01_s").at(0));
    Tap("INPUT_ATTACK");
    Frames(700);  // the rotor at its top rate: 9.6 degrees a frame standing still
    ASSERT_FLOAT_EQ(Only(EntityKind::Object, "p_boatramp01x").attachRotation.x, 42.0f);

    SpawnFromMenu(kOspreyRow, "Kestrel Tiltrotor");
    PressF7();
    GameEntity& ramp = Only(EntityKind::Object, "p_boatramp01x");
    GameEntity& blade = *All(EntityKind::Object, "p_boat_oar_01_s").at(0);
    std::vector<float> ramps = {ramp.attachRotation.x};
    for (int frame = 0; frame < 100; ++frame) {
        Frames(1);
        ramps.push_back(ramp.attachRotation.x);
    }
    EXPECT_GT(*std::max_element(ramps.begin(), ramps.end()), 40.0f) << "open from the cargobob";
    EXPECT_FLOAT_EQ(ramps.back(), 34.0f);
    const auto opened = std::find_if(ramps.begin(), ramps.end(), [](float x) { return x > 0; });
    EXPECT_TRUE(std::is_sorted(opened, ramps.end(), std::greater<float>())) << "only down";

    const float before = blade.attachRotation.z;
    Frames(1);
    // Spun up afresh, the osprey's blades would turn less than 2 degrees a frame by now.
    EXPECT_NEAR(std::fmod(blade.attachRotation.z - before + 360.0f, 360.0f), 9.6f, 0.01f);
    ExpectRemoved();
}

}  // namespace
}  // namespace test
