// Helicopter flight, one frame at a time: the rotor and lift rules the osprey shares, tilt,
// turn and nose from the controls, and the cargobob's door.
#include <string>
#include <vector>

#include "FlightSession.h"
#include "behaviour/Rotor.h"
#include "behaviour/Steps.h"

namespace test {
namespace unit_helicopter {

// The fixture gives the active vehicle one top and one rear blade, each with its offset at the
// same index of a second list. The base starts at rotation 3, 10, 20 rather than zero, so a step
// that overwrote the rotation instead of adding to it would show in the steering tests.
class Helicopter : public FlightSession {
protected:
    void SetUp() override {
        FlightSession::SetUp();
        ActiveVehicleRecord& v = ActiveVehicle;
        v.kind = VehicleKind::Heli;
        v.topBlades = {MakeProp()};
        v.topBladeOffsets = {MakeVector(0.0f, 0.2f, 2.4f)};
        v.rearBlades = {MakeProp()};
        v.rearBladeOffsets = {MakeVector(0.35f, -4.6f, 1.3f)};
        Base().rotation = {3.0f, 10.0f, 20.0f};
    }
    // Turns the helicopter that SetUp made into a cargobob. The blade lists are emptied because
    // this kind keeps its front blade, rear blade and door in single fields. Each part gets its
    // own offset, so a test can tell from the attach which one was placed where.
    void MakeCargobob() {
        ActiveVehicleRecord& v = ActiveVehicle;
        v.kind = VehicleKind::Cargobob;
        v.topBlades.clear();
        v.rearBlades.clear();
        v.cargobobFrontBlade = MakeProp();
        v.cargobobFrontBladeOffset = MakeVector(0.0f, 3.6f, 2.9f);
        v.cargobobRearBlade = MakeProp();
        v.cargobobRearBladeOffset = MakeVector(0.0f, -3.9f, 3.3f);
        v.cargobobDoor = MakeProp();
        v.cargobobDoorOffset = MakeVector(0.0f, -4.3f, 0.4f);
        v.cargobobDoorRotation = MakeVector(-8.0f, 2.0f, 4.0f);
    }
    // One frame with exactly these controls.
    void Frame(const std::vector<const char*>& held, const std::vector<const char*>& pressed = {}) {
        // The controls have to be in place before the step, which reads them while it runs.
        Controls(held, pressed);
        UpdateHelicopter(manager);
    }

    // Kept from one Frame call to the next, so rotor speed, lift and door angle build up over a
    // test's frames. Each test gets a new fixture and with it a new manager.
    VehicleManager manager;
};

// The first three numbers go into the step and the last two are what it must leave behind. The
// speed is in metres a second and the angles are in degrees.
struct RotorCase {
    const char* name;
    float rotorSpeed, rotorAngle, speed;
    float nextSpeed, nextAngle;
};

class RotorStep : public Helicopter, public ::testing::WithParamInterface<RotorCase> {};

// The expected angles follow one rule: the rotor speed rises by 0.005 to at most 3.2, then the
// angle grows by three times the sum of the new rotor speed and the vehicle's speed. With 3.2 and
// 10 m/s that is 3 * 13.2 = 39.6. From rest the angle is already 0.015, so the rotor speed must be
// raised before it is used.
TEST_P(RotorStep, SpinsUpToItsCapAndTurnsWithTheSpeedWithinATurn) {
    const RotorCase& c = GetParam();
    manager.rotorSpeed = c.rotorSpeed;
    manager.rotorAngle = c.rotorAngle;
    RunRotorStep(manager, c.speed);
    EXPECT_FLOAT_EQ(manager.rotorSpeed, c.nextSpeed);
    EXPECT_NEAR(manager.rotorAngle, c.nextAngle, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RotorStep,
    ::testing::Values(RotorCase{"FromRest", 0.0f, 0.0f, 0.0f, 0.005f, 0.015f},
                      RotorCase{"ReachesItsTopRate", 3.199f, 0.0f, 0.0f, 3.2f, 9.6f},
                      RotorCase{"StaysAtItsTopRate", 3.2f, 0.0f, 0.0f, 3.2f, 9.6f},
                      RotorCase{"TurnsFasterWithSpeed", 3.2f, 0.0f, 10.0f, 3.2f, 39.6f},
                      // 40 mph is the most speed that counts.
                      RotorCase{"SpeedCapped", 3.2f, 0.0f, 30.0f, 3.2f, 63.2448f},
                      RotorCase{"KeptWithinATurn", 3.2f, 355.0f, 0.0f, 3.2f, 4.6f},
                      RotorCase{"RemainderNotReset", 3.2f, 350.0f, 30.0f, 3.2f, 53.2448f}),
    [](const auto& info) { return std::string(info.param.name); });

// The rotor is already at its top rate, so one frame adds 9.6 to the 100 degrees and both blades
// must be attached at 109.6. The top blade takes the angle on z and the rear blade takes it on x,
// with the other axis left at zero.
TEST_F(Helicopter, RotorsAreReleasedAndAttachedAgainAtTheRotorAngle) {
    manager.rotorSpeed = 3.2f;
    manager.rotorAngle = 100.0f;
    Frame({});
    const ActiveVehicleRecord& v = ActiveVehicle;
    const standin::GameEntity& top = Find(v.topBlades[0]);
    const standin::GameEntity& rear = Find(v.rearBlades[0]);
    EXPECT_EQ(top.attachedTo, v.vehicle);
    EXPECT_FLOAT_EQ(top.offset.z, 2.4f);
    EXPECT_FLOAT_EQ(top.attachRotation.x, 0.0f);
    EXPECT_FLOAT_EQ(top.attachRotation.z, 109.6f);
    EXPECT_FLOAT_EQ(rear.offset.y, -4.6f);
    EXPECT_FLOAT_EQ(rear.attachRotation.x, 109.6f);
    EXPECT_FLOAT_EQ(rear.attachRotation.z, 0.0f);
    // Each blade is released (with both flags set) just before its attach.
    std::vector<std::string> order;
    // Both kinds of call go into one list, because separate counts could not show that each
    // release comes right before the attach of the same blade. A release is written with all its
    // arguments to show the two flags, an attach with its first one only.
    for (const auto& call : session->Calls()) {
        if (call.name == "DETACH_ENTITY") {
            order.push_back("release " + call.Arguments().dump());
        } else if (call.name == "ATTACH_ENTITY_TO_ENTITY") {
            order.push_back("attach " + call.Arguments()[0].dump());
        }
    }
    const std::string t = std::to_string(v.topBlades[0]);
    const std::string r = std::to_string(v.rearBlades[0]);
    EXPECT_EQ(order, (std::vector<std::string>{"release [" + t + ",1,1]", "attach " + t,
                                               "release [" + r + ",1,1]", "attach " + r}));
}

TEST_F(Helicopter, CargobobRotorsBothTurnAboutTheVertical) {
    MakeCargobob();
    manager.rotorSpeed = 3.2f;
    Frame({});
    const ActiveVehicleRecord& v = ActiveVehicle;
    for (Entity blade : {v.cargobobFrontBlade, v.cargobobRearBlade}) {
        EXPECT_EQ(Find(blade).attachedTo, v.vehicle);
        EXPECT_FLOAT_EQ(Find(blade).attachRotation.x, 0.0f);
        EXPECT_FLOAT_EQ(Find(blade).attachRotation.z, 9.6f);
    }
    EXPECT_FLOAT_EQ(Find(v.cargobobFrontBlade).offset.y, 3.6f);
    EXPECT_FLOAT_EQ(Find(v.cargobobRearBlade).offset.y, -3.9f);
    EXPECT_EQ(CallCount(Native::DETACH_ENTITY), 2u) << "the door is not released";
}

// Released, the lift falls by 0.02 a frame to none in 25 frames, and none is still pushed.
TEST_F(Helicopter, LiftDecaysAfterSprintAndIsPushedEveryFrame) {
    // A single frame with sprint held sets the lift straight to 0.5; it does not climb there.
    Frame({"INPUT_SPRINT"});
    for (int frame = 0; frame < 30; ++frame) {
        Frame({});
    }
    const std::vector<float> lifts = Lifts();
    // One push from the sprint frame and one from each of the 30 idle frames, so the pushes go on
    // after the lift has run out.
    ASSERT_EQ(lifts.size(), 31u);
    EXPECT_FLOAT_EQ(lifts[0], 0.5f);
    for (int frame = 1; frame < 25; ++frame) {
        EXPECT_NEAR(lifts[frame], 0.5f - 0.02f * static_cast<float>(frame), 1e-5f) << frame;
    }
    // Taking off 0.02 again and again can leave a tiny rounding remainder at frame 25, so this one
    // is compared with a tolerance. From frame 26 the lift must be exactly zero, which holds only
    // if the decay stops at zero and does not step below it.
    EXPECT_NEAR(lifts[25], 0.0f, 1e-5f);
    for (std::size_t frame = 26; frame < lifts.size(); ++frame) {
        EXPECT_EQ(lifts[frame], 0.0f) << frame;
    }
    EXPECT_EQ(manager.lift, 0.0f);
}

struct HeliSteerCase {
    const char* name;
    std::vector<const char*> held;
    float speed;              // metres a second
    float pitch, tilt, turn;  // changes of the rotation's x, y and z
};

class HelicopterSteering : public Helicopter,
                           public ::testing::WithParamInterface<HeliSteerCase> {};

// Each case lists changes, which are added to the fixture's starting rotation of 3, 10, 20.
// LeftTiltsWithoutTurning, for example, must take y from 10 to 9.6 and leave x at 3 and z at 20.
TEST_P(HelicopterSteering, TiltsTurnsAndPitchesOneStepAFrame) {
    const HeliSteerCase& c = GetParam();
    Fly(c.speed, 10.0f);
    Frame(c.held);
    EXPECT_NEAR(Base().rotation.x, 3.0f + c.pitch, 1e-5f);
    EXPECT_NEAR(Base().rotation.y, 10.0f + c.tilt, 1e-5f);
    EXPECT_NEAR(Base().rotation.z, 20.0f + c.turn, 1e-5f);
}

// The two speeds lie close on either side of the 20 mph limit, above which the nose controls stop
// working.
constexpr float kBelow20Mph = 8.9f;  // 19.9 mph
constexpr float kOver20Mph = 9.0f;   // 20.1 mph

// Jump moves left and right from tilt to turn, and the sign changes with it: left is -0.4 on y
// without jump but +0.4 on z with it. When opposite controls are held together they do not cancel
// out; left wins over right, and up over down.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelicopterSteering,
    ::testing::Values(
        HeliSteerCase{"Nothing", {}, 0.0f, 0.0f, 0.0f, 0.0f},
        HeliSteerCase{"LeftTiltsWithoutTurning", {"INPUT_MOVE_LEFT_ONLY"}, 0.0f, 0.0f, -0.4f, 0.0f},
        HeliSteerCase{"Right", {"INPUT_MOVE_RIGHT_ONLY"}, 0.0f, 0.0f, 0.4f, 0.0f},
        HeliSteerCase{"BothTiltLeft",
                      {"INPUT_MOVE_LEFT_ONLY", "INPUT_MOVE_RIGHT_ONLY"},
                      0.0f,
                      0.0f,
                      -0.4f,
                      0.0f},
        HeliSteerCase{"JumpLeftTurnsWithoutTilting",
                      {"INPUT_JUMP", "INPUT_MOVE_LEFT_ONLY"},
                      0.0f,
                      0.0f,
                      0.0f,
                      0.4f},
        HeliSteerCase{
            "JumpRight", {"INPUT_JUMP", "INPUT_MOVE_RIGHT_ONLY"}, 0.0f, 0.0f, 0.0f, -0.4f},
        HeliSteerCase{"JumpBothTurnLeft",
                      {"INPUT_JUMP", "INPUT_MOVE_LEFT_ONLY", "INPUT_MOVE_RIGHT_ONLY"},
                      0.0f,
                      0.0f,
                      0.0f,
                      0.4f},
        HeliSteerCase{"UpLowersTheNose", {"INPUT_MOVE_UP_ONLY"}, kBelow20Mph, -0.4f, 0.0f, 0.0f},
        HeliSteerCase{"DownRaisesIt", {"INPUT_MOVE_DOWN_ONLY"}, 0.0f, 0.4f, 0.0f, 0.0f},
        HeliSteerCase{"UpWinsOverDown",
                      {"INPUT_MOVE_UP_ONLY", "INPUT_MOVE_DOWN_ONLY"},
                      0.0f,
                      -0.4f,
                      0.0f,
                      0.0f},
        HeliSteerCase{"NoNoseFrom20Mph", {"INPUT_MOVE_UP_ONLY"}, kOver20Mph, 0.0f, 0.0f, 0.0f},
        HeliSteerCase{"TiltAndTurnStillFrom20Mph",
                      {"INPUT_MOVE_DOWN_ONLY", "INPUT_MOVE_LEFT_ONLY"},
                      kOver20Mph,
                      0.0f,
                      -0.4f,
                      0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Unseated, the rotor still spins; lift and controls wait, the lift keeping its value.
TEST_F(Helicopter, UnseatedOnlyTheRotorTurns) {
    ActiveVehicle.driverSeated = false;
    manager.lift = 0.3f;
    Frame({"INPUT_SPRINT", "INPUT_MOVE_LEFT_ONLY", "INPUT_MOVE_UP_ONLY"});
    EXPECT_FLOAT_EQ(manager.rotorSpeed, 0.005f);
    EXPECT_FLOAT_EQ(Find(ActiveVehicle.topBlades[0]).attachRotation.z, 0.015f);
    // Compared exactly, since the held sprint would have made it 0.5 and the decay would have made
    // it 0.28.
    EXPECT_EQ(manager.lift, 0.3f);
    EXPECT_TRUE(Lifts().empty());
    EXPECT_EQ(CallCount(Native::SET_ENTITY_ROTATION), 0u);
}

struct HeliIdleCase {
    const char* name;
    const char* type;
    bool engineRunning;
};

class HelicopterIdle : public Helicopter, public ::testing::WithParamInterface<HeliIdleCase> {};

// The plane and the osprey run with the engine on, so the kind alone must stop the step there. The
// osprey has rotors too, yet this step has to leave it alone, rotor speed included.
TEST_P(HelicopterIdle, NothingSpinsOrMoves) {
    ActiveVehicle.kind = KindOfType(GetParam().type);
    ActiveVehicle.engineRunning = GetParam().engineRunning;
    Frame({"INPUT_SPRINT", "INPUT_MOVE_LEFT_ONLY"});
    EXPECT_EQ(manager.rotorSpeed, 0.0f);
    EXPECT_EQ(manager.lift, 0.0f);
    EXPECT_EQ(CallCount(Native::ATTACH_ENTITY_TO_ENTITY), 0u);
    EXPECT_TRUE(Lifts().empty());
    EXPECT_EQ(CallCount(Native::SET_ENTITY_ROTATION), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, HelicopterIdle,
                         ::testing::Values(HeliIdleCase{"EngineOff", "heli", false},
                                           HeliIdleCase{"CargobobEngineOff", "cargobob", false},
                                           HeliIdleCase{"APlane", "plane", true},
                                           HeliIdleCase{"AnOsprey", "osprey", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The offsets are cleared along with the blades to keep each pair of lists the same length. Rotor
// speed, lift and steering must not depend on there being a blade to attach: left still tilts y
// from 10 to 9.6.
TEST_F(Helicopter, WithoutBladesItStillSpinsLiftsAndSteers) {
    ActiveVehicle.topBlades.clear();
    ActiveVehicle.topBladeOffsets.clear();
    ActiveVehicle.rearBlades.clear();
    ActiveVehicle.rearBladeOffsets.clear();
    Frame({"INPUT_SPRINT", "INPUT_MOVE_LEFT_ONLY"});
    EXPECT_FLOAT_EQ(manager.rotorSpeed, 0.005f);
    EXPECT_EQ(Lifts(), std::vector<float>{0.5f});
    EXPECT_NEAR(Base().rotation.y, 9.6f, 1e-5f);
}

// The door's rotation is its closed one with the door angle added to x.
class CargoDoor : public Helicopter {
protected:
    // The order matters: the base SetUp makes a plain helicopter with blade lists, and
    // MakeCargobob then changes its kind and clears them.
    void SetUp() override {
        Helicopter::SetUp();
        MakeCargobob();
    }
    // Adding 8 cancels the closed rotation of -8 on x, so a door attached at x = -7 reads as 1
    // degree open.
    float DoorAngle() { return Find(ActiveVehicle.cargobobDoor).attachRotation.x + 8.0f; }
};

TEST_F(CargoDoor, OpensOverFiftyFramesOnOnePress) {
    // The door already moves in the frame of the press, so the first angle recorded is 1, not 0.
    // The 50th frame reaches 50, and the remaining ones must stay there.
    Frame({}, {"INPUT_ATTACK"});
    EXPECT_TRUE(manager.doorOpen);
    std::vector<float> angles = {DoorAngle()};
    for (int frame = 0; frame < 55; ++frame) {
        Frame({"INPUT_ATTACK"});  // held on: only the press counts
        angles.push_back(DoorAngle());
    }
    for (int frame = 0; frame < 50; ++frame) {
        EXPECT_FLOAT_EQ(angles[frame], static_cast<float>(frame + 1)) << frame;
    }
    for (std::size_t frame = 50; frame < angles.size(); ++frame) {
        EXPECT_FLOAT_EQ(angles[frame], 50.0f) << frame;
    }
    const standin::GameEntity& door = Find(ActiveVehicle.cargobobDoor);
    EXPECT_EQ(door.attachedTo, ActiveVehicle.vehicle);
    EXPECT_FLOAT_EQ(door.offset.y, -4.3f);
    EXPECT_FLOAT_EQ(door.attachRotation.y, 2.0f);
    EXPECT_FLOAT_EQ(door.attachRotation.z, 4.0f);
}

// The press frame and 19 more bring the door to 20. The second press moves it back in its own
// frame, to 19, and 19 of the next 25 frames close it. The six left over show that it stops at 0.
TEST_F(CargoDoor, ASecondPressReversesItFromWhereItStands) {
    Frame({}, {"INPUT_ATTACK"});
    for (int frame = 0; frame < 19; ++frame) {
        Frame({});
    }
    ASSERT_FLOAT_EQ(DoorAngle(), 20.0f);
    Frame({}, {"INPUT_ATTACK"});
    EXPECT_FALSE(manager.doorOpen);
    EXPECT_FLOAT_EQ(DoorAngle(), 19.0f);
    for (int frame = 0; frame < 25; ++frame) {
        Frame({});
    }
    EXPECT_FLOAT_EQ(DoorAngle(), 0.0f);
    EXPECT_FLOAT_EQ(manager.doorAngle, 0.0f);
}

// The door prop and its offset are still set here, so only the kind keeps the door from being
// opened and attached.
TEST_F(CargoDoor, AHelicopterHasNoDoorToSwing) {
    ActiveVehicle.kind = VehicleKind::Heli;
    Frame({}, {"INPUT_ATTACK"});
    EXPECT_FALSE(manager.doorOpen);
    EXPECT_NE(Find(ActiveVehicle.cargobobDoor).attachedTo, ActiveVehicle.vehicle);
}

// Steps toward a target never pass it, from either side, whatever the step.
TEST(StepToward, MovesByTheStepWithoutPassingTheTarget) {
    // The cases with less than a full step to go are the telling ones: 34.4 toward 34 must land on
    // 34, not 33.4, and 49.5 toward 50 on 50, not 50.5.
    struct Case {
        float value, target, step, next;
    };
    for (const Case& c : std::vector<Case>{{0.0f, 50.0f, 1.0f, 1.0f},
                                           {49.5f, 50.0f, 1.0f, 50.0f},
                                           {50.0f, 50.0f, 1.0f, 50.0f},
                                           {50.0f, 34.0f, 1.0f, 49.0f},
                                           {34.4f, 34.0f, 1.0f, 34.0f},
                                           {0.0f, 90.0f, 1.0f, 1.0f}}) {
        EXPECT_FLOAT_EQ(StepToward(c.value, c.target, c.step), c.next)
            << c.value << " toward " << c.target;
    }
}

}  // namespace unit_helicopter
}  // namespace test
