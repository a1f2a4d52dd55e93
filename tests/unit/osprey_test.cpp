// Osprey flight, one frame at a time: the mode switch and the thrusters' swing, forward
// flight's thrust by speed and height, the controls of both modes, the ramp on the door
// state it shares with the cargobob, and a type in the entry that is missing or no string.
#include <string>
#include <vector>

#include "FlightSession.h"
#include "behaviour/Rotor.h"
#include "behaviour/Steps.h"
#include "config/VehicleConfig.h"
#include "host/Session.h"
#include "platform/Host.h"
#include "runtime/Routines.h"

namespace test {
namespace unit_osprey {

// UpdateOsprey picks its entry by the active vehicle's name, so these keys must match the names
// the tests put in the record. Roadster is there for the idle case in which the name leads to an
// entry of another type.
constexpr char kConfig[] = R"({"Config": {"AltHandling": false, "Vehicles": {
  "Kestrel": {"type": "osprey"},
  "Roadster": {"type": "car"}}}})";

// Each test keeps its own VehicleManager, and Frame runs one step of UpdateOsprey on it. Speeds,
// angles and modes therefore carry over from frame to frame within a test and start afresh in the
// next one.
class Osprey : public FlightSession {
protected:
    // The base SetUp has to run first, because the props, Base() and the record are used right
    // after it. The base rotation has a different value on each axis, so a change on the wrong
    // axis cannot pass unnoticed.
    void SetUp() override {
        FlightSession::SetUp();
        VehicleConfig = nlohmann::json::parse(kConfig);
        ActiveVehicleRecord& v = ActiveVehicle;
        v.name = "Kestrel";
        v.kind = VehicleKind::Osprey;
        // The osprey flies whether the engine runs or not.
        v.engineRunning = false;
        // The thruster offsets mirror each other in x, and the two blade offsets differ in y and
        // z. A left part placed with the right part's offset would then fail the attachment test.
        v.ospreyLeftThruster = MakeProp();
        v.ospreyLeftThrusterOffset = MakeVector(-3.4f, 0.3f, 1.7f);
        v.ospreyRightThruster = MakeProp();
        v.ospreyRightThrusterOffset = MakeVector(3.4f, 0.3f, 1.7f);
        v.ospreyLeftBlade = MakeProp();
        v.ospreyLeftBladeOffset = MakeVector(0.0f, 0.0f, 1.2f);
        v.ospreyRightBlade = MakeProp();
        v.ospreyRightBladeOffset = MakeVector(0.0f, 0.1f, 1.3f);
        v.ospreyDoor = MakeProp();
        v.ospreyDoorOffset = MakeVector(0.0f, -3.8f, 0.3f);
        Base().rotation = {3.0f, 10.0f, 20.0f};
    }
    // Held controls and fresh presses are separate lists: sprint, jump and steering go in as held,
    // while attack and aim act as switches through pressed. Calling Frame with attack or aim in
    // held alone stands for a button kept down.
    void Frame(const std::vector<const char*>& held, const std::vector<const char*>& pressed = {}) {
        Controls(held, pressed);
        UpdateOsprey(manager);
    }
    // A thruster tilted forward by 30 is attached with an x rotation of -30. The sign is turned
    // here, so the tests can compare with the positive thrusterTilt.
    float LeftTilt() { return -Find(ActiveVehicle.ospreyLeftThruster).attachRotation.x; }
    float RightTilt() { return -Find(ActiveVehicle.ospreyRightThruster).attachRotation.x; }
    // The ramp opens towards positive x, so unlike the thrusters its angle is read without a
    // change of sign.
    float Ramp() { return Find(ActiveVehicle.ospreyDoor).attachRotation.x; }

    VehicleManager manager;
};

// One frame at rotor speed 3.2 moves the angle from 0 to 9.6, three times the speed. The spin
// belongs on the blade's z, relative to its thruster, so a blade follows the thruster's tilt
// without a tilt of its own.
TEST_F(Osprey, RotorsTurnOnTheirThrustersAndThrustersOnTheVehicle) {
    manager.rotorSpeed = 3.2f;
    Frame({});
    const ActiveVehicleRecord& v = ActiveVehicle;
    EXPECT_FLOAT_EQ(manager.rotorAngle, 9.6f);
    // Each blade is paired with the thruster of its own side, so crossed attachments fail even
    // though both blades show the same angle.
    for (auto [blade, thruster] : {std::pair{v.ospreyLeftBlade, v.ospreyLeftThruster},
                                   std::pair{v.ospreyRightBlade, v.ospreyRightThruster}}) {
        EXPECT_EQ(Find(blade).attachedTo, thruster);
        EXPECT_FLOAT_EQ(Find(blade).attachRotation.z, 9.6f);
        EXPECT_FLOAT_EQ(Find(blade).attachRotation.x, 0.0f);
        EXPECT_EQ(Find(thruster).attachedTo, v.vehicle);
    }
    EXPECT_FLOAT_EQ(Find(v.ospreyLeftBlade).offset.z, 1.2f);
    EXPECT_FLOAT_EQ(Find(v.ospreyRightBlade).offset.y, 0.1f);
    EXPECT_FLOAT_EQ(Find(v.ospreyLeftThruster).offset.x, -3.4f);
    EXPECT_FLOAT_EQ(Find(v.ospreyRightThruster).offset.x, 3.4f);
    // Released once each, before the first of their two attaches.
    EXPECT_EQ(CallCount(Native::DETACH_ENTITY), 2u);
}

// Each press of attack switches the mode at once; the thrusters follow a degree a frame,
// showing the tilt of the frame before, and turn back from where they stand.
TEST_F(Osprey, AttackSwitchesTheModeAndSwingsTheThrustersBackFromWhereTheyStand) {
    // Index i in both lists is frame i of the test. The values are gathered first and compared at
    // the end, when the whole swing out and back can be read as one sequence of 71 frames.
    std::vector<float> shown;
    std::vector<bool> modes;
    // Besides recording, each frame checks that both thrusters show the same tilt and that the two
    // mode flags agree, also in the frame of the press and in the middle of a swing.
    const auto frame = [&](bool press) {
        Frame({}, press ? std::vector<const char*>{"INPUT_ATTACK"} : std::vector<const char*>{});
        EXPECT_FLOAT_EQ(LeftTilt(), RightTilt());
        EXPECT_EQ(manager.forwardFlight, manager.thrustersForward);
        shown.push_back(LeftTilt());
        modes.push_back(manager.forwardFlight);
    };
    frame(true);
    for (int i = 1; i < 30; ++i) {
        frame(false);
    }
    // Thirty frames have advanced the stored tilt to 30, but the last one shown is 29, since a
    // frame attaches the thrusters before it advances the tilt.
    EXPECT_FLOAT_EQ(manager.thrusterTilt, 30.0f);
    EXPECT_FLOAT_EQ(manager.thrusterTiltTarget, 90.0f);
    // This press falls in the middle of the swing, at frame 30. The target drops to 0 at once,
    // while the stored tilt has to count down from 30 rather than jump.
    frame(true);
    EXPECT_FLOAT_EQ(manager.thrusterTiltTarget, 0.0f);
    // The way back needs 30 of these 40 frames. The rest prove that the tilt stops at 0 and does
    // not run on below it.
    for (int i = 0; i < 40; ++i) {
        frame(false);
    }
    for (int i = 0; i < 30; ++i) {
        EXPECT_FLOAT_EQ(shown[i], static_cast<float>(i)) << i;
        EXPECT_TRUE(modes[i]) << i;
    }
    // The second press shows the stored 30 at frame 30, then one degree less a frame: 15 at frame
    // 45 and 0 at frame 60.
    for (int i = 30; i < 61; ++i) {
        EXPECT_FLOAT_EQ(shown[i], static_cast<float>(60 - i)) << i;
        EXPECT_FALSE(modes[i]) << i;
    }
    EXPECT_FLOAT_EQ(shown.back(), 0.0f);
}

// The press frame and 89 more bring the stored tilt to exactly 90, with 89 shown. The two further
// frames let the shown tilt catch up and prove that neither value goes past 90.
TEST_F(Osprey, TheThrustersSwingFullyInNinetyFrames) {
    Frame({}, {"INPUT_ATTACK"});
    for (int i = 1; i < 90; ++i) {
        Frame({"INPUT_ATTACK"});  // held on: only the press counts
    }
    EXPECT_FLOAT_EQ(manager.thrusterTilt, 90.0f);
    EXPECT_FLOAT_EQ(LeftTilt(), 89.0f);
    Frame({});
    Frame({});
    EXPECT_FLOAT_EQ(manager.thrusterTilt, 90.0f);
    EXPECT_FLOAT_EQ(LeftTilt(), 90.0f);
}

// The two lists hold the full sequence of calls expected in the frame, so an empty list means that
// no such call may be made. liftAfter is the manager's stored lift, which can stay as it was even
// when nothing is pushed.
struct ThrustCase {
    const char* name;
    float speed;   // metres a second
    float height;  // above the ground
    bool sprint;
    std::vector<float> lifts;
    std::vector<float> forwardSpeeds;
    float liftAfter;
};

class ForwardThrust : public Osprey, public ::testing::WithParamInterface<ThrustCase> {};

// Below 5 mph: climb below 7, hold between 7 and 17, speed from 17; from 5 mph always speed.
TEST_P(ForwardThrust, DependsOnSpeedAndHeight) {
    const ThrustCase& c = GetParam();
    // Both flags are set together because the step keeps them equal; this starts the case in
    // forward flight without playing the press first.
    manager.forwardFlight = true;
    manager.thrustersForward = true;
    // A stored lift other than 0 makes it visible whether a frame leaves the lift alone (0.3
    // stays) or sets it for the climb (0.868).
    manager.lift = 0.3f;
    Fly(c.speed, c.height);
    Frame(c.sprint ? std::vector<const char*>{"INPUT_SPRINT"} : std::vector<const char*>{});
    // The sizes are asserted before the loop, since a failed ASSERT ends the test and so keeps the
    // index inside both lists.
    ASSERT_EQ(Lifts().size(), c.lifts.size());
    for (std::size_t i = 0; i < c.lifts.size(); ++i) {
        EXPECT_FLOAT_EQ(Lifts()[i], c.lifts[i]);
    }
    ASSERT_EQ(ForwardSpeeds().size(), c.forwardSpeeds.size());
    for (std::size_t i = 0; i < c.forwardSpeeds.size(); ++i) {
        EXPECT_FLOAT_EQ(ForwardSpeeds()[i], c.forwardSpeeds[i]);
    }
    EXPECT_FLOAT_EQ(manager.lift, c.liftAfter);
}

// 5 mph is about 2.235 metres a second, so these two speeds stand close on either side of the
// limit.
constexpr float kBelow5Mph = 2.2f;  // 4.92 mph
constexpr float kOver5Mph = 2.3f;   // 5.14 mph

// The heights sit right at the limits: 6.99 climbs and 7.0 holds, 16.99 holds and 17.0 speeds up.
// A push sets the current speed plus 0.13, as in 2.3 to 2.43. At height 10 a slow osprey would
// hold, so FastBetweenSpeedsUp shows that speed overrules height. The lambda names each test after
// its case, so the names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForwardThrust,
    ::testing::Values(
        ThrustCase{"OnTheGroundClimbs", 0.0f, 0.0f, true, {0.868f}, {}, 0.868f},
        ThrustCase{"JustBelowClimbHeight", kBelow5Mph, 6.99f, true, {0.868f}, {}, 0.868f},
        ThrustCase{"AtClimbHeightHolds", 0.0f, 7.0f, true, {}, {}, 0.3f},
        ThrustCase{"JustBelowCruiseHeightHolds", kBelow5Mph, 16.99f, true, {}, {}, 0.3f},
        ThrustCase{"AtCruiseHeightSpeedsUp", 0.0f, 17.0f, true, {}, {0.13f}, 0.3f},
        ThrustCase{"FastLowSpeedsUp", kOver5Mph, 0.0f, true, {}, {2.43f}, 0.3f},
        ThrustCase{"FastBetweenSpeedsUp", kOver5Mph, 10.0f, true, {}, {2.43f}, 0.3f},
        ThrustCase{"NoSprintNoPush", 0.0f, 0.0f, false, {}, {}, 0.3f}),
    [](const auto& info) { return std::string(info.param.name); });

// Hover keeps pushing after sprint is let go: the first frame lifts with 0.5, the second, without
// sprint, with 0.02 less. In forward flight a frame without sprint pushes nothing.
TEST_F(Osprey, HoverLiftsAsTheHelicopterDoes) {
    Frame({"INPUT_SPRINT"});
    Frame({});
    ASSERT_EQ(Lifts().size(), 2u);
    EXPECT_FLOAT_EQ(Lifts()[0], 0.5f);
    EXPECT_FLOAT_EQ(Lifts()[1], 0.48f);
}

struct OspreySteerCase {
    const char* name;
    bool forwardFlight;
    std::vector<const char*> held;
    float speed;
    float pitch, roll, turn;  // changes of the rotation's x, y and z
};

class OspreySteering : public Osprey, public ::testing::WithParamInterface<OspreySteerCase> {};

// No case holds sprint, so thrust plays no part here. The sums are compared with a small tolerance
// because steps of 0.4 on these start values are rounded in float.
TEST_P(OspreySteering, SteersByMode) {
    const OspreySteerCase& c = GetParam();
    manager.forwardFlight = c.forwardFlight;
    manager.thrustersForward = c.forwardFlight;
    Fly(c.speed, 10.0f);
    Frame(c.held);
    EXPECT_NEAR(Base().rotation.x, 3.0f + c.pitch, 1e-5f);
    EXPECT_NEAR(Base().rotation.y, 10.0f + c.roll, 1e-5f);
    EXPECT_NEAR(Base().rotation.z, 20.0f + c.turn, 1e-5f);
}

constexpr bool kHover = false;
constexpr bool kForward = true;
constexpr const char* kLeft = "INPUT_MOVE_LEFT_ONLY";
constexpr const char* kRight = "INPUT_MOVE_RIGHT_ONLY";
constexpr const char* kJump = "INPUT_JUMP";

// The modes swap what left and right do. In hover they roll, and jump adds a turn of the opposite
// sign; in forward flight they turn, and jump makes them roll instead. With both held, left wins
// in either mode. The nose moves only below 20 mph, about 8.94 metres a second, so 8.9 still
// pitches and 9.0 does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, OspreySteering,
    ::testing::Values(
        OspreySteerCase{"HoverLeftTilts", kHover, {kLeft}, 0.0f, 0.0f, -0.4f, 0.0f},
        OspreySteerCase{"HoverRightTilts", kHover, {kRight}, 0.0f, 0.0f, 0.4f, 0.0f},
        OspreySteerCase{"HoverBothTiltLeft", kHover, {kLeft, kRight}, 0.0f, 0.0f, -0.4f, 0.0f},
        OspreySteerCase{
            "HoverJumpLeftTiltsAndTurns", kHover, {kJump, kLeft}, 0.0f, 0.0f, -0.4f, 0.4f},
        OspreySteerCase{
            "HoverJumpRightTiltsAndTurns", kHover, {kJump, kRight}, 0.0f, 0.0f, 0.4f, -0.4f},
        OspreySteerCase{"HoverJumpBoth", kHover, {kJump, kLeft, kRight}, 0.0f, 0.0f, -0.4f, 0.4f},
        OspreySteerCase{"ForwardLeftTurns", kForward, {kLeft}, 0.0f, 0.0f, 0.0f, 0.4f},
        OspreySteerCase{"ForwardRightTurns", kForward, {kRight}, 0.0f, 0.0f, 0.0f, -0.4f},
        OspreySteerCase{"ForwardBothTurnLeft", kForward, {kLeft, kRight}, 0.0f, 0.0f, 0.0f, 0.4f},
        OspreySteerCase{"ForwardJumpLeftBanks", kForward, {kJump, kLeft}, 0.0f, 0.0f, -0.4f, 0.0f},
        OspreySteerCase{"ForwardJumpRightBanks", kForward, {kJump, kRight}, 0.0f, 0.0f, 0.4f, 0.0f},
        OspreySteerCase{
            "ForwardJumpBothBanksLeft", kForward, {kJump, kLeft, kRight}, 0.0f, 0.0f, -0.4f, 0.0f},
        OspreySteerCase{"HoverNoseDown", kHover, {"INPUT_MOVE_UP_ONLY"}, 8.9f, -0.4f, 0.0f, 0.0f},
        OspreySteerCase{
            "ForwardNoseUp", kForward, {"INPUT_MOVE_DOWN_ONLY"}, 8.9f, 0.4f, 0.0f, 0.0f},
        OspreySteerCase{
            "NoNoseFrom20Mph", kForward, {"INPUT_MOVE_UP_ONLY"}, 9.0f, 0.0f, 0.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The ramp moves before it is attached, so the press frame already shows 1 and loop frame i shows
// i + 1. It reaches 34 at i = 33 and stays there, and aim held on does not close it again.
TEST_F(Osprey, AimOpensTheRampToItsOwnAngle) {
    Frame({}, {"INPUT_AIM"});
    EXPECT_TRUE(manager.doorOpen);
    for (int i = 1; i < 40; ++i) {
        Frame({"INPUT_AIM"});
        EXPECT_FLOAT_EQ(Ramp(), static_cast<float>(std::min(i + 1, 34))) << i;
    }
    const standin::GameEntity& ramp = Find(ActiveVehicle.ospreyDoor);
    EXPECT_EQ(ramp.attachedTo, ActiveVehicle.vehicle);
    EXPECT_FLOAT_EQ(ramp.offset.y, -3.8f);
    EXPECT_FLOAT_EQ(ramp.attachRotation.y, 0.0f);
    EXPECT_FLOAT_EQ(ramp.attachRotation.z, 0.0f);
}

// A cargobob left with its door open hands the open door state on to the next osprey.
TEST_F(Osprey, ARampAfterAnOpenCargobobDoorComesDownToItsOwnAngleWithoutAPress) {
    // The door state is taken over open and wider than the ramp goes. The angle has to approach 34
    // from above: 49 in the first frame, 34 at i = 15, and no further down.
    manager.doorOpen = true;
    manager.doorAngle = 50.0f;
    for (int i = 0; i < 20; ++i) {
        Frame({});
        EXPECT_FLOAT_EQ(Ramp(), static_cast<float>(std::max(49 - i, 34))) << i;
    }
    EXPECT_TRUE(manager.doorOpen);
}

struct IdleCase {
    const char* name;
    const char* vehicle;
    bool seated;
};

class OspreyIdle : public Osprey, public ::testing::WithParamInterface<IdleCase> {};

// Sprint, attack and aim all come in the same frame, so lift, mode switch and ramp would each
// leave a trace if the step got past its checks.
TEST_P(OspreyIdle, NothingAtAll) {
    ActiveVehicle.name = GetParam().vehicle;
    ActiveVehicle.driverSeated = GetParam().seated;
    Frame({"INPUT_SPRINT"}, {"INPUT_ATTACK", "INPUT_AIM"});
    EXPECT_EQ(manager.rotorSpeed, 0.0f);
    EXPECT_FALSE(manager.forwardFlight);
    EXPECT_FALSE(manager.doorOpen);
    EXPECT_EQ(CallCount(Native::ATTACH_ENTITY_TO_ENTITY), 0u);
    EXPECT_TRUE(Lifts().empty());
}

// The type is the entry's, not the record's: a car's entry keeps the osprey step out.
INSTANTIATE_TEST_SUITE_P(Cases, OspreyIdle,
                         ::testing::Values(IdleCase{"NotSeated", "Kestrel", false},
                                           IdleCase{"TheEntryIsACar", "Roadster", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A whole osprey, spawned and removed by the plug-in's own routines, whose entry loses its
// type while it flies: the step skips its frames with one line, and removal still clears it.
constexpr char kSpawnConfig[] = R"({"Config": {"AltHandling": false, "Vehicles": {
  "Kestrel Fixture": {
    "type": "osprey", "objectModel": "p_boatsm02x", "attachOffsets": [0, 0, 0.25, 0, 0, 0],
    "cloneOffsets": {"x": -0.45, "y": 2.4, "z": 0.85, "rx": 0, "ry": 0, "rz": 0},
    "soundType": "heli", "bladeModel": "p_boat_oar_01_s", "doorModel": "p_boatramp01x",
    "leftthrusterModel": "p_barrel02x", "rightthrusterModel": "p_barrel02x",
    "leftbladeOffsets": {"x": 0, "y": 0, "z": 1.2}, "rightbladeOffsets": {"x": 0, "y": 0, "z": 1.2},
    "doorattachOffsets": [0, -3.8, 0.3],
    "leftthrusterattachOffsets": {"x": -3.4, "y": 0.3, "z": 1.7},
    "rightthrusterattachOffsets": {"x": 3.4, "y": 0.3, "z": 1.7}}}}})";
// This must equal the key in kSpawnConfig, and the expected error lines spell the same name out.
constexpr char kFixtureName[] = "Kestrel Fixture";

// Its address alone matters, as the handle under which both scripts are registered and later
// unregistered.
int fakeModule;
// The scripts are plain functions without arguments, so the test talks to them through these
// globals: it sets removeNow to ask for removal and waits for MenuSide to set removed.
bool removeNow = false;
bool removed = false;

// One script does both the spawn and the removal, as separate steps with a wait between them.
// scriptWait hands control back until the next frame; a loop without it would never let the test
// go on.
void MenuSide() {
    RunRoutineStep("Spawn", [] { SpawnVehicle(vehicleManager, kFixtureName); });
    while (!removeNow) {
        host::scriptWait(0);
    }
    RunRoutineStep("Remove", [] { RemoveVehicle(vehicleManager); });
    // Set after the removal step has returned, so the test does not look for the parts halfway
    // through.
    removed = true;
    for (;;) {
        host::scriptWait(0);
    }
}

// The seat is updated before the flight step in the same frame, because UpdateOsprey does nothing
// while driverSeated is false.
void VehicleSide() {
    for (;;) {
        RunRoutineStep("UpdateDriverSeat", UpdateDriverSeat);
        RunRoutineStep("UpdateOsprey", [] { UpdateOsprey(vehicleManager); });
        host::scriptWait(0);
    }
}

// breakType changes the live entry in place. line is the whole expected stderr text without its
// line end.
struct BrokenTypeCase {
    const char* name;
    void (*breakType)(nlohmann::json& entry);
    const char* line;
};

// GoogleTest finds this through the parameter's namespace. Without it a failure would print the
// struct as raw bytes, addresses included.
void PrintTo(const BrokenTypeCase& c, std::ostream* out) {
    *out << c.name;
}

// Not built on the Osprey fixture, because here the session runs the routines as registered
// scripts instead of direct calls.
class BrokenType : public ::testing::TestWithParam<BrokenTypeCase> {
protected:
    // Clearing happens here and not at the end of the test, since a failed ASSERT returns early. A
    // removeNow left true would make the next case remove its osprey right after the spawn.
    void TearDown() override {
        ResetPluginState();
        removeNow = false;
        removed = false;
    }
};

TEST_P(BrokenType, SkipsTheStepWithOneLineAndRemovalStillWorks) {
    const BrokenTypeCase& c = GetParam();
    standin::Session session;
    ResetPluginState();
    // The config is filled after the reset and before the scripts are registered, because MenuSide
    // spawns from it as its first step.
    VehicleConfig = nlohmann::json::parse(kSpawnConfig);
    host::scriptRegister(&fakeModule, MenuSide);
    host::scriptRegisterAdditionalThread(&fakeModule, VehicleSide);
    ASSERT_TRUE(session.RunUntil([] { return ActiveVehicle.driverSeated; }, 200));
    ASSERT_TRUE(session.RunFrames(5));
    // The checks below compare values before and after. With a rotor that never turned they would
    // pass without proving anything.
    ASSERT_GT(vehicleManager.rotorSpeed, 0.0f) << "the osprey flies before its type breaks";

    ::testing::internal::CaptureStderr();
    c.breakType(VehicleConfig["Config"]["Vehicles"][kFixtureName]);
    // A copy, so that it keeps the values of this moment while the scripts go on working on the
    // global manager.
    const VehicleManager before = vehicleManager;
    // The pointer is read again after the ten frames and must not be used once removal starts, as
    // the entity is gone by then.
    const standin::GameEntity* blade = session.world().entities.Find(ActiveVehicle.ospreyLeftBlade);
    ASSERT_NE(blade, nullptr);
    const standin::Vec3 bladeTurn = blade->attachRotation;
    // Attack would switch the mode at once if the step still ran, so an unchanged forwardFlight
    // means something.
    session.SetControl(standin::HashOfName("INPUT_ATTACK"), true);
    ASSERT_TRUE(session.RunFrames(10));
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Ten frames with a broken type must give one line, not ten. The comparison is exact, so other
    // output on stderr fails it as well.
    EXPECT_EQ(err, std::string(c.line) + "\n");
    EXPECT_EQ(vehicleManager.rotorSpeed, before.rotorSpeed);
    EXPECT_EQ(vehicleManager.rotorAngle, before.rotorAngle);
    EXPECT_EQ(vehicleManager.forwardFlight, before.forwardFlight);
    EXPECT_EQ(vehicleManager.lift, before.lift);
    EXPECT_EQ(blade->attachRotation.z, bladeTurn.z);

    // The handles are copied out before removal, so the lookups below do not depend on what
    // removal leaves in the record.
    const std::vector<Entity> parts = {ActiveVehicle.vehicle, ActiveVehicle.ospreyLeftThruster,
                                       ActiveVehicle.ospreyRightThruster,
                                       ActiveVehicle.ospreyLeftBlade, ActiveVehicle.ospreyDoor};
    removeNow = true;
    ASSERT_TRUE(session.RunUntil([] { return removed; }, 50));
    ASSERT_TRUE(session.RunFrames(2));
    for (Entity part : parts) {
        EXPECT_EQ(session.world().entities.Find(part), nullptr) << part;
    }
    EXPECT_FALSE(ActiveVehicle.driverSeated);
    host::scriptUnregister(&fakeModule);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(session.Failures().empty()) << session.Failures().front();
}

// An erased key is reported as null, while a present key of the wrong kind is reported by the kind
// found, here a number.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenType,
    ::testing::Values(
        BrokenTypeCase{
            "Missing", [](nlohmann::json& entry) { entry.erase("type"); },
            R"(vehicleconfig.json: vehicle "Kestrel Fixture": key "type": expected a string, found null)"},
        BrokenTypeCase{
            "NotAString", [](nlohmann::json& entry) { entry["type"] = 7; },
            R"(vehicleconfig.json: vehicle "Kestrel Fixture": key "type": expected a string, found number)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace unit_osprey
}  // namespace test
