// Plane flight, one frame at a time: the propeller angle, turning and banking from the
// controls, and thrust that lifts a plane off the ground before it adds speed.
#include <cmath>
#include <string>
#include <vector>

#include "FlightSession.h"
#include "behaviour/Steps.h"

namespace test {
namespace unit_plane {

// The propeller lists belong together by index: prop, offset and rotation of one propeller share a
// position. propellerAngle is a global, and the tests that do not set it count on it starting at
// 0.
class Plane : public FlightSession {
protected:
    void SetUp() override {
        FlightSession::SetUp();
        ActiveVehicle.kind = VehicleKind::Plane;
        propeller = MakeProp();
        ActiveVehicle.propellers = {propeller};
        ActiveVehicle.propellerOffsets = {MakeVector(0.0f, 3.2f, 0.6f)};
        // The 99 in y must never show up on the prop, since the spin takes the place of y while x
        // and z are kept.
        ActiveVehicle.propellerRotations = {MakeVector(5.0f, 99.0f, 7.0f)};
        Base().rotation = {3.0f, 10.0f, 20.0f};
    }

    Entity propeller = 0;
};

// next is both the stored angle after the frame and the y rotation the prop is attached with, so
// the angle is advanced before it is used.
struct PropellerCase {
    const char* name;
    float angle;  // before the frame
    float speed;  // metres a second
    float next;
};

class PropellerAngle : public Plane, public ::testing::WithParamInterface<PropellerCase> {};

// The angle goes back to 0 at a full turn rather than on by what it passed.
TEST_P(PropellerAngle, AdvancesBySpeedPlusFifteenAndWrapsToZero) {
    const PropellerCase& c = GetParam();
    propellerAngle = c.angle;
    Fly(c.speed, 0.0f);
    UpdatePlane();
    EXPECT_FLOAT_EQ(propellerAngle, c.next);
    const standin::GameEntity& prop = Find(propeller);
    EXPECT_EQ(prop.attachedTo, ActiveVehicle.vehicle);
    EXPECT_FLOAT_EQ(prop.offset.y, 3.2f);
    EXPECT_FLOAT_EQ(prop.offset.z, 0.6f);
    // x and z of its own rotation, y the spin.
    EXPECT_FLOAT_EQ(prop.attachRotation.x, 5.0f);
    EXPECT_FLOAT_EQ(prop.attachRotation.y, c.next);
    EXPECT_FLOAT_EQ(prop.attachRotation.z, 7.0f);
}

// 340 + 4 + 15 gives 359 and is kept; 340 + 5 + 15 gives 360 and becomes 0; 350 + 5 + 15 gives 370
// and becomes 0 too, not 10. NaN fails every ordered comparison, so a wrap that asks whether the
// angle is at least 360 would keep it, and each later sum would be NaN as well.
INSTANTIATE_TEST_SUITE_P(Cases, PropellerAngle,
                         ::testing::Values(PropellerCase{"FromRest", 0.0f, 0.0f, 15.0f},
                                           PropellerCase{"WithSpeed", 100.0f, 10.0f, 125.0f},
                                           PropellerCase{"JustBelowATurn", 340.0f, 4.0f, 359.0f},
                                           PropellerCase{"ExactlyATurn", 340.0f, 5.0f, 0.0f},
                                           PropellerCase{"PastATurn", 350.0f, 5.0f, 0.0f},
                                           // A speed the game answers as NaN or infinite
                                           // must not spoil the angle for good.
                                           PropellerCase{"NaNSpeed", 100.0f, NAN, 0.0f},
                                           PropellerCase{"InfiniteSpeed", 100.0f, INFINITY, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The angle moves once for each propeller, not once a frame. The first is attached at 15 and the
// second at 30, so a plane with two propellers spins each by 30 a frame at rest.
TEST_F(Plane, EveryPropellerAdvancesTheSharedAngleOnce) {
    const Entity second = MakeProp();
    // All three lists grow together, to keep an entry for the second propeller at the same index
    // in each.
    ActiveVehicle.propellers.push_back(second);
    ActiveVehicle.propellerOffsets.push_back(MakeVector(1.0f, 0.0f, 0.0f));
    ActiveVehicle.propellerRotations.push_back(MakeVector(0.0f, 0.0f, 0.0f));
    UpdatePlane();
    EXPECT_FLOAT_EQ(Find(propeller).attachRotation.y, 15.0f);
    EXPECT_FLOAT_EQ(Find(second).attachRotation.y, 30.0f);
    EXPECT_FLOAT_EQ(propellerAngle, 30.0f);
}

struct SteerCase {
    const char* name;
    std::vector<const char*> held;
    float bank;  // change of the rotation's y
    float turn;  // change of its z
};

class PlaneSteering : public Plane, public ::testing::WithParamInterface<SteerCase> {};

// The x rotation is compared with its start value in each case, because no steering control may
// pitch the plane. The tolerance on y and z covers float rounding of the 0.4 step.
TEST_P(PlaneSteering, TurnsAndBanksOneStepAFrame) {
    const SteerCase& c = GetParam();
    Controls(c.held);
    UpdatePlane();
    EXPECT_FLOAT_EQ(Base().rotation.x, 3.0f) << "no pitch control";
    EXPECT_NEAR(Base().rotation.y, 10.0f + c.bank, 1e-5f);
    EXPECT_NEAR(Base().rotation.z, 20.0f + c.turn, 1e-5f);
}

// Jump turns left and right from turning into banking. With both held the winner depends on it:
// left wins the turn with +0.4, but right wins the bank with +0.4, unlike the osprey, where left
// wins in both cases. Jump alone changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaneSteering,
    ::testing::Values(
        SteerCase{"Nothing", {}, 0.0f, 0.0f},
        SteerCase{"Left", {"INPUT_MOVE_LEFT_ONLY"}, 0.0f, 0.4f},
        SteerCase{"Right", {"INPUT_MOVE_RIGHT_ONLY"}, 0.0f, -0.4f},
        SteerCase{"BothTurnsLeft", {"INPUT_MOVE_LEFT_ONLY", "INPUT_MOVE_RIGHT_ONLY"}, 0.0f, 0.4f},
        SteerCase{"JumpAlone", {"INPUT_JUMP"}, 0.0f, 0.0f},
        SteerCase{
            "JumpLeftBanksWithoutTurning", {"INPUT_JUMP", "INPUT_MOVE_LEFT_ONLY"}, -0.4f, 0.0f},
        SteerCase{"JumpRight", {"INPUT_JUMP", "INPUT_MOVE_RIGHT_ONLY"}, 0.4f, 0.0f},
        SteerCase{"JumpBothBanksRight",
                  {"INPUT_JUMP", "INPUT_MOVE_LEFT_ONLY", "INPUT_MOVE_RIGHT_ONLY"},
                  0.4f,
                  0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Both lists are the complete calls of one frame, so an empty one demands that no such call is
// made.
struct ThrustCase {
    const char* name;
    float speed;
    float height;
    bool sprint;
    std::vector<float> lifts;          // forces pushed up
    std::vector<float> forwardSpeeds;  // forward speeds set
};

class PlaneThrust : public Plane, public ::testing::WithParamInterface<ThrustCase> {};

// Below both take-off limits the plane is lifted and given no speed; from either limit on
// sprint adds speed and lifts no more.
TEST_P(PlaneThrust, LiftsOnTheGroundAndAddsSpeedFromEitherLimit) {
    const ThrustCase& c = GetParam();
    Fly(c.speed, c.height);
    Controls(c.sprint ? std::vector<const char*>{"INPUT_SPRINT"} : std::vector<const char*>{});
    UpdatePlane();
    // The lift is compared exactly, value and count at once, since it is a constant. The forward
    // speed is a float sum and gets GoogleTest's tolerance for rounding.
    EXPECT_EQ(Lifts(), c.lifts);
    ASSERT_EQ(ForwardSpeeds().size(), c.forwardSpeeds.size());
    for (std::size_t i = 0; i < c.forwardSpeeds.size(); ++i) {
        EXPECT_FLOAT_EQ(ForwardSpeeds()[i], c.forwardSpeeds[i]);
    }
}

// Reaching one limit is enough: speed 5.0 at height 0, or height 1.75 at speed 0, already adds
// speed. 4.99 and 1.74 together still lift with 0.9. The speed set is the current one plus 0.09,
// so 30 becomes 30.09. Without sprint neither call is made.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaneThrust,
    ::testing::Values(ThrustCase{"StandingOnTheGround", 0.0f, 0.0f, true, {0.9f}, {}},
                      ThrustCase{"JustBelowBothLimits", 4.99f, 1.74f, true, {0.9f}, {}},
                      ThrustCase{"AtTakeOffSpeed", 5.0f, 0.0f, true, {}, {5.09f}},
                      ThrustCase{"AtTakeOffHeight", 0.0f, 1.75f, true, {}, {0.09f}},
                      ThrustCase{"Flying", 30.0f, 40.0f, true, {}, {30.09f}},
                      ThrustCase{"NoSprintOnTheGround", 0.0f, 0.0f, false, {}, {}},
                      ThrustCase{"NoSprintFlying", 30.0f, 40.0f, false, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The propellers turn while the engine runs, seated or not; nothing else does unseated.
TEST_F(Plane, UnseatedThePropellerTurnsButNoControlIsRead) {
    // The angle still reaches 15, so the step did run; it just has to stop before the controls.
    ActiveVehicle.driverSeated = false;
    Controls({"INPUT_SPRINT", "INPUT_MOVE_LEFT_ONLY", "INPUT_JUMP"});
    UpdatePlane();
    EXPECT_FLOAT_EQ(propellerAngle, 15.0f);
    EXPECT_TRUE(Lifts().empty());
    EXPECT_FLOAT_EQ(Base().rotation.y, 10.0f);
    EXPECT_FLOAT_EQ(Base().rotation.z, 20.0f);
    // Counting the calls shows more than unchanged rotations do: the controls are not even asked
    // for while nobody is seated.
    EXPECT_EQ(CallCount(Native::IS_CONTROL_PRESSED), 0u);
}

struct IdleCase {
    const char* name;
    const char* type;
    bool engineRunning;
    bool vehicleExists;
};

class PlaneIdle : public Plane, public ::testing::WithParamInterface<IdleCase> {};

// Each case takes away one condition for the step and leaves the others met. The held controls
// would otherwise lift and turn the plane, so a missing check shows up in the call counts.
TEST_P(PlaneIdle, NothingTurnsPushesOrSpins) {
    const IdleCase& c = GetParam();
    ActiveVehicle.kind = KindOfType(c.type);
    ActiveVehicle.engineRunning = c.engineRunning;
    if (!c.vehicleExists) {
        // The vehicle is erased from the world alone. The record still holds its handle, so the
        // step has to find out for itself that the entity is gone; the propeller stays and can
        // still be looked up.
        World().entities.all.erase(ActiveVehicle.vehicle);
    }
    const standin::Vec3 before = Find(propeller).attachRotation;
    Controls({"INPUT_SPRINT", "INPUT_MOVE_LEFT_ONLY"});
    UpdatePlane();
    EXPECT_FLOAT_EQ(propellerAngle, 0.0f);
    // No attach at all means that the propeller is not even placed again at its old angle.
    EXPECT_EQ(CallCount(Native::ATTACH_ENTITY_TO_ENTITY), 0u);
    EXPECT_FLOAT_EQ(Find(propeller).attachRotation.y, before.y);
    EXPECT_EQ(CallCount(Native::SET_ENTITY_ROTATION), 0u);
    EXPECT_EQ(CallCount(Native::APPLY_FORCE_TO_ENTITY_CENTER_OF_MASS), 0u);
    EXPECT_EQ(CallCount(Native::SET_VEHICLE_FORWARD_SPEED), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaneIdle,
                         ::testing::Values(IdleCase{"EngineOff", "plane", false, true},
                                           IdleCase{"AHelicopter", "heli", true, true},
                                           IdleCase{"VehicleGone", "plane", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A jet flies as a plane but has no propeller, whatever its lists hold.
TEST_F(Plane, AJetFliesWithoutPropellerWork) {
    ActiveVehicle.kind = VehicleKind::Jet;
    Controls({"INPUT_SPRINT", "INPUT_MOVE_LEFT_ONLY"});
    UpdatePlane();
    EXPECT_FLOAT_EQ(propellerAngle, 0.0f);
    EXPECT_EQ(CallCount(Native::ATTACH_ENTITY_TO_ENTITY), 0u);
    EXPECT_EQ(Lifts(), std::vector<float>{0.9f});
    EXPECT_NEAR(Base().rotation.z, 20.4f, 1e-5f);
}

}  // namespace unit_plane
}  // namespace test
