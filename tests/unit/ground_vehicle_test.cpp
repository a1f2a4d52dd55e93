// Ground driving and boats, one frame at a time: a base vehicle and its brake lights made by
// hand in the stand-in world, the controls set, the step called, the velocity read back.
#include <cmath>
#include <string>
#include <vector>

#include "UnitSession.h"
#include "behaviour/Steps.h"
#include "config/VehicleConfig.h"
#include "vehicle/VehicleState.h"
#include "world/Transform.h"

namespace test {
namespace unit_ground_vehicle {

using standin::EntityKind;
using standin::GameEntity;
using standin::HashOfName;
using standin::Vec3;

constexpr float kAccel = 0.7f;
constexpr float kThird = kAccel * 0.33333334f;
constexpr float kTwoSevenths = kAccel * 0.2857143f;
// A measured 20 m/s is exactly this many miles per hour, as the step works it out.
constexpr float kTwentyMps = 20.0f * 2.23694f;
// The measured speed that is exactly 100 miles per hour.
constexpr float kHundredMph = 100.0f / 2.23694f;

constexpr char kUp[] = "INPUT_MOVE_UP_ONLY";
constexpr char kSprint[] = "INPUT_SPRINT";
constexpr char kDown[] = "INPUT_MOVE_DOWN_ONLY";
constexpr char kHandbrake[] = "INPUT_VEH_HANDBRAKE";

class GroundStep : public UnitSession {
protected:
    void SetUp() override {
        UnitSession::SetUp();
        VehicleConfig = nlohmann::json::parse(R"({"Config": {"AltHandling": false,
            "Vehicles": {"Rig": {"type": "car", "topSpeed": 60, "accelMultiplier": 0.7}}}})");
        GameEntity& base = World().entities.Create(EntityKind::Vehicle, HashOfName("coach4"), {});
        ActiveVehicle.vehicle = base.handle;
        ActiveVehicle.name = "Rig";
        ActiveVehicle.kind = VehicleKind::Car;
        ActiveVehicle.driverSeated = true;
        ActiveVehicle.engineRunning = true;
        for (int i = 0; i < 2; ++i) {
            GameEntity& light = World().entities.Create(EntityKind::Object,
                                                        HashOfName("p_stageshelllight_red01x"), {});
            ActiveVehicle.brakelights.push_back(light.handle);
        }
    }
    standin::World& World() { return session->world(); }
    GameEntity& Base() { return *World().entities.Find(ActiveVehicle.vehicle); }
    Vec3 Forward() { return standin::ToVec3(World().entities.WorldPose(Base()).Forward()); }
    // Moving at `speed` along its forward direction (backwards when negative).
    void Moving(float speed) {
        const Vec3 f = Forward();
        Base().velocity = Vec3{f.x * speed, f.y * speed, f.z * speed};
    }
    float ForwardSpeed() {
        const Vec3 f = Forward();
        const Vec3 v = Base().velocity;
        return f.x * v.x + f.y * v.y + f.z * v.z;
    }
    void Hold(const char* control) { World().input.Control(HashOfName(control)).held = true; }
    void SetLights(bool visible) {
        for (Entity light : ActiveVehicle.brakelights) {
            World().entities.Find(light)->visible = visible;
        }
    }
    // Both lights agree, or the answer is "mixed".
    std::string Lights() {
        const bool first = World().entities.Find(ActiveVehicle.brakelights[0])->visible;
        const bool second = World().entities.Find(ActiveVehicle.brakelights[1])->visible;
        return first != second ? "mixed" : first ? "on" : "off";
    }
    // The controls the step asked about, in order, by name.
    std::vector<std::string> ControlsAsked() {
        std::vector<std::string> names;
        for (const auto* call :
             session->CallsTo(static_cast<std::uint64_t>(Native::GET_HASH_KEY))) {
            names.push_back(call->Arguments()[0].get<std::string>());
        }
        return names;
    }
    nlohmann::json& Entry() { return VehicleConfig["Config"]["Vehicles"]["Rig"]; }
};

struct DriveCase {
    const char* name;
    const char* type;
    float speed;  // along the forward direction before the frame
    std::vector<const char*> held;
    float height = 0.0f;               // of the base vehicle above the ground
    float expected = 0.0f;             // forward speed after the frame
    const char* lights = "unchanged";  // "on", "off" or "unchanged" (they start on)
    bool altHandling = false;
    float topSpeed = 60.0f;  // miles per hour
    float heading = 0.0f;
    bool seated = true;
    bool engine = true;
};

void PrintTo(const DriveCase& c, std::ostream* out) {
    *out << c.name;
}

class GroundDrive : public GroundStep, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(GroundDrive, PushesAndSwitchesTheBrakeLights) {
    const DriveCase& c = GetParam();
    ActiveVehicle.kind = KindOfType(c.type);
    ActiveVehicle.driverSeated = c.seated;
    ActiveVehicle.engineRunning = c.engine;
    VehicleConfig["Config"]["AltHandling"] = c.altHandling;
    Entry()["topSpeed"] = static_cast<double>(c.topSpeed);
    Base().position.z = c.height;
    Base().rotation.z = c.heading;
    Moving(c.speed);
    SetLights(true);
    for (const char* control : c.held) {
        Hold(control);
    }

    UpdateGroundVehicle();

    EXPECT_NEAR(ForwardSpeed(), c.expected, 1e-5f);
    // Every push is along the forward direction: nothing sideways or up.
    const Vec3 f = Forward();
    const Vec3 v = Base().velocity;
    EXPECT_NEAR(v.x, f.x * c.expected, 1e-5f);
    EXPECT_NEAR(v.y, f.y * c.expected, 1e-5f);
    EXPECT_NEAR(v.z, 0.0f, 1e-6f);
    EXPECT_EQ(Lights(), std::string(c.lights) == "unchanged" ? "on" : c.lights);
    if (std::string(c.lights) != "unchanged") {
        EXPECT_EQ(session->CallsTo(static_cast<std::uint64_t>(Native::SET_ENTITY_VISIBLE)).size(),
                  2u);
    } else {
        EXPECT_TRUE(
            session->CallsTo(static_cast<std::uint64_t>(Native::SET_ENTITY_VISIBLE)).empty());
    }
    EXPECT_FLOAT_EQ(ActiveVehicle.currentSpeed, std::fabs(c.speed)) << "measured before the push";
}

const DriveCase kDriveCases[] = {
    {"ThrottleFromRest", "car", 0.0f, {kUp}, 0.0f, kThird, "off"},
    {"SprintIsThrottleToo", "car", 0.0f, {kSprint}, 0.0f, kThird, "off"},
    {"NothingHeldLightsOff", "car", 5.0f, {}, 0.0f, 5.0f, "off"},
    {"AtTopSpeedNoPush", "car", 20.0f, {kUp}, 0.0f, 20.0f, "off", false, kTwentyMps},
    {"JustBelowTopSpeedFullThird",
     "car",
     20.0f,
     {kUp},
     0.0f,
     20.0f + kThird,
     "off",
     false,
     std::nextafter(kTwentyMps, 100.0f)},
    {"ReverseAtRestFullPush", "car", 0.0f, {kDown}, 0.0f, -kAccel, "on"},
    {"ReverseJustUnderSixFullPush", "car", 5.9f, {kDown}, 0.0f, 5.9f - kAccel, "on"},
    {"BrakeAtSixTwoSevenths", "car", 6.0f, {kDown}, 0.0f, 6.0f - kTwoSevenths, "on"},
    {"ReverseHasNoLimit", "car", -30.0f, {kDown}, 0.0f, -30.0f - kTwoSevenths, "on"},
    // Forward first; the backward push reads the velocity again but keeps the speed measured
    // at the start of the frame (below 6, so the full push).
    {"BothPedalsForwardThenBack", "car", 5.9f, {kUp, kDown}, 0.0f, 5.9f + kThird - kAccel, "on"},
    {"HandbrakeLightsOnlyNoPush", "car", 3.0f, {kHandbrake}, 0.0f, 3.0f, "on"},
    {"HeightAtLimitStillDrives", "car", 0.0f, {kUp}, 1.25f, kThird, "off"},
    {"InTheAirNoPushLightsKept", "car", 4.0f, {kUp, kDown}, 1.3f, 4.0f},
    {"InTheAirIdleLightsKept", "car", 4.0f, {}, 1.3f, 4.0f},
    {"NotSeated", "car", 0.0f, {kUp, kDown}, 0.0f, 0.0f, "unchanged", false, 60.0f, 0.0f, false},
    {"EngineOff",
     "car",
     0.0f,
     {kUp, kDown},
     0.0f,
     0.0f,
     "unchanged",
     false,
     60.0f,
     0.0f,
     true,
     false},
    // Turned, the velocity must be read in the world's axes.
    {"TurnedAQuarter", "car", 4.0f, {kUp}, 0.0f, 4.0f + kThird, "off", false, 60.0f, 90.0f},
    {"TurnedBackwardsBraking",
     "car",
     8.0f,
     {kDown},
     0.0f,
     8.0f - kTwoSevenths,
     "on",
     false,
     60.0f,
     225.0f},
    {"BikeLikeACar", "bike", 2.0f, {kUp}, 0.0f, 2.0f + kThird, "off"},
    {"TankLikeACar", "tank", 7.0f, {kDown}, 0.0f, 7.0f - kTwoSevenths, "on"},
    {"TankAtTopSpeed", "tank", 20.0f, {kSprint}, 0.0f, 20.0f, "off", false, kTwentyMps},

    // The alternative handling sets the forward speed, half the multiplier up, and never
    // brakes, reverses or switches the lights.
    {"AltThrottle", "car", 10.0f, {kUp}, 0.0f, 10.0f + kAccel * 0.5f, "unchanged", true},
    {"AltSprint", "car", 10.0f, {kSprint}, 0.67f, 10.0f + kAccel * 0.5f, "unchanged", true},
    {"AltAboveItsHeightLimit", "car", 10.0f, {kUp}, 0.68f, 10.0f, "unchanged", true},
    {"AltAtTopSpeed", "car", 20.0f, {kUp}, 0.0f, 20.0f, "unchanged", true, kTwentyMps},
    {"AltNeverBrakes", "car", 10.0f, {kDown, kHandbrake}, 0.0f, 10.0f, "unchanged", true},
    {"AltTurned",
     "tank",
     3.0f,
     {kUp, kDown},
     0.0f,
     3.0f + kAccel * 0.5f,
     "unchanged",
     true,
     60.0f,
     135.0f},

    // Boats: 0.18 a frame below 100 mph, forward only, engine or not.
    {"BoatPush", "boat", 10.0f, {kUp}, 0.0f, 10.18f},
    {"BoatEngineOffStillPushed",
     "boat",
     10.0f,
     {kUp},
     0.0f,
     10.18f,
     "unchanged",
     false,
     60.0f,
     0.0f,
     true,
     false},
    {"BoatJustUnderHundred",
     "boat",
     std::nextafter(kHundredMph, 0.0f),
     {kUp},
     0.0f,
     std::nextafter(kHundredMph, 0.0f) + 0.18f},
    {"BoatAtHundredNoPush", "boat", kHundredMph, {kUp}, 0.0f, kHundredMph},
    {"BoatBothHeldNoPush", "boat", 10.0f, {kUp, kDown}, 0.0f, 10.0f},
    {"BoatSprintIsNotThrottle", "boat", 10.0f, {kSprint}, 0.0f, 10.0f},
    {"BoatNotSeated", "boat", 10.0f, {kUp}, 0.0f, 10.0f, "unchanged", false, 60.0f, 0.0f, false},
    {"PlaneIsNotDrivenHere", "plane", 10.0f, {kUp, kDown}, 0.0f, 10.0f},
    {"TypeIsCaseSensitive", "Car", 10.0f, {kUp, kDown}, 0.0f, 10.0f},
};

INSTANTIATE_TEST_SUITE_P(Frame, GroundDrive, ::testing::ValuesIn(kDriveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Which controls are asked, in order: a control is asked only where the outcome still
// depends on it.
struct AskCase {
    const char* name;
    const char* type;
    bool altHandling;
    std::vector<const char*> held;
    std::vector<std::string> asked;
};

void PrintTo(const AskCase& c, std::ostream* out) {
    *out << c.name;
}

class GroundAsks : public GroundStep, public ::testing::WithParamInterface<AskCase> {};

TEST_P(GroundAsks, OnlyWhatDecides) {
    const AskCase& c = GetParam();
    ActiveVehicle.kind = KindOfType(c.type);
    VehicleConfig["Config"]["AltHandling"] = c.altHandling;
    for (const char* control : c.held) {
        Hold(control);
    }
    UpdateGroundVehicle();
    EXPECT_EQ(ControlsAsked(), c.asked);
    // Every control is read as held on pad 0.
    for (const auto* call :
         session->CallsTo(static_cast<std::uint64_t>(Native::IS_CONTROL_PRESSED))) {
        EXPECT_EQ(call->Arguments()[0], 0);
    }
}

const AskCase kAskCases[] = {
    {"AltThrottleHeld", "car", true, {kUp}, {kUp}},
    {"AltNothingHeld", "car", true, {}, {kUp, kSprint}},
    {"NothingHeld", "car", false, {}, {kUp, kSprint, kDown, kDown, kHandbrake}},
    {"BothPedals", "bike", false, {kUp, kDown}, {kUp, kDown, kDown}},
    {"SprintAndHandbrake",
     "tank",
     false,
     {kSprint, kHandbrake},
     {kUp, kSprint, kDown, kDown, kHandbrake}},
    {"BoatIdle", "boat", false, {}, {kUp}},
    {"BoatBoth", "boat", false, {kUp, kDown}, {kUp, kDown}},
};

INSTANTIATE_TEST_SUITE_P(Frame, GroundAsks, ::testing::ValuesIn(kAskCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GroundStep, AVehicleThatIsGoneKeepsTheLastSpeed) {
    Moving(7.0f);
    UpdateGroundVehicle();
    EXPECT_FLOAT_EQ(ActiveVehicle.currentSpeed, 7.0f);
    Base().exists = false;
    UpdateGroundVehicle();
    EXPECT_FLOAT_EQ(ActiveVehicle.currentSpeed, 7.0f);
    ActiveVehicle.vehicle = 0;
    UpdateGroundVehicle();
    EXPECT_FLOAT_EQ(ActiveVehicle.currentSpeed, 7.0f);
}

// A mistake in the entry skips the whole frame: no push and no light switched, yet the
// speed is still measured for the engine sound.
struct MistakeCase {
    const char* name;
    const char* key;       // under "Config" for AltHandling, else in the entry
    nlohmann::json value;  // null: the key is taken away
    const char* line;
};

void PrintTo(const MistakeCase& c, std::ostream* out) {
    *out << c.name;
}

class GroundMistake : public GroundStep, public ::testing::WithParamInterface<MistakeCase> {};

TEST_P(GroundMistake, SkipsTheFrameButMeasuresTheSpeed) {
    const MistakeCase& c = GetParam();
    nlohmann::json& parent =
        std::string(c.key) == "AltHandling" ? VehicleConfig["Config"] : Entry();
    if (c.value.is_null()) {
        parent.erase(c.key);
    } else {
        parent[c.key] = c.value;
    }
    Moving(3.0f);
    SetLights(true);
    // Idle and then with both pedals: whatever the frame would do, it does none of it.
    for (const bool pedals : {false, true}) {
        SCOPED_TRACE(pedals ? "both pedals" : "idle");
        if (pedals) {
            Hold(kUp);
            Hold(kDown);
        }
        try {
            UpdateGroundVehicle();
            ADD_FAILURE() << "no configuration error";
        } catch (const ConfigReadError& error) {
            EXPECT_EQ(std::string(error.what()), c.line);
        }
        EXPECT_NEAR(ForwardSpeed(), 3.0f, 1e-6f);
        EXPECT_EQ(Lights(), "on");
        EXPECT_FLOAT_EQ(ActiveVehicle.currentSpeed, 3.0f);
    }
    EXPECT_TRUE(session->CallsTo(static_cast<std::uint64_t>(Native::SET_ENTITY_VELOCITY)).empty());
    EXPECT_TRUE(session->CallsTo(static_cast<std::uint64_t>(Native::SET_ENTITY_VISIBLE)).empty());
}

const MistakeCase kMistakes[] = {
    {"NoAltHandling", "AltHandling", nullptr,
     R"(vehicleconfig.json: "Config" -> "AltHandling": expected a boolean, found null)"},
    {"AltHandlingNotBoolean", "AltHandling", "yes",
     R"(vehicleconfig.json: "Config" -> "AltHandling": expected a boolean, found string)"},
    {"NoTopSpeed", "topSpeed", nullptr,
     R"(vehicleconfig.json: vehicle "Rig": key "topSpeed": expected a number, found null)"},
    {"TopSpeedBeyondFloat", "topSpeed", 1e39,
     R"(vehicleconfig.json: vehicle "Rig": key "topSpeed": expected a number within the float range, found 1e+39)"},
    {"NoAccelMultiplier", "accelMultiplier", nullptr,
     R"(vehicleconfig.json: vehicle "Rig": key "accelMultiplier": expected a number, found null)"},
    {"AccelMultiplierText", "accelMultiplier", "fast",
     R"(vehicleconfig.json: vehicle "Rig": key "accelMultiplier": expected a number, found string)"},
};

INSTANTIATE_TEST_SUITE_P(Entry, GroundMistake, ::testing::ValuesIn(kMistakes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace unit_ground_vehicle
}  // namespace test
