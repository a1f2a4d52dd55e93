// Driving as the player drives: a vehicle of the example configuration spawned from the
// menu, the pedals and the steering held, and the stand-in's world read back frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "PluginSession.h"
#include "TextFiles.h"
#include "world/Drag.h"
#include "world/Seats.h"
#include "world/Transform.h"

namespace test {
namespace {

using standin::EntityKind;
using standin::GameEntity;
using standin::Vec3;

constexpr float kMph = 2.23694f;

constexpr char kMoveUp[] = "INPUT_MOVE_UP_ONLY";
constexpr char kMoveDown[] = "INPUT_MOVE_DOWN_ONLY";
constexpr char kHandbrake[] = "INPUT_VEH_HANDBRAKE";
constexpr char kLeft[] = "INPUT_MOVE_LEFT_ONLY";

constexpr char kWheelModel[] = "buggy02_wheel_lf";  // the Steam Roadster's
constexpr char kBrakelightModel[] = "p_stageshelllight_red01x";

// The change of a wheel's roll from one frame to the next, within (-180, 180].
float RollStep(float before, float after) {
    float step = std::fmod(after - before, 360.0f);
    if (step > 180.0f) {
        step -= 360.0f;
    } else if (step <= -180.0f) {
        step += 360.0f;
    }
    return step;
}

class DriveSession : public PluginSession {
protected:
    // Spawned from the menu with the player seated, the menu closed, the engine running.
    void Spawn(int typeRow, const std::string& name) {
        SpawnFromMenu(typeRow, name);
        PressF7();
        FramesUntil([&] { return Base() != nullptr && Base()->engineOn; }, 100, "engine on");
        // The engine switch and the engine sound each take a few frames after the start.
        Frames(60);
    }
    // Everything but the player and a horse-drawn base's team in harness (a loose horse
    // counts).
    std::size_t PluginEntities() {
        std::size_t count = 0;
        for (const auto& [handle, entity] : World().entities.all) {
            count += handle != World().entities.playerPed && entity.harnessedTo == 0 ? 1 : 0;
        }
        return count;
    }
    Vec3 Forward() { return standin::ToVec3(World().entities.WorldPose(*Base()).Forward()); }
    // Along the vehicle's forward direction: negative while it goes backwards.
    float ForwardSpeed() {
        const Vec3 f = Forward();
        const Vec3 v = Base()->velocity;
        return f.x * v.x + f.y * v.y + f.z * v.z;
    }
    float Speed() {
        const Vec3 v = Base()->velocity;
        return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    }
    // What the game's physics takes from a vehicle moving at `speed` in one frame, on the
    // ground or afloat (world/Drag.h): the plug-in's pushes are measured net of it.
    float Loss(float speed, standin::Medium medium = standin::Medium::Ground) {
        return static_cast<float>(standin::Deceleration(medium, std::fabs(speed)) *
                                  World().frameStepMs / 1000.0);
    }
    // Nothing but forward motion: no sideways drift, no climb.
    void ExpectAlongForward() { EXPECT_NEAR(Speed(), std::fabs(ForwardSpeed()), 1e-4f); }
    // The speedometer as the player reads it ("68 mph"), or "" when it is not drawn.
    std::string Speedometer() const {
        for (const DrawnText& text : Texts()) {
            if (text.body.size() > 4 && text.body.compare(text.body.size() - 4, 4, " mph") == 0) {
                return text.body;
            }
        }
        return "";
    }
    bool AllShown(const std::vector<GameEntity*>& props, bool shown) {
        for (const GameEntity* prop : props) {
            if (prop->visible != shown) {
                return false;
            }
        }
        return !props.empty();
    }
};

// Each ground type, throttle held from rest: it speeds up by a third of its multiplier each
// frame, less what the ground and the air take, until it reaches its top speed; there the
// push stops, the game slows the vehicle, and the push starts again, so the speed keeps
// within one push of the top speed.
struct TopSpeedCase {
    const char* name;
    int typeRow;
    const char* vehicle;
    float topSpeed;  // miles per hour
    float accelMultiplier;
};

void PrintTo(const TopSpeedCase& c, std::ostream* out) {
    *out << c.name;
}

class GroundTopSpeed : public DriveSession, public ::testing::WithParamInterface<TopSpeedCase> {
protected:
    void SetUp() override { Start(); }
};

TEST_P(GroundTopSpeed, ThrottleReachesTheTopSpeedAndHoldsThere) {
    const TopSpeedCase& c = GetParam();
    Spawn(c.typeRow, c.vehicle);
    ASSERT_NE(Base(), nullptr);
    ASSERT_NEAR(Speed(), 0.0f, 1e-6f);
    const float push = c.accelMultiplier / 3.0f;

    Hold(kMoveUp);
    Frames(2);  // the control is held from the next frame on
    const float early = ForwardSpeed();
    Frames(1);
    EXPECT_NEAR(ForwardSpeed() - early, push - Loss(early + push), 1e-4f);
    ExpectAlongForward();

    FramesUntil([&] { return ForwardSpeed() * kMph >= c.topSpeed; }, 2000, "the top speed");
    const float top = c.topSpeed / kMph;
    EXPECT_LT(ForwardSpeed(), top + push) << "one push past it at most";
    int pushed = 0;
    int coasted = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const float before = ForwardSpeed();
        Frames(1);
        const float after = ForwardSpeed();
        if (before * kMph < c.topSpeed) {  // as the plug-in compares
            ++pushed;
            EXPECT_NEAR(after, before + push - Loss(before + push), 1e-4f) << frame;
        } else {
            ++coasted;
            EXPECT_NEAR(after, before - Loss(before), 1e-4f) << "no push at the top speed";
        }
        EXPECT_GT(after, top - 2.0f * Loss(top)) << frame;
        EXPECT_LT(after, top + push) << frame;
    }
    EXPECT_GT(pushed, 5) << "the push starts again once the game has slowed it";
    EXPECT_GT(coasted, 5);
    ExpectAlongForward();
    EXPECT_NEAR(World().entities.WorldPosition(*Base()).z, 0.0f, 1e-4f) << "on the ground";
}

INSTANTIATE_TEST_SUITE_P(
    Example, GroundTopSpeed,
    ::testing::Values(TopSpeedCase{"Car", kCarRow, "Steam Roadster", 68.0f, 0.33f},
                      TopSpeedCase{"Bike", kBikeRow, "Chopper Velocipede", 55.0f, 0.28f},
                      TopSpeedCase{"Tank", kTankRow, "Iron Bastion", 28.0f, 0.18f}),
    [](const auto& info) { return std::string(info.param.name); });

class GroundDriving : public DriveSession {
protected:
    void SetUp() override { Start(); }
};

TEST_F(GroundDriving, BrakingSlowsGentlyThenReversesWithTheBrakeLightsOn) {
    Spawn(kCarRow, "Steam Roadster");
    const auto lights = Props(kBrakelightModel);
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_TRUE(AllShown(lights, false));

    Hold(kMoveUp);
    FramesUntil([&] { return ForwardSpeed() >= 10.0f; }, 500, "10 m/s");
    Hold(kMoveUp, false);
    Hold(kMoveDown);
    Frames(2);
    EXPECT_TRUE(AllShown(lights, true));
    // At speed the pedal brakes with two sevenths of the multiplier, on top of what the
    // ground and the air take.
    const float braking = 0.33f * 2.0f / 7.0f;
    float before = ForwardSpeed();
    Frames(1);
    EXPECT_NEAR(before - ForwardSpeed(), braking + Loss(before - braking), 1e-4f);

    FramesUntil([&] { return ForwardSpeed() < 3.0f; }, 500, "slowed below 3 m/s");
    before = ForwardSpeed();
    Frames(1);
    EXPECT_NEAR(before - ForwardSpeed(), 0.33f + Loss(before - 0.33f), 1e-4f)
        << "the full push near rest";

    FramesUntil([&] { return ForwardSpeed() < -8.0f; }, 500, "reversing at 8 m/s");
    ExpectAlongForward();
    // Backwards at speed it goes on at two sevenths again, the ground and the air now
    // holding it back.
    before = ForwardSpeed();
    Frames(1);
    EXPECT_NEAR(before - ForwardSpeed(), braking - Loss(before - braking), 1e-4f);

    // Reversing turns the wheels backwards: a right-hand wheel rolls the other way.
    GameEntity* wheel = nullptr;
    for (GameEntity* w : Props(kWheelModel)) {
        if (w->offset.x > 0.0f) {
            wheel = w;
        }
    }
    ASSERT_NE(wheel, nullptr);
    const float roll = wheel->attachRotation.x;
    Frames(1);
    EXPECT_LT(RollStep(roll, wheel->attachRotation.x), -20.0f);

    Hold(kMoveDown, false);
    Frames(2);
    EXPECT_TRUE(AllShown(lights, false)) << "off once the pedal is let go";
    Hold(kHandbrake);
    Frames(2);
    EXPECT_TRUE(AllShown(lights, true)) << "the handbrake lights them too";
    before = ForwardSpeed();
    Frames(1);
    EXPECT_NEAR(ForwardSpeed(), before + Loss(before), 1e-4f) << "but does not push";
}

// The reverse push has no limit of its own: held on, it gains until what the ground and the
// air take equals it, and the speed backwards levels off there, well past the forward top
// speed (the push, two sevenths of the multiplier a frame, equals the loss at 71.5 m/s).
TEST_F(GroundDriving, FullReverseLevelsOff) {
    Spawn(kCarRow, "Steam Roadster");
    Hold(kMoveDown);
    float gain = 1.0f;
    FramesUntil(
        [&] {
            const float before = ForwardSpeed();
            session->RunFrames(1);
            gain = before - ForwardSpeed();
            return ForwardSpeed() < -30.0f && gain < 5e-5f;
        },
        6000, "the speed backwards levelling off");
    const float push = 0.33f * 2.0f / 7.0f;
    EXPECT_NEAR(push, Loss(ForwardSpeed() - push), 1e-3f) << "the push spent on the loss";
    EXPECT_NEAR(-ForwardSpeed(), 71.4f, 0.1f);
    const float levelled = ForwardSpeed();
    Frames(120);
    EXPECT_NEAR(ForwardSpeed(), levelled, 0.02f) << "no more gain";
    ExpectAlongForward();
}

TEST_F(GroundDriving, WheelsSpinWithTheSpeedAndTheFrontOnesSteer) {
    Spawn(kCarRow, "Steam Roadster");
    const auto wheels = Props(kWheelModel);
    ASSERT_EQ(wheels.size(), 4u);
    Hold(kMoveUp);
    FramesUntil([&] { return ForwardSpeed() >= 5.0f; }, 500, "5 m/s");
    Hold(kMoveUp, false);
    Hold(kLeft);
    Frames(80);
    const float speed = ForwardSpeed();
    std::vector<float> rolls;
    for (const GameEntity* wheel : wheels) {
        rolls.push_back(wheel->attachRotation.x);
    }
    Frames(1);
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const GameEntity& wheel = *wheels[i];
        SCOPED_TRACE(i);
        const bool right = wheel.offset.x > 0.0f;
        const bool front = wheel.offset.y > 0.0f;
        // Three degrees a frame for each metre a second, each side its own way round.
        EXPECT_NEAR(RollStep(rolls[i], wheel.attachRotation.x), (right ? 3.0f : -3.0f) * speed,
                    1e-2f);
        // Held left for long: the front wheels turned nearly the full 30 degrees.
        const float heading = right ? 180.0f : 0.0f;
        EXPECT_NEAR(wheel.attachRotation.z, front ? heading + 30.0f : heading, 0.05f);
        // The example's wheels want to stand higher above the ground than their suspension
        // lets them on a car resting on it: each has risen to its upper limit.
        EXPECT_NEAR(wheel.offset.z, front ? -0.15f : -0.1f, 1e-6f);
    }
}

TEST_F(GroundDriving, HoverCarHidesTheWheelsTheFrameAfter) {
    Spawn(kCarRow, "Steam Roadster");
    const auto wheels = Props(kWheelModel);
    ASSERT_EQ(wheels.size(), 4u);
    EXPECT_TRUE(AllShown(wheels, true));
    PressF7();
    MoveTo("Vehicle Options");
    Select();
    MoveTo("Hover Car");
    Select();
    EXPECT_TRUE(AllShown(wheels, false));
    Select();
    EXPECT_TRUE(AllShown(wheels, true));
}

TEST_F(GroundDriving, ABoatOnTheWaterIsPushedForward) {
    World().water.present = true;
    World().water.height = 1.0f;
    SpawnFromMenu(kBoatRow, "Harbour Launch");
    PressF7();
    Frames(60);
    ASSERT_NE(Base(), nullptr);
    EXPECT_NEAR(World().entities.WorldPosition(*Base()).z, 1.0f, 1e-4f) << "afloat";

    Hold(kMoveUp);
    FramesUntil([&] { return ForwardSpeed() >= 2.0f; }, 100, "2 m/s");
    float before = ForwardSpeed();
    Frames(1);
    const standin::Medium water = standin::Medium::Water;
    EXPECT_NEAR(ForwardSpeed() - before, 0.18f - Loss(before + 0.18f, water), 1e-4f);
    ExpectAlongForward();
    EXPECT_NEAR(World().entities.WorldPosition(*Base()).z, 1.0f, 1e-4f) << "still afloat";

    // Back held as well: no push, and no braking either: only the water and the air slow it.
    Hold(kMoveDown);
    Frames(2);
    before = ForwardSpeed();
    Frames(5);
    float expected = before;
    for (int frame = 0; frame < 5; ++frame) {
        expected -= Loss(expected, water);
    }
    EXPECT_NEAR(ForwardSpeed(), expected, 1e-4f);
}

// The page's world: land about the spawn point, and water beyond a shore 12 m behind it,
// to the south.
class AtTheShore : public DriveSession {
protected:
    void SetUp() override {
        standin::Options options;
        options.water = standin::Water{true, 0.5f, true, standin::Shore{0.0f, -12.0f, 0.0f, -1.0f}};
        Start(options);
    }
    GameEntity& Player() { return World().entities.all.at(World().entities.playerPed); }
    Vec3 BasePosition() { return World().entities.WorldPosition(*Base()); }
};

// On the land a boat is refused with the notification and one line in the log, and nothing
// is left standing; taken to the shallows, the player gets it, afloat, and it goes on W.
TEST_F(AtTheShore, ABoatIsRefusedOnLandAndLaunchedFromTheShallows) {
    ::testing::internal::CaptureStdout();
    SpawnFromMenu(kBoatRow, "Harbour Launch");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Vehicle selected: Harbour Launch\n"
              "\"Harbour Launch\": a boat is built only with the player in water\n");
    EXPECT_EQ(PluginEntities(), 0u);
    EXPECT_EQ(World().hud.objectivesShown,
              std::vector<std::string>{"You must be in ~COLOR_BLUE~water~s~ to spawn this"});

    ASSERT_TRUE(standin::ToTheShallows(World()));
    Frames(1);
    SpawnFromMenu(kBoatRow, "Harbour Launch");
    PressF7();
    Frames(60);
    ASSERT_NE(Base(), nullptr);
    EXPECT_EQ(Player().inVehicle, Base()->handle);
    const Vec3 launched = BasePosition();
    EXPECT_LT(launched.y, -12.0f) << "past the shore";
    EXPECT_NEAR(launched.z, 0.5f, 1e-4f) << "afloat";
    Hold(kMoveUp);
    Frames(120);
    EXPECT_LT(BasePosition().y, launched.y - 10.0f) << "out to sea, the way it faces";
    EXPECT_NEAR(BasePosition().x, launched.x, 1e-3f);
    EXPECT_NEAR(BasePosition().z, 0.5f, 1e-4f) << "still afloat";
}

// A car driven past the shore, as the stand-in's README says: lifted onto the surface, it
// floats on under its throttle, and let go it comes to rest there, slowed as a hull is.
TEST_F(AtTheShore, ACarDrivenIntoTheWaterFloatsOnAndComesToRestAfloat) {
    Player().rotation.z = 180.0f;  // facing the water
    Spawn(kCarRow, "Steam Roadster");
    ASSERT_NEAR(BasePosition().z, 0.0f, 1e-4f);
    Hold(kMoveUp);
    FramesUntil([&] { return BasePosition().y < -14.0f; }, 600, "past the shore");
    EXPECT_NEAR(BasePosition().z, 0.5f, 1e-4f) << "lifted onto the surface";
    const float speed = ForwardSpeed();
    Frames(1);
    const standin::Medium water = standin::Medium::Water;
    EXPECT_GT(ForwardSpeed(), speed - Loss(speed, water)) << "its throttle still pushes";
    Hold(kMoveUp, false);
    Frames(1);
    FramesUntil([&] { return Speed() == 0.0f; }, 3000, "rest");
    EXPECT_NEAR(BasePosition().z, 0.5f, 1e-4f) << "at rest afloat";
    EXPECT_EQ(MediumAt(BasePosition(), World().ground, World().water), water);
}

// A mistake in the entry of a ground vehicle: one line naming the file, the vehicle and the
// key; the step that reads it skips its frames; the rest of the plug-in goes on and the
// vehicle can still be deleted.
struct MistakeCase {
    const char* name;
    int typeRow;
    const char* vehicle;
    const char* key;
    nlohmann::json value;  // null: the key is taken away
    const char* found;
    bool drives;  // a suspension key leaves the driving alone
};

void PrintTo(const MistakeCase& c, std::ostream* out) {
    *out << c.name;
}

class GroundEntryMistake : public DriveSession, public ::testing::WithParamInterface<MistakeCase> {
protected:
    void SetUp() override {
        const MistakeCase& c = GetParam();
        nlohmann::json vehicles = ExampleConfig()["Config"]["Vehicles"];
        nlohmann::json entry = vehicles[c.vehicle];
        if (c.value.is_null()) {
            entry.erase(c.key);
        } else {
            entry[c.key] = c.value;
        }
        nlohmann::json config;
        config["Config"]["AltHandling"] = false;
        config["Config"]["Vehicles"][c.vehicle] = entry;
        const std::string text = config.dump(2);
        Start({}, &text);
    }
};

TEST_P(GroundEntryMistake, OneLineTheStepSkippedAndRemovalStillWorks) {
    const MistakeCase& c = GetParam();
    ::testing::internal::CaptureStderr();
    Spawn(c.typeRow, c.vehicle);
    ASSERT_NE(Base(), nullptr);
    // A tank has no wheels: none found.
    const std::string wheelModel =
        ExampleConfig()["Config"]["Vehicles"][c.vehicle].value("frontWheelModel", std::string());
    const auto wheels = Props(wheelModel.c_str());
    std::vector<float> wheelZ;
    for (const GameEntity* wheel : wheels) {
        wheelZ.push_back(wheel->offset.z);
    }
    Hold(kMoveUp);
    Frames(30);
    if (c.drives) {
        EXPECT_GT(ForwardSpeed(), 1.0f) << "the driving step still runs";
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            EXPECT_EQ(wheels[i]->offset.z, wheelZ[i]) << "the wheel step is skipped";
        }
    } else {
        EXPECT_EQ(Speed(), 0.0f) << "no push";
    }
    Hold(kMoveUp, false);
    DeleteFromMenu();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, std::string("vehicleconfig.json: vehicle \"") + c.vehicle + "\": key \"" +
                       c.key + "\": expected a number" + c.found + "\n");
    EXPECT_EQ(PluginEntities(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Example, GroundEntryMistake,
    ::testing::Values(MistakeCase{"CarWithoutTopSpeed", kCarRow, "Steam Roadster", "topSpeed",
                                  nullptr, ", found null", false},
                      MistakeCase{"CarAccelText", kCarRow, "Steam Roadster", "accelMultiplier",
                                  "fast", ", found string", false},
                      MistakeCase{"CarWithoutASuspensionLimit", kCarRow, "Steam Roadster",
                                  "rearSuspensionUpperLimit", nullptr, ", found null", true},
                      MistakeCase{"BikeWithoutAccel", kBikeRow, "Chopper Velocipede",
                                  "accelMultiplier", nullptr, ", found null", false},
                      MistakeCase{"BikeGroundDistanceText", kBikeRow, "Chopper Velocipede",
                                  "frontDistanceToGrnd", "low", ", found string", true},
                      MistakeCase{"TankTopSpeedBeyondFloat", kTankRow, "Iron Bastion", "topSpeed",
                                  1e39, " within the float range, found 1e+39", false},
                      MistakeCase{"TankWithoutTopSpeed", kTankRow, "Iron Bastion", "topSpeed",
                                  nullptr, ", found null", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Far from where the player got in: the plug-in reads where the player and the car are now,
// not where the drive began. A car driven 200 m and stopped, then left.
class FarDrive : public DriveSession {
protected:
    void SetUp() override { Start(); }
    void DriveAwayAndGetOut() {
        const Vec3 start = Base()->position;
        Hold(kMoveUp);
        FramesUntil([&] { return Distance(Base()->position, start) >= 200.0; }, 3000, "200 m");
        Hold(kMoveUp, false);
        Hold(kMoveDown);
        FramesUntil([&] { return ForwardSpeed() < 1.0f; }, 1000, "braked");
        Hold(kMoveDown, false);
        ASSERT_GE(Distance(World().entities.WorldPosition(Player()), start), 195.0)
            << "the player travelled with the car";
        standin::LeaveVehicle(World().entities, Player());
        Frames(2);
        ASSERT_TRUE(Player().visible);
        left = World().entities.WorldPosition(Player());
    }
    void ToggleAttachHorse() {
        PressF7();
        MoveTo("Vehicle Options");
        Select();
        MoveTo("Attach Horse");
        Select();
        Back();
        PressF7();
    }
    static double Distance(const Vec3& a, const Vec3& b) {
        return glm::distance(standin::ToGlm(a), standin::ToGlm(b));
    }
    GameEntity& Player() { return World().entities.all.at(World().entities.playerPed); }

    Vec3 left;  // where the player stood after getting out
};

TEST_F(FarDrive, TheWarpKeySeatsThePlayerAgainWhereTheCarWasLeft) {
    Spawn(kCarRow, "Steam Roadster");
    DriveAwayAndGetOut();
    EXPECT_EQ(Player().inVehicle, 0);
    // The player walks round to 3 m from the car and presses the key.
    const Vec3 car = World().entities.WorldPosition(*Base());
    Player().position = Vec3{car.x + 3.0f, car.y, car.z};
    session->TapControl(kWarpControl);
    Frames(5);
    EXPECT_EQ(Player().inVehicle, Base()->handle);
    EXPECT_FALSE(Player().visible);
    std::size_t peds = 0;
    for (const auto& [handle, entity] : World().entities.all) {
        peds += entity.kind == EntityKind::Ped && handle != World().entities.playerPed &&
                        entity.harnessedTo == 0
                    ? 1
                    : 0;
    }
    EXPECT_EQ(peds, 1u) << "the driver figure is back";
}

TEST_F(FarDrive, TheHorseIsSetDownBesideThePlayerWhereTheyGetOut) {
    ToggleAttachHorse();
    const std::int32_t horse =
        World()
            .entities.Create(EntityKind::Ped, standin::HashOfName("a_c_horse_morgan"), {})
            .handle;
    Player().lastMount = horse;
    Spawn(kCarRow, "Steam Roadster");
    ASSERT_EQ(World().entities.all.at(horse).attachedTo, Base()->handle);
    DriveAwayAndGetOut();
    const GameEntity& mount = World().entities.all.at(horse);
    EXPECT_EQ(mount.attachedTo, 0);
    EXPECT_TRUE(mount.visible);
    EXPECT_NEAR(mount.position.x, left.x, 1e-3f);
    EXPECT_NEAR(mount.position.y, left.y - 5.0f, 1e-3f);
}

// Let go: the game's physics (world/Drag.h) slows whatever the plug-in stops pushing, on the
// ground, afloat and in the air, and brings it to rest where the player can get back in.
class LetGo : public DriveSession {
protected:
    void SetUp() override { Start(); }
    GameEntity& Player() { return World().entities.all.at(World().entities.playerPed); }
    static double Distance(const Vec3& a, const Vec3& b) {
        return glm::distance(standin::ToGlm(a), standin::ToGlm(b));
    }
    // Frames until the vehicle stands still, at most `limit`; how many it took. Let go, it
    // never gains speed on the way.
    int FramesToRest(int limit) {
        int frames = 0;
        float last = Speed();
        bool gained = false;
        FramesUntil(
            [&] {
                ++frames;
                gained = Speed() >= last;
                last = Speed();
                return gained || Speed() == 0.0f;
            },
            limit, "the vehicle at rest");
        EXPECT_FALSE(gained) << "no slower in frame " << frames << " of the slowing";
        return frames;
    }
    void ExpectSeatedAgain() {
        EXPECT_EQ(Player().inVehicle, Base()->handle);
        EXPECT_EQ(Player().vehicleSeat, -1);
        EXPECT_FALSE(Player().visible) << "hidden behind the driver figure";
        std::size_t figures = 0;
        for (const auto& [handle, entity] : World().entities.all) {
            figures += entity.exists && entity.kind == EntityKind::Ped &&
                               handle != World().entities.playerPed && entity.harnessedTo == 0
                           ? 1
                           : 0;
        }
        EXPECT_EQ(figures, 1u) << "the driver figure is back";
    }
};

// The player drives the example car to its top speed, lets go of the throttle and waits: the
// car slows (the speedometer falls, the push does not come back) and comes to rest a few
// hundred metres on, where it stays. Out of it, the warp key seats the player again.
TEST_F(LetGo, ACarLetGoAtItsTopSpeedComesToRestAndTheWarpKeySeatsThePlayerAgain) {
    Spawn(kCarRow, "Steam Roadster");
    Hold(kMoveUp);
    FramesUntil([&] { return ForwardSpeed() * kMph >= 68.0f; }, 2000, "the top speed");
    Frames(60);
    EXPECT_EQ(Speedometer(), "68 mph");
    Hold(kMoveUp, false);
    Frames(1);  // the control is let go from the next frame on
    const Vec3 letGo = Base()->position;

    // After 6 s, as the player found it: well down from the top speed, still rolling.
    Frames(375);
    EXPECT_LT(Speed(), 25.0f);
    EXPECT_GT(Speed(), 15.0f);
    // The speedometer shows the speed the frame began with.
    const float shown = Speed();
    Frames(1);
    EXPECT_EQ(Speedometer(), std::to_string(std::lround(shown * kMph)) + " mph");
    const int frames = 376 + FramesToRest(3000);
    EXPECT_NEAR(frames * 0.016, 29.5, 0.3) << "seconds to rest";
    EXPECT_NEAR(Distance(Base()->position, letGo), 389.0, 4.0) << "metres to rest";
    Frames(1);
    EXPECT_EQ(Speedometer(), "0 mph");
    ExpectAlongForward();

    // At rest it stays, with the player in it and after they get out.
    const Vec3 rest = Base()->position;
    Frames(60);
    EXPECT_TRUE(Near(Base()->position, rest));
    standin::LeaveVehicle(World().entities, Player());
    Frames(60);
    ASSERT_EQ(Player().inVehicle, 0);
    EXPECT_TRUE(Player().visible);
    EXPECT_TRUE(Near(Base()->position, rest)) << "the empty car stays where it stopped";
    EXPECT_LT(Distance(World().entities.WorldPosition(Player()), rest), 5.0);

    session->TapControl(kWarpControl);
    Frames(5);
    ExpectSeatedAgain();
    EXPECT_TRUE(Near(Base()->position, rest));
}

// Out of a car still rolling at speed, as the player did 6 s after letting go: the
// empty car rolls on beyond the warp key's 5 m and stops by itself; where it stops, the key
// seats the player again.
TEST_F(LetGo, AnEmptyCarStopsByItselfAndTheWarpKeyWorksWhereItStopped) {
    Spawn(kCarRow, "Steam Roadster");
    Hold(kMoveUp);
    FramesUntil([&] { return ForwardSpeed() * kMph >= 68.0f; }, 2000, "the top speed");
    Hold(kMoveUp, false);
    Frames(376);
    ASSERT_GT(Speed(), 15.0f);
    standin::LeaveVehicle(World().entities, Player());
    const Vec3 out = World().entities.WorldPosition(Player());
    Frames(30);
    EXPECT_GT(Distance(Base()->position, out), 8.0) << "rolling on without the player";
    session->TapControl(kWarpControl);
    Frames(5);
    EXPECT_EQ(Player().inVehicle, 0) << "too far for the warp key";
    EXPECT_TRUE(Player().visible);

    FramesToRest(2000);
    const Vec3 rest = Base()->position;
    EXPECT_LT(Distance(rest, out), 300.0);
    Frames(60);
    EXPECT_TRUE(Near(Base()->position, rest)) << "and stays there";
    // The player walks up to 3 m from it and presses the key.
    Player().position = Vec3{rest.x + 3.0f, rest.y, rest.z};
    session->TapControl(kWarpControl);
    Frames(5);
    ExpectSeatedAgain();
}

// The plane, thrust held, gathers speed ever more slowly towards where the loss equals the
// push (on the ground, where its hop ends, 69.6 m/s), and let go it slows and rests; the
// boat, pushed on the water, levels off short of its 100 mph limit, and let go it stops
// within half the distance and two thirds of the time a car takes from the same speed.
TEST_F(LetGo, APlaneAndABoatLetGoComeToRest) {
    SpawnFromMenu(kPlaneRow, "Dawn Biplane");
    PressF7();
    Frames(60);
    Hold("INPUT_SPRINT");
    Frames(1500);
    const float thrust = 0.09f;
    float before = Speed();
    Frames(1);
    EXPECT_GT(Speed(), 60.0f);
    EXPECT_LT(Speed() - before, thrust / 4.0f) << "gaining ever more slowly";
    // Down on the ground again after its hop, the loss equals the push at 69.6 m/s.
    EXPECT_NEAR(Base()->position.z, 0.0f, 1e-4f);
    const float top = static_cast<float>(std::sqrt(
        (thrust / 0.016 - standin::kRollingResistance * standin::kGravity) / standin::kAirDrag));
    EXPECT_NEAR(top, 69.6f, 0.05f);
    EXPECT_LT(Speed(), top);
    Hold("INPUT_SPRINT", false);
    Frames(1);
    const Vec3 letGo = Base()->position;
    const int planeFrames = FramesToRest(4000);
    EXPECT_GT(planeFrames * 0.016, 35.0);
    EXPECT_LT(planeFrames * 0.016, 42.4) << "less than from its levelled 69.6 m/s";
    EXPECT_LT(Distance(Base()->position, letGo), 983.0) << "likewise";
    EXPECT_GT(Distance(Base()->position, letGo), 800.0);
    DeleteFromMenu();

    World().water.present = true;
    World().water.height = 1.0f;
    World().entities.all.at(World().entities.playerPed).position = Vec3{0.0f, 0.0f, 0.0f};
    SpawnFromMenu(kBoatRow, "Harbour Launch");
    PressF7();
    Frames(60);
    Hold(kMoveUp);
    FramesUntil(
        [&] {
            before = ForwardSpeed();
            session->RunFrames(1);
            return ForwardSpeed() - before < 1e-4f;
        },
        3000, "the boat's speed levelling off");
    EXPECT_NEAR(ForwardSpeed(), 41.2f, 0.1f) << "92 mph, short of the boat's 100";
    Hold(kMoveUp, false);
    Frames(1);
    FramesUntil([&] { return ForwardSpeed() < 20.0f; }, 500, "20 m/s");
    const Vec3 at20 = Base()->position;
    const int boatFrames = FramesToRest(2000);
    // From 20 m/s a car on the ground takes 206 m and 22.1 s.
    EXPECT_NEAR(boatFrames * 0.016, 13.1, 0.2);
    EXPECT_NEAR(Distance(Base()->position, at20), 103.0, 2.0);
    EXPECT_NEAR(World().entities.WorldPosition(*Base()).z, 1.0f, 1e-4f) << "afloat";
    const Vec3 rest = Base()->position;
    Frames(60);
    EXPECT_TRUE(Near(Base()->position, rest));
}

}  // namespace
}  // namespace test
