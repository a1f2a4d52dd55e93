// The tank turret step called frame by frame against the stand-in world: the turret easing
// toward the camera's heading, the cannon's line along the camera's view and its latch, and
// a configuration whose type the step cannot read.
#include <cmath>
#include <string>

#include "VehicleStepSession.h"
#include "behaviour/Steps.h"
#include "config/VehicleConfig.h"
#include "platform/Host.h"
#include "runtime/Routines.h"
#include "runtime/Wrappers.h"
#include "vehicle/VehicleState.h"

namespace test {
namespace unit_turret {

using standin::EntityKind;
using standin::GameEntity;
using standin::Vec3;

constexpr char kTank[] = "Bastion";

class Turret : public VehicleStepSession {
protected:
    void SetUp() override {
        VehicleStepSession::SetUp();
        Configure(kTank, R"("tank")");
        auto& entities = session->world().entities;
        vehicle = Make(EntityKind::Vehicle, "cart01");
        top = Make(EntityKind::Object, "cart01", {5.0f, 5.0f, 0.0f});
        // Made as the plug-in's own, which removal deletes.
        entities.Find(vehicle)->scriptMade = true;
        entities.Find(top)->scriptMade = true;
        RecordCreated(ActiveVehicle, vehicle, HashName("cart01"));
        RecordCreated(ActiveVehicle, top, HashName("cart01"));
        ActiveVehicle.name = kTank;
        ActiveVehicle.kind = VehicleKind::Tank;
        ActiveVehicle.vehicle = vehicle;
        ActiveVehicle.tankTop = top;
        ActiveVehicle.tankTopOffset.y = -0.3f;
        ActiveVehicle.tankTopOffset.z = 1.5f;
        ActiveVehicle.driverSeated = true;
        // High above a level ground, looking level: a shot meets nothing unless a test puts
        // something in its way or tilts the camera down.
        session->world().camera.positionSet = true;
        session->world().camera.position = Vec3{0.0f, 0.0f, 10.0f};
    }
    // One vehicle entry named `name` whose "type" is the JSON text `type` (none if empty).
    void Configure(const std::string& name, const std::string& type) {
        const std::string entry = type.empty() ? "{}" : R"({"type": )" + type + "}";
        VehicleConfig =
            nlohmann::json::parse(R"({"Config": {"Vehicles": {")" + name + "\": " + entry + "}}}");
    }
    // One frame of the step with INPUT_JUMP going down this frame or not. Guarded, it runs
    // as the vehicle routine runs it: what it throws is reported, not passed on.
    void Frame(bool jumpJustPressed = false, bool guarded = false) {
        standin::ControlState& jump = session->world().input.Control(HashName("INPUT_JUMP"));
        jump.previous = false;
        jump.held = jumpJustPressed;
        if (guarded) {
            RunRoutineStep("UpdateTankTurret", UpdateTankTurret);
        } else {
            UpdateTankTurret();
        }
    }
    void Aim(float pitch, float yaw) {
        session->world().camera.pitch = pitch;
        session->world().camera.yaw = yaw;
    }
    GameEntity& Top() { return *session->world().entities.Find(top); }
    std::size_t Attaches() {
        return session->CallsTo(static_cast<std::uint64_t>(Native::ATTACH_ENTITY_TO_ENTITY)).size();
    }

    Entity vehicle = 0;
    Entity top = 0;
};

// The turret covers 8.8% of what remains each frame, toward the camera's heading less the
// hull's, taken as it comes (no wrapping into a half turn either way).
struct EaseCase {
    const char* name;
    float startYaw;
    float cameraYaw;
    float hullYaw;
    int frames;
    float expected;
    float tolerance;
};

void PrintTo(const EaseCase& c, std::ostream* out) {
    *out << c.name;
}

class TurretEase : public Turret, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(TurretEase, ReachesTheAngleAndRidesOnTheHullThere) {
    const EaseCase& c = GetParam();
    turretYaw = c.startYaw;
    Aim(0.0f, c.cameraYaw);
    session->world().entities.Find(vehicle)->rotation.z = c.hullYaw;
    for (int i = 0; i < c.frames; ++i) {
        Frame();
    }
    EXPECT_NEAR(turretYaw, c.expected, c.tolerance);
    EXPECT_EQ(Top().attachedTo, vehicle);
    EXPECT_FLOAT_EQ(Top().offset.x, 0.0f);
    EXPECT_FLOAT_EQ(Top().offset.y, -0.3f);
    EXPECT_FLOAT_EQ(Top().offset.z, 1.5f);
    EXPECT_FLOAT_EQ(Top().attachRotation.x, 0.0f);
    EXPECT_FLOAT_EQ(Top().attachRotation.y, 0.0f);
    EXPECT_FLOAT_EQ(Top().attachRotation.z, turretYaw);
    EXPECT_EQ(static_cast<int>(Attaches()), c.frames) << "attached again every frame";
}

INSTANTIATE_TEST_SUITE_P(
    Frames, TurretEase,
    ::testing::Values(EaseCase{"OneFrameToward90", 0.0f, 90.0f, 0.0f, 1, 7.92f, 1e-4f},
                      EaseCase{"SevenFramesToward90", 0.0f, 90.0f, 0.0f, 7, 42.8f, 0.05f},
                      EaseCase{"EightFramesToward90", 0.0f, 90.0f, 0.0f, 8, 46.9f, 0.05f},
                      // The hull's heading is taken off the camera's, not added.
                      EaseCase{"HullTurnedAway", 0.0f, 30.0f, 120.0f, 1, -7.92f, 1e-4f},
                      // 179 less -179 is 358: almost a full turn instead of 2 degrees back.
                      EaseCase{"AcrossTheSeamTheLongWay", 0.0f, 179.0f, -179.0f, 1, 31.504f, 1e-3f},
                      EaseCase{"AcrossTheSeamSettles", 0.0f, 179.0f, -179.0f, 150, 358.0f, 0.01f},
                      // Left by an earlier tank: it turns on from there.
                      EaseCase{"FromTheLastTanksAngle", 50.0f, 0.0f, 0.0f, 1, 45.6f, 1e-4f}),
    [](const auto& info) { return std::string(info.param.name); });

// A press fires one shot along the camera's view: from 20 m ahead of the camera, 1000 m on.
struct ShotCase {
    const char* name;
    Vec3 camera;
    float pitch;
    float yaw;
    bool target;  // an entity placed at `targetAt`
    Vec3 targetAt;
    bool hits;
    Vec3 expected;  // the explosion
};

void PrintTo(const ShotCase& c, std::ostream* out) {
    *out << c.name;
}

class Cannon : public Turret, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(Cannon, PutsOneExplosionWhereTheViewLineFirstMeetsSomething) {
    const ShotCase& c = GetParam();
    session->world().camera.position = c.camera;
    Aim(c.pitch, c.yaw);
    if (c.target) {
        Place(c.targetAt);
    }
    Frame(true);
    EXPECT_TRUE(cannonLatch);
    ASSERT_EQ(Explosions().size(), c.hits ? 1u : 0u);
    if (c.hits) {
        EXPECT_EQ(Explosions()[0].kind, 27);
        EXPECT_NEAR(Explosions()[0].at.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(Explosions()[0].at.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(Explosions()[0].at.z, c.expected.z, 1e-3f);
    }
    // Nothing is left out of the line, not even the tank.
    ASSERT_FALSE(session->world().entities.lineTests.empty());
    EXPECT_EQ(session->world().entities.lineTests.back().ignored, 0);
}

// Objects are spheres of 0.5 m in the stand-in: a line through one's centre meets it 0.5 m
// short of the centre.
const float kDown10 = 10.0f / std::sin(10.0f * kDegrees);  // camera to ground at 10 m up
INSTANTIATE_TEST_SUITE_P(
    Shots, Cannon,
    ::testing::Values(
        ShotCase{
            "TargetBeyondTheMuzzle", {0, 0, 10}, 0, 0, true, {0, 30, 10}, true, {0, 29.5f, 10}},
        ShotCase{"TargetCloserThanTheMuzzle", {0, 0, 10}, 0, 0, true, {0, 15, 10}, false, {}},
        ShotCase{"FarTarget", {0, 0, 10}, 0, 0, true, {0, 900, 10}, true, {0, 899.5f, 10}},
        // The line ends 1020 m from the camera.
        ShotCase{"TargetOutOfRange", {0, 0, 10}, 0, 0, true, {0, 1030, 10}, false, {}},
        ShotCase{"HeadingTurnsLeft", {0, 0, 10}, 0, 90, true, {-30, 0, 10}, true, {-29.5f, 0, 10}},
        ShotCase{"HeadingTurnsRight", {3, 4, 10}, 0, -90, true, {53, 4, 10}, true, {52.5f, 4, 10}},
        ShotCase{"TiltedDownToTheGround",
                 {0, 0, 10},
                 -10,
                 0,
                 false,
                 {},
                 true,
                 {0, kDown10* std::cos(10.0f * kDegrees), 0}},
        // Past the vertical the view still reaches ahead: only the tilt's size counts there.
        ShotCase{"PastTheVertical",
                 {0, 0, 30},
                 -100,
                 0,
                 false,
                 {},
                 true,
                 {0, 30.0f / std::tan(80.0f * kDegrees), 0}},
        ShotCase{"UpIntoTheSky", {0, 0, 10}, 20, 0, false, {}, false, {}},
        ShotCase{"LevelOverEmptyGround", {0, 0, 10}, 0, 45, false, {}, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The latch: set by a shot, kept while the press is fresh, cleared by any frame without one.
struct LatchCase {
    const char* name;
    bool latchBefore;
    bool justPressed;
    bool fires;
    bool latchAfter;
};

void PrintTo(const LatchCase& c, std::ostream* out) {
    *out << c.name;
}

class CannonLatch : public Turret, public ::testing::WithParamInterface<LatchCase> {};

TEST_P(CannonLatch, FiresOncePerPress) {
    const LatchCase& c = GetParam();
    Aim(-10.0f, 0.0f);  // the ground ahead: every shot hits
    cannonLatch = c.latchBefore;
    Frame(c.justPressed);
    EXPECT_EQ(Explosions().size(), c.fires ? 1u : 0u);
    EXPECT_EQ(cannonLatch, c.latchAfter);
}

INSTANTIATE_TEST_SUITE_P(Frames, CannonLatch,
                         ::testing::Values(LatchCase{"FreshPress", false, true, true, true},
                                           LatchCase{"PressWhileLatched", true, true, false, true},
                                           LatchCase{"NoPressClears", true, false, false, false},
                                           LatchCase{"NoPressNoShot", false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Turret, HoldingTheControlFiresOnlyOnTheFrameItGoesDown) {
    Aim(-10.0f, 0.0f);
    standin::ControlState& jump = session->world().input.Control(HashName("INPUT_JUMP"));
    jump.held = true;
    for (int frame = 0; frame < 4; ++frame) {
        jump.previous = frame > 0;
        UpdateTankTurret();
    }
    EXPECT_EQ(Explosions().size(), 1u);
    EXPECT_FALSE(cannonLatch) << "held is not a fresh press";
}

// Not seated, or not a tank by its entry: the turret stays put, the cannon is silent, and the
// latch keeps what it had.
struct IdleCase {
    const char* name;
    bool seated;
    const char* type;
};

void PrintTo(const IdleCase& c, std::ostream* out) {
    *out << c.name;
}

class TurretIdle : public Turret, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(TurretIdle, DoesNothing) {
    const IdleCase& c = GetParam();
    ActiveVehicle.driverSeated = c.seated;
    Configure(kTank, c.type);
    Aim(-10.0f, 90.0f);
    turretYaw = 12.0f;
    cannonLatch = true;
    Frame(false);
    EXPECT_TRUE(cannonLatch) << "a frame without a press would clear it";
    cannonLatch = false;
    Frame(true);
    EXPECT_FALSE(cannonLatch) << "a press would fire and set it";
    EXPECT_EQ(turretYaw, 12.0f);
    EXPECT_EQ(Attaches(), 0u);
    EXPECT_EQ(Top().attachedTo, 0);
    EXPECT_TRUE(Explosions().empty());
}

INSTANTIATE_TEST_SUITE_P(Gates, TurretIdle,
                         ::testing::Values(IdleCase{"NotSeated", false, R"("tank")"},
                                           // The entry decides, not the type kept at spawn.
                                           IdleCase{"EntrySaysCar", true, R"("car")"},
                                           IdleCase{"CaseMatters", true, R"("Tank")"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A type the step cannot read skips its frames whole, with one line however many frames.
struct BadTypeCase {
    const char* name;  // also the vehicle's, so each line is new to the process
    const char* type;  // JSON text; empty: no key
    const char* found;
};

void PrintTo(const BadTypeCase& c, std::ostream* out) {
    *out << c.name;
}

class TurretBadType : public Turret, public ::testing::WithParamInterface<BadTypeCase> {};

TEST_P(TurretBadType, SkipsTheFrameWithOneLineAndRemovalStillWorks) {
    const BadTypeCase& c = GetParam();
    Configure(c.name, c.type);
    ActiveVehicle.name = c.name;
    Aim(-10.0f, 90.0f);
    turretYaw = 12.0f;
    cannonLatch = true;
    ::testing::internal::CaptureStderr();
    for (int frame = 0; frame < 3; ++frame) {
        Frame(frame == 1, true);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              std::string("vehicleconfig.json: vehicle \"") + c.name +
                  "\": key \"type\": expected a string, found " + c.found + "\n");
    EXPECT_EQ(turretYaw, 12.0f);
    EXPECT_EQ(Attaches(), 0u);
    EXPECT_TRUE(Explosions().empty());
    EXPECT_TRUE(cannonLatch) << "a skipped frame keeps the latch";

    // The tank and its turret go with the rest of the vehicle.
    EXPECT_TRUE(RemoveOnARoutine());
    EXPECT_EQ(session->world().entities.Find(vehicle), nullptr);
    EXPECT_EQ(session->world().entities.Find(top), nullptr);
    EXPECT_EQ(ActiveVehicle.tankTop, 0);
    EXPECT_FALSE(ActiveVehicle.driverSeated);
}

INSTANTIATE_TEST_SUITE_P(Config, TurretBadType,
                         ::testing::Values(BadTypeCase{"TankWithoutType", "", "null"},
                                           BadTypeCase{"TankTypedANumber", "5", "number"},
                                           BadTypeCase{"TankTypedAList", R"(["tank"])", "array"},
                                           BadTypeCase{"TankTypedNull", "null", "null"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace unit_turret
}  // namespace test
