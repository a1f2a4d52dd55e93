// Wheel spin, steering and suspension, one frame at a time: a base vehicle, its body and
// four wheel props made by hand in the stand-in world, the step called, the poses read back.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "UnitSession.h"
#include "behaviour/Steps.h"
#include "config/VehicleConfig.h"
#include "content/Settings.h"
#include "vehicle/VehicleState.h"

namespace test {
namespace unit_wheels {

using standin::EntityKind;
using standin::GameEntity;
using standin::HashOfName;
using standin::Vec3;

constexpr char kLeft[] = "INPUT_MOVE_LEFT_ONLY";
constexpr char kRight[] = "INPUT_MOVE_RIGHT_ONLY";

// Front left, front right, rear left, rear right.
const Vec3 kWheelAt[] = {
    {-0.8f, 1.2f, -0.5f}, {0.8f, 1.2f, -0.5f}, {-0.8f, -1.2f, -0.5f}, {0.8f, -1.2f, -0.5f}};

class WheelStep : public UnitSession {
protected:
    void SetUp() override {
        UnitSession::SetUp();
        // Each wheel stands exactly at its wanted height: nothing moves unless a test says.
        VehicleConfig = nlohmann::json::parse(R"({"Config": {"AltHandling": false,
            "Vehicles": {"Rig": {"type": "car",
              "frontDistanceToGrnd": 0, "frontSuspensionLowerLimit": -0.6,
              "frontSuspensionUpperLimit": -0.1,
              "rearDistanceToGrnd": 0, "rearSuspensionLowerLimit": -0.6,
              "rearSuspensionUpperLimit": -0.1}}}})");
        ActiveVehicleRecord& v = ActiveVehicle;
        v.name = "Rig";
        v.kind = VehicleKind::Car;
        // The base half a metre up, the body on it, so a wheel at z -0.5 is on the ground.
        v.vehicle = Make(EntityKind::Vehicle, "coach4", Vec3{0.0f, 0.0f, 0.5f});
        v.bodyObject = Make(EntityKind::Object, "buggy02", Vec3{});
        At(v.bodyObject).attachedTo = v.vehicle;
        for (int i = 0; i < 4; ++i) {
            const Entity wheel = Make(EntityKind::Object, "p_wheelbarrow01x", Vec3{});
            At(wheel).attachedTo = v.bodyObject;
            At(wheel).offset = kWheelAt[i];
            Vector3 offset;
            offset.x = kWheelAt[i].x;
            offset.y = kWheelAt[i].y;
            offset.z = kWheelAt[i].z;
            (i < 2 ? v.frontWheels : v.rearWheels).push_back(wheel);
            (i < 2 ? v.frontWheelOffsets : v.rearWheelOffsets).push_back(offset);
        }
        Player().inVehicle = v.vehicle;
        Player().vehicleSeat = -1;
    }
    standin::World& World() { return session->world(); }
    Entity Make(EntityKind kind, const char* model, Vec3 at) {
        return World().entities.Create(kind, HashOfName(model), at).handle;
    }
    GameEntity& At(std::int32_t handle) { return *World().entities.Find(handle); }
    GameEntity& Player() { return At(World().entities.playerPed); }
    GameEntity& Base() { return At(ActiveVehicle.vehicle); }
    // Wheel i in the order of kWheelAt.
    GameEntity& Wheel(int i) {
        return At(i < 2 ? ActiveVehicle.frontWheels[i] : ActiveVehicle.rearWheels[i - 2]);
    }
    Vector3& Offset(int i) {
        return i < 2 ? ActiveVehicle.frontWheelOffsets[i] : ActiveVehicle.rearWheelOffsets[i - 2];
    }
    void Hold(const char* control) { World().input.Control(HashOfName(control)).held = true; }
    nlohmann::json& Entry() { return VehicleConfig["Config"]["Vehicles"]["Rig"]; }
    std::size_t Attaches() {
        return session->CallsTo(static_cast<std::uint64_t>(Native::ATTACH_ENTITY_TO_ENTITY)).size();
    }
};

// One wheel, front or rear, against its three keys.
struct SuspensionCase {
    const char* name;
    float startZ;    // the wheel's z offset on the body
    float baseZ;     // of the base vehicle; the wheel's height is baseZ + startZ
    float distance;  // the wanted height above the ground
    float lower;
    float upper;
    float expectedZ;
};

void PrintTo(const SuspensionCase& c, std::ostream* out) {
    *out << c.name;
}

class WheelSuspension : public WheelStep,
                        public ::testing::WithParamInterface<std::tuple<SuspensionCase, bool>> {};

TEST_P(WheelSuspension, FollowsTheGroundWithinItsLimits) {
    const auto& [c, rear] = GetParam();
    const char* side = rear ? "rear" : "front";
    Entry()[std::string(side) + "DistanceToGrnd"] = c.distance;
    Entry()[std::string(side) + "SuspensionLowerLimit"] = c.lower;
    Entry()[std::string(side) + "SuspensionUpperLimit"] = c.upper;
    Base().position.z = c.baseZ;
    const int i = rear ? 2 : 0;
    Wheel(i).offset.z = std::isnan(c.startZ) ? -0.5f : c.startZ;
    Offset(i).z = c.startZ;

    UpdateWheels();

    EXPECT_NEAR(Offset(i).z, c.expectedZ, 1e-6f) << "kept for the next frame";
    EXPECT_EQ(Wheel(i).attachedTo, ActiveVehicle.bodyObject);
    EXPECT_NEAR(Wheel(i).offset.z, c.expectedZ, 1e-6f);
    EXPECT_EQ(Wheel(i).offset.x, kWheelAt[i].x);
    EXPECT_EQ(Wheel(i).offset.y, kWheelAt[i].y);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

const SuspensionCase kSuspensionCases[] = {
    {"AtItsHeight", -0.5f, 0.5f, 0.0f, -0.6f, -0.1f, -0.5f},
    // Differences of 0.01 or less are ignored; just more moves the wheel.
    {"DeadBandEdgeBelow", -0.5f, 0.5f, 0.01f, -0.6f, -0.1f, -0.5f},
    {"DeadBandEdgeAbove", -0.5f, 0.5f, -0.01f, -0.6f, -0.1f, -0.5f},
    {"JustPastTheDeadBand", -0.5f, 0.5f, 0.02f, -0.6f, -0.1f, -0.48f},
    {"HalfLowerMovesUpHalf", -0.5f, 0.5f, 0.5f, -0.6f, 0.2f, 0.0f},
    {"HalfLowerStoppedByTheUpperLimit", -0.5f, 0.5f, 0.5f, -0.6f, -0.2f, -0.2f},
    {"HigherMovesDown", -0.5f, 0.5f, -0.05f, -0.6f, -0.1f, -0.55f},
    {"HigherStoppedByTheLowerLimit", -0.5f, 0.5f, -0.3f, -0.6f, -0.1f, -0.6f},
    // The limits hold even when the ground asks for nothing.
    {"BelowTheLowerLimitAtItsHeight", -0.9f, 0.9f, 0.0f, -0.6f, -0.1f, -0.6f},
    {"AboveTheUpperLimitAtItsHeight", 0.1f, 0.5f, 0.6f, -0.6f, -0.1f, -0.1f},
    {"NotANumberGoesToTheLowerLimit", kNaN, 0.5f, 0.0f, -0.6f, -0.1f, -0.6f},
};

INSTANTIATE_TEST_SUITE_P(Frame, WheelSuspension,
                         ::testing::Combine(::testing::ValuesIn(kSuspensionCases),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Rear" : "Front");
                         });

TEST_F(WheelStep, FrontAndRearFollowTheirOwnKeys) {
    Entry()["frontDistanceToGrnd"] = 0.2;
    Entry()["rearDistanceToGrnd"] = 0.3;
    Entry()["rearSuspensionUpperLimit"] = 0.0;
    UpdateWheels();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Offset(i).z, i < 2 ? -0.3f : -0.2f, 1e-6f);
    }
    // The next frame measures the wheels where they were put: they are at their heights now.
    UpdateWheels();
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(Offset(i).z, i < 2 ? -0.3f : -0.2f, 1e-6f);
    }
}

TEST_F(WheelStep, AHalfBuiltVehicleAttachesOnlyTheWheelsMade) {
    ActiveVehicle.frontWheels.pop_back();
    ActiveVehicle.rearWheels.clear();
    Entry()["frontDistanceToGrnd"] = 0.2;
    UpdateWheels();
    EXPECT_EQ(Attaches(), 1u);
    EXPECT_NEAR(Offset(0).z, -0.3f, 1e-6f);
    EXPECT_NEAR(Offset(1).z, -0.5f, 1e-6f) << "its wheel is not made yet";
}

// The turn of every wheel about its axle: 3 degrees a frame for each metre a second, back
// when the vehicle moves against its forward direction.
struct SpinCase {
    const char* name;
    float startSpin;
    float velocity;  // along the base's forward direction (it faces +y)
    float expectedSpin;
};

void PrintTo(const SpinCase& c, std::ostream* out) {
    *out << c.name;
}

class WheelSpin : public WheelStep, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(WheelSpin, TurnsWithTheSpeedAndItsDirection) {
    const SpinCase& c = GetParam();
    wheelSpin = c.startSpin;
    Base().velocity = Vec3{0.0f, c.velocity, 0.0f};
    UpdateWheels();
    EXPECT_NEAR(wheelSpin, c.expectedSpin, 1e-4f);
    // The right-hand wheels face the other way, so they roll the other way round.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const bool right = kWheelAt[i].x > 0.0f;
        EXPECT_NEAR(Wheel(i).attachRotation.x, right ? wheelSpin : -wheelSpin, 1e-4f);
        EXPECT_EQ(Wheel(i).attachRotation.y, 0.0f);
        EXPECT_EQ(Wheel(i).attachRotation.z, right ? 180.0f : 0.0f);
    }
    const auto velocityReads =
        session->CallsTo(static_cast<std::uint64_t>(Native::GET_ENTITY_VELOCITY));
    ASSERT_EQ(velocityReads.size(), 1u);
    EXPECT_EQ(velocityReads[0]->Arguments()[1], 1);
}

const SpinCase kSpinCases[] = {
    {"Forward", 10.0f, 5.0f, 25.0f},
    {"Reversing", 10.0f, -5.0f, 355.0f},
    {"AtRest", 10.0f, 0.0f, 10.0f},
    {"WrapsPastAFullTurn", 350.0f, 5.0f, 5.0f},
    {"AFullTurnIsNone", 345.0f, 5.0f, 0.0f},
    {"ReversingFromNone", 0.0f, -1.0f, 357.0f},
    // Two turns in one frame still land within a turn; a NaN or infinite speed turns
    // nothing, rather than spoiling the spin for the rest of the process.
    {"TwoTurnsAtOnce", 10.0f, 240.0f, 10.0f},
    {"NaNSpeed", 10.0f, NAN, 10.0f},
    {"InfiniteSpeed", 10.0f, INFINITY, 10.0f},
};

INSTANTIATE_TEST_SUITE_P(Frame, WheelSpin, ::testing::ValuesIn(kSpinCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Steering: the angle closes a tenth of its gap to the target each frame whoever drives;
// the front wheels show it only while the player is the driver.
struct SteerCase {
    const char* name;
    std::vector<const char*> held;
    float startSteer;
    const char* driver;  // "player", "other" or "nobody"
    float expectedSteer;
};

void PrintTo(const SteerCase& c, std::ostream* out) {
    *out << c.name;
}

class WheelSteer : public WheelStep, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(WheelSteer, FollowsTheControlsAndShowsForThePlayer) {
    const SteerCase& c = GetParam();
    steerAngle = c.startSteer;
    for (const char* control : c.held) {
        Hold(control);
    }
    const std::string driver = c.driver;
    if (driver == "other") {
        Player().vehicleSeat = 0;
        GameEntity& other = At(Make(EntityKind::Ped, "a_m_m_valtownfolk_01", Vec3{}));
        other.inVehicle = ActiveVehicle.vehicle;
        other.vehicleSeat = -1;
    } else if (driver == "nobody") {
        Player().inVehicle = 0;
    }

    UpdateWheels();

    EXPECT_NEAR(steerAngle, c.expectedSteer, 1e-5f);
    const float shown = driver == "player" ? c.expectedSteer : 0.0f;
    EXPECT_NEAR(Wheel(0).attachRotation.z, 0.0f - shown, 1e-5f);
    EXPECT_NEAR(Wheel(1).attachRotation.z, 180.0f - shown, 1e-5f);
    EXPECT_EQ(Wheel(2).attachRotation.z, 0.0f) << "rear wheels never steer";
    EXPECT_EQ(Wheel(3).attachRotation.z, 180.0f);
}

const SteerCase kSteerCases[] = {
    {"NothingHeldStaysCentred", {}, 0.0f, "player", 0.0f},
    {"NothingHeldReturns", {}, 10.0f, "player", 9.0f},
    {"Left", {kLeft}, 0.0f, "player", -3.0f},
    {"Right", {kRight}, 0.0f, "player", 3.0f},
    {"BothHeldLeftWins", {kLeft, kRight}, 0.0f, "player", -3.0f},
    {"RightFromFullLeft", {kRight}, -30.0f, "player", -24.0f},
    {"PassengerSeesNoSteering", {kLeft}, 0.0f, "other", -3.0f},
    {"NobodyDrivingShowsNone", {kRight}, 20.0f, "nobody", 21.0f},
};

INSTANTIATE_TEST_SUITE_P(Frame, WheelSteer, ::testing::ValuesIn(kSteerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Vehicles without wheel props of their own: neither step does anything at all, not even
// read the entry (which has none of the keys).
class WheellessType : public WheelStep, public ::testing::WithParamInterface<const char*> {};

TEST_P(WheellessType, NeitherStepDoesAnything) {
    ActiveVehicle.kind = KindOfType(GetParam());
    Entry() = nlohmann::json::object();
    wheelSpin = 40.0f;
    steerAngle = 5.0f;
    Base().velocity = Vec3{0.0f, 10.0f, 0.0f};
    Hold(kLeft);
    hoverCar = true;
    const std::uint64_t before = session->CallCount();
    EXPECT_NO_THROW(UpdateWheels());
    UpdateWheelVisibility();
    EXPECT_EQ(session->CallCount(), before);
    EXPECT_EQ(wheelSpin, 40.0f);
    EXPECT_EQ(steerAngle, 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Type, WheellessType,
                         ::testing::Values("tank", "boat", "plane", "jet", "heli", "cargobob",
                                           "osprey", "Car", ""));

TEST_F(WheelStep, HoverCarHidesEveryWheelWhichStillMoves) {
    hoverCar = true;
    UpdateWheelVisibility();
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(Wheel(i).visible) << i;
    }
    // Hidden wheels go on turning and following the ground.
    Base().velocity = Vec3{0.0f, 2.0f, 0.0f};
    Entry()["rearDistanceToGrnd"] = 0.2;
    UpdateWheels();
    EXPECT_NEAR(Wheel(3).attachRotation.x, 6.0f, 1e-5f);
    EXPECT_NEAR(Wheel(3).offset.z, -0.3f, 1e-6f);

    hoverCar = false;
    UpdateWheelVisibility();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Wheel(i).visible) << i;
    }
}

TEST_F(WheelStep, VisibilityLeavesWheelsAloneWithNoVehicle) {
    hoverCar = true;
    ActiveVehicle.vehicle = 0;
    UpdateWheelVisibility();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Wheel(i).visible) << i;
    }
}

// A mistake in any of the six keys skips the whole frame: no wheel moves, and the spin and
// the steering stay as they were.
struct KeyMistake {
    const char* key;
    nlohmann::json value;  // null: the key is taken away
    const char* found;
};

void PrintTo(const KeyMistake& c, std::ostream* out) {
    *out << c.key << " " << c.found;
}

class WheelMistake : public WheelStep, public ::testing::WithParamInterface<KeyMistake> {};

TEST_P(WheelMistake, SkipsTheWholeFrame) {
    const KeyMistake& c = GetParam();
    if (c.value.is_null()) {
        Entry().erase(c.key);
    } else {
        Entry()[c.key] = c.value;
    }
    // Everything else would move: the ground, the speed and the steering.
    Entry()[std::string(c.key) == "frontDistanceToGrnd" ? "rearDistanceToGrnd"
                                                        : "frontDistanceToGrnd"] = 0.3;
    Base().velocity = Vec3{0.0f, 4.0f, 0.0f};
    Hold(kRight);
    wheelSpin = 100.0f;
    steerAngle = -7.0f;
    try {
        UpdateWheels();
        ADD_FAILURE() << "no configuration error";
    } catch (const ConfigReadError& error) {
        EXPECT_EQ(std::string(error.what()),
                  std::string(R"(vehicleconfig.json: vehicle "Rig": key ")") + c.key +
                      "\": expected a number" + c.found);
    }
    EXPECT_EQ(wheelSpin, 100.0f);
    EXPECT_EQ(steerAngle, -7.0f);
    EXPECT_EQ(Attaches(), 0u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Offset(i).z, -0.5f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entry, WheelMistake,
    ::testing::Values(KeyMistake{"frontDistanceToGrnd", nullptr, ", found null"},
                      KeyMistake{"frontSuspensionLowerLimit", "low", ", found string"},
                      KeyMistake{"frontSuspensionUpperLimit", nullptr, ", found null"},
                      KeyMistake{"rearDistanceToGrnd", nlohmann::json::array(), ", found array"},
                      KeyMistake{"rearSuspensionLowerLimit", nullptr, ", found null"},
                      KeyMistake{"rearSuspensionUpperLimit", -1e39,
                                 " within the float range, found -1e+39"}),
    [](const auto& info) { return std::string(info.param.key); });

}  // namespace unit_wheels
}  // namespace test
