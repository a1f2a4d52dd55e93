// The stand-in world's transforms and motion: the rotation convention pinned by hand-worked
// cases, attachments through chains, and deterministic motion driven through the natives as
// the plug-in calls them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "StandinSession.h"
#include "platform/Native.h"
#include "world/Drag.h"
#include "world/Events.h"
#include "world/Seats.h"
#include "world/Transform.h"
#include "world/World.h"

namespace standin_world {

using standin::EntityKind;
using standin::Vec3;

// A script deletes only its own mission entities: what the world made for the test (the game's
// own) is taken over first, as the plug-in takes over what it deletes.
void TakeOverAndDelete(Entity& entity) {
    CallNative<Native::SET_ENTITY_AS_MISSION_ENTITY>(entity, 1, 1);
    CallNative<Native::DELETE_ENTITY>(&entity);
}

constexpr float kClose = 1e-4f;

#define EXPECT_VEC3_NEAR(actual, ex, ey, ez, tolerance) \
    do {                                                \
        const auto v_ = (actual);                       \
        EXPECT_NEAR(v_.x, (ex), (tolerance));           \
        EXPECT_NEAR(v_.y, (ey), (tolerance));           \
        EXPECT_NEAR(v_.z, (ez), (tolerance));           \
    } while (false)

// A vehicle let go at v0 m/s, slowing by c + k·v² m/s² (world/Drag.h), as the continuous
// physics has it: with tan θ0 = v0·√(k/c) and ω = √(ck), v = √(c/k)·tan(θ0 − ωt) until it
// rests at t = θ0/ω, having covered x = ln(cos(θ0 − ωt) / cos θ0) / k by then.
struct Coast {
    double c;  // m/s²
    double k;  // per metre

    static Coast OnTheGround() {
        return {standin::kRollingResistance * standin::kGravity, standin::kAirDrag};
    }
    static Coast Afloat() {
        return {standin::kWaterResistance * standin::kGravity,
                standin::kAirDrag + standin::kWaterDrag};
    }
    double TimeToRest(double v0) const {
        return std::atan(v0 * std::sqrt(k / c)) / std::sqrt(c * k);
    }
    double Distance(double v0, double seconds) const {
        const double theta0 = std::atan(v0 * std::sqrt(k / c));
        const double t = std::min(seconds, TimeToRest(v0));
        return std::log(std::cos(theta0 - std::sqrt(c * k) * t) / std::cos(theta0)) / k;
    }
};

Vec3 Turned(const Vec3& degrees, const Vec3& v, int order = standin::kRotationOrder) {
    return standin::ToVec3(standin::RotationMatrix(degrees, order) * standin::ToGlm(v));
}

// --- The convention, as pure maths -------------------------------------------------------

TEST(RotationConvention, YawTurnsForwardToTheLeft) {
    EXPECT_VEC3_NEAR(Turned({0, 0, 90}, {0, 1, 0}), -1.0f, 0.0f, 0.0f, kClose);
    EXPECT_VEC3_NEAR(Turned({0, 0, 90}, {1, 0, 0}), 0.0f, 1.0f, 0.0f, kClose);
}

TEST(RotationConvention, PitchRaisesTheNoseAndRollBanksRight) {
    EXPECT_VEC3_NEAR(Turned({90, 0, 0}, {0, 1, 0}), 0.0f, 0.0f, 1.0f, kClose);
    EXPECT_VEC3_NEAR(Turned({0, 90, 0}, {1, 0, 0}), 0.0f, 0.0f, -1.0f, kClose);
}

// Order 2 is R = Rz(yaw) · Rx(pitch) · Ry(roll): roll first, yaw last.
TEST(RotationConvention, OrderTwoAppliesRollThenPitchThenYaw) {
    // Pitched 30 up, then turned left a quarter: forward is (-cos 30, 0, sin 30). Yaw first
    // would give (-1, 0, 0).
    EXPECT_VEC3_NEAR(Turned({30, 0, 90}, {0, 1, 0}), -0.8660254f, 0.0f, 0.5f, kClose);
    // Banked right a quarter, then turned left a quarter: the right side points down. Roll
    // last would give (0, 1, 0).
    EXPECT_VEC3_NEAR(Turned({0, 90, 90}, {1, 0, 0}), 0.0f, 0.0f, -1.0f, kClose);
}

TEST(RotationConvention, AnglesComeBackFromTheirMatrixInEveryOrder) {
    // The middle turn within [-90, 90], the outer ones anywhere in (-180, 180].
    const Vec3 angles[6] = {{20, -35, 150}, {120, -35, 60}, {20, -135, 60},
                            {120, 35, -60}, {-20, 135, 60}, {-160, 35, 60}};
    for (int order = 0; order < 6; ++order) {
        SCOPED_TRACE(order);
        const Vec3& a = angles[order];
        const Vec3 back = standin::RotationDegrees(standin::RotationMatrix(a, order), order);
        EXPECT_VEC3_NEAR(back, a.x, a.y, a.z, 1e-3f);
    }
    // Straight up (gimbal lock): the roll goes into the yaw, the pose stays the same.
    const glm::dmat3 up = standin::RotationMatrix({90.0f, 30.0f, 0.0f});
    const Vec3 locked = standin::RotationDegrees(up);
    EXPECT_NEAR(locked.x, 90.0f, 1e-3f);
    EXPECT_NEAR(locked.y, 0.0f, 1e-3f);
    const glm::dmat3 again = standin::RotationMatrix(locked);
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            EXPECT_NEAR(again[c][r], up[c][r], 1e-6);
        }
    }
}

// --- Entities driven through the natives ------------------------------------------------

class World : public test::StandinSession {
protected:
    static int StartLineTest(const Vector3& from, const Vector3& to, Entity ignored) {
        return CallNative<Native::START_EXPENSIVE_SYNCHRONOUS_SHAPE_TEST_LOS_PROBE>(
            from.x, from.y, from.z, to.x, to.y, to.z, -1, ignored, 1);
    }
    standin::World& world() { return session->world(); }
    Entity Make(EntityKind kind, Vec3 at, Vec3 rotation = {}) {
        standin::GameEntity& entity = world().entities.Create(kind, 0, at);
        entity.rotation = rotation;
        return entity.handle;
    }
    standin::GameEntity& Get(Entity handle) { return *world().entities.Find(handle); }
    static void Attach(Entity child, Entity parent, Vec3 offset, Vec3 rotation) {
        CallNative<Native::ATTACH_ENTITY_TO_ENTITY>(child, parent, 0, offset.x, offset.y, offset.z,
                                                    rotation.x, rotation.y, rotation.z, 0, 1, 1, 0,
                                                    0, 1, 0, 0);
    }
    static Vector3 Coords(Entity entity) {
        return CallNative<Native::GET_ENTITY_COORDS>(entity, 0, 0);
    }
    static Vector3 Rotation(Entity entity) {
        return CallNative<Native::GET_ENTITY_ROTATION>(entity, 2);
    }
    static void Push(Entity entity, int type, Vec3 v, bool relativeDirection, bool relativeForce) {
        CallNative<Native::APPLY_FORCE_TO_ENTITY_CENTER_OF_MASS>(
            entity, type, v.x, v.y, v.z, 1, relativeDirection, relativeForce, 1);
    }
};

TEST_F(World, TheForwardVectorAndHeadingFollowTheYaw) {
    const Entity cart = Make(EntityKind::Vehicle, {0, 0, 0});
    CallNative<Native::SET_ENTITY_ROTATION>(cart, 0.0f, 0.0f, 90.0f, 2, 1);
    EXPECT_VEC3_NEAR(CallNative<Native::GET_ENTITY_FORWARD_VECTOR>(cart), -1.0f, 0.0f, 0.0f,
                     kClose);
    EXPECT_NEAR(CallNative<Native::GET_ENTITY_HEADING>(cart), 90.0f, kClose);
    CallNative<Native::SET_ENTITY_ROTATION>(cart, 0.0f, 0.0f, -90.0f, 2, 1);
    EXPECT_NEAR(CallNative<Native::GET_ENTITY_HEADING>(cart), 270.0f, kClose);
    EXPECT_VEC3_NEAR(Rotation(cart), 0.0f, 0.0f, -90.0f, kClose);
}

TEST_F(World, RotationsInAnotherOrderAreKeptAsTheSamePose) {
    const Entity cart = Make(EntityKind::Vehicle, {0, 0, 0});
    const Vec3 zyx{10.0f, 20.0f, 30.0f};
    CallNative<Native::SET_ENTITY_ROTATION>(cart, zyx.x, zyx.y, zyx.z, 5, 1);
    EXPECT_VEC3_NEAR(CallNative<Native::GET_ENTITY_ROTATION>(cart, 5), zyx.x, zyx.y, zyx.z, 1e-3f);
    const Vec3 forward = Turned(zyx, {0, 1, 0}, 5);
    EXPECT_VEC3_NEAR(CallNative<Native::GET_ENTITY_FORWARD_VECTOR>(cart), forward.x, forward.y,
                     forward.z, kClose);
}

// A car banked 30 degrees to the right: a lamp 2 m above its roof leans out to the right, at
// (2 sin 30, 0, 2 cos 30) from the car; one on its right side dips (cos 30, 0, -sin 30).
TEST_F(World, AnAttachmentOnABankedParentLeansWithIt) {
    const Entity car = Make(EntityKind::Vehicle, {100, 50, 10}, {0, 30, 0});
    const Entity roof = Make(EntityKind::Object, {0, 0, 0});
    const Entity side = Make(EntityKind::Object, {0, 0, 0});
    Attach(roof, car, {0, 0, 2}, {0, 0, 0});
    Attach(side, car, {1, 0, 0}, {0, 0, 0});
    EXPECT_VEC3_NEAR(Coords(roof), 101.0f, 50.0f, 11.7320508f, kClose);
    EXPECT_VEC3_NEAR(Coords(side), 100.8660254f, 50.0f, 9.5f, kClose);
    EXPECT_VEC3_NEAR(Rotation(roof), 0.0f, 30.0f, 0.0f, kClose);
}

// A vehicle at (10, 20, 0) turned left a quarter (yaw 90) carries a body 2 m ahead and 1 m
// up, itself turned a further quarter; on the body a wheel 1 m to its right and 0.5 m down,
// rolled a quarter. By hand:
//   body:  (10, 20, 0) + Rz(90)·(0, 2, 1) = (8, 20, 1), turned Rz(180);
//   wheel: (8, 20, 1) + Rz(180)·(1, 0, -0.5) = (7, 20, 0.5), turned Rz(180)·Ry(90), which
//          reads back as pitch 0, roll 90, yaw 180.
TEST_F(World, APropOnAPropOnARotatedVehicleSitsWhereTheHandWorkingSays) {
    const Entity vehicle = Make(EntityKind::Vehicle, {10, 20, 0}, {0, 0, 90});
    const Entity body = Make(EntityKind::Object, {0, 0, 0});
    const Entity wheel = Make(EntityKind::Object, {0, 0, 0});
    Attach(body, vehicle, {0, 2, 1}, {0, 0, 90});
    Attach(wheel, body, {1, 0, -0.5f}, {0, 90, 0});
    EXPECT_VEC3_NEAR(Coords(body), 8.0f, 20.0f, 1.0f, kClose);
    EXPECT_VEC3_NEAR(Coords(wheel), 7.0f, 20.0f, 0.5f, kClose);
    const Vector3 turned = Rotation(wheel);
    EXPECT_NEAR(turned.x, 0.0f, kClose);
    EXPECT_NEAR(turned.y, 90.0f, kClose);
    EXPECT_NEAR(std::abs(turned.z), 180.0f, kClose);
    // The wheel's axle (its right, x) stands straight down; its forward points backwards.
    EXPECT_VEC3_NEAR(standin::ToVec3(world().entities.WorldPose(Get(wheel)).Right()), 0.0f, 0.0f,
                     -1.0f, kClose);
    EXPECT_VEC3_NEAR(CallNative<Native::GET_ENTITY_FORWARD_VECTOR>(wheel), 0.0f, -1.0f, 0.0f,
                     kClose);

    // The chain moves with its base, and only the base is stepped.
    CallNative<Native::SET_VEHICLE_FORWARD_SPEED>(vehicle, 5.0f);
    ASSERT_TRUE(session->RunFrames(10));
    const Vector3 moved = Coords(vehicle);
    EXPECT_LT(moved.x, 10.0f - 0.7f) << "it went west";
    EXPECT_VEC3_NEAR(Coords(wheel), moved.x - 3.0f, 20.0f, 0.5f, kClose);
    EXPECT_EQ(Get(wheel).position.x, 0.0f);  // its own position is not integrated
    EXPECT_EQ(CallNative<Native::GET_ENTITY_SPEED>(wheel),
              CallNative<Native::GET_ENTITY_SPEED>(vehicle));
}

TEST_F(World, AttachmentCyclesAreBounded) {
    const Entity a = Make(EntityKind::Object, {1, 2, 3});
    const Entity b = Make(EntityKind::Object, {4, 5, 6});
    Attach(a, b, {1, 0, 0}, {0, 0, 0});
    Attach(b, a, {1, 0, 0}, {0, 0, 0});
    EXPECT_EQ(world().entities.Root(Get(a)), nullptr);
    const Vector3 at = Coords(a);  // answers, whatever it is
    EXPECT_TRUE(std::isfinite(at.x));
    ASSERT_TRUE(session->RunFrames(2));
    EXPECT_EQ(Get(a).position.z, 3.0f);
}

// --- Motion ----------------------------------------------------------------------------

// A car-sized vehicle facing west let go at 10 m/s on level ground: in 0.96 s it covers what
// the ground's and the air's slowing leave of 9.6 m, the same whether the 0.96 s come as 60
// frames of 16 ms or 30 of 32 ms: the frame step is what counts, not the number of frames.
TEST_F(World, AVehicleGivenAForwardSpeedMovesTheDistanceItsSlowingLeaves) {
    const double expected = Coast::OnTheGround().Distance(10.0, 0.96);
    ASSERT_GT(expected, 9.0);
    ASSERT_LT(expected, 9.4);
    const Entity car = Make(EntityKind::Vehicle, {0, 0, 0}, {0, 0, 90});
    session->SetFrameStep(16);
    CallNative<Native::SET_VEHICLE_FORWARD_SPEED>(car, 10.0f);
    EXPECT_NEAR(CallNative<Native::GET_ENTITY_SPEED>(car), 10.0f, kClose);
    ASSERT_TRUE(session->RunFrames(60));
    EXPECT_VEC3_NEAR(Coords(car), -expected, 0.0f, 0.0f, 0.01f);
    const Entity other = Make(EntityKind::Vehicle, {0, 0, 0}, {0, 0, 90});
    CallNative<Native::SET_VEHICLE_FORWARD_SPEED>(other, 10.0f);
    session->SetFrameStep(32);
    ASSERT_TRUE(session->RunFrames(30));
    EXPECT_VEC3_NEAR(Coords(other), -expected, 0.0f, 0.0f, 0.02f);
}

// A vehicle let go on level ground or afloat slows until it rests, and stays at rest facing
// its way: the stopping distance and time are the continuous solution's within what the
// 16 ms steps give away; afloat it stops sooner than on the ground.
TEST_F(World, AVehicleLetGoComesToRestOnTheGroundAndAfloat) {
    struct Case {
        const char* what;
        bool afloat;
        float speed;
        double distance;  // metres, as world/Drag.h states them
        double seconds;
    };
    const Case cases[] = {
        {"a car at its 68 mph", false, 30.4f, 389.0, 29.5},
        {"a car at 20 m/s", false, 20.0f, 206.0, 22.1},
        {"a boat at 20 m/s", true, 20.0f, 103.0, 13.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world().water.present = c.afloat;
        world().water.height = 2.0f;
        const Vec3 start{0.0f, 0.0f, c.afloat ? 2.0f : 0.0f};
        const Entity vehicle = Make(EntityKind::Vehicle, start, {0, 0, 180});  // facing south
        const Coast coast = c.afloat ? Coast::Afloat() : Coast::OnTheGround();
        EXPECT_NEAR(coast.Distance(c.speed, 1e3), c.distance, 0.5);
        EXPECT_NEAR(coast.TimeToRest(c.speed), c.seconds, 0.05);

        CallNative<Native::SET_VEHICLE_FORWARD_SPEED>(vehicle, c.speed);
        int frames = 0;
        while (CallNative<Native::GET_ENTITY_SPEED>(vehicle) > 0.0f && frames < 5000) {
            ASSERT_TRUE(session->RunFrames(1));
            ++frames;
        }
        EXPECT_NEAR(frames * 0.016, coast.TimeToRest(c.speed), 0.05);
        const Vector3 rest = Coords(vehicle);
        EXPECT_NEAR(start.y - rest.y, coast.Distance(c.speed, 1e3), 0.005 * c.distance);
        ASSERT_TRUE(session->RunFrames(60));
        // No creeping on, and none back.
        EXPECT_VEC3_NEAR(Coords(vehicle), rest.x, rest.y, start.z, 0.0f);
        EXPECT_NEAR(Rotation(vehicle).z, 180.0f, kClose);
        Get(vehicle).exists = false;
    }
}

// In the air the drag grows with the square of the speed: twice as fast loses four times as
// much, a push of p m/s a frame levels off at √(p / dt / kAirDrag), and a fall at √(g / kAirDrag).
TEST_F(World, InTheAirDragGrowsWithTheSquareOfTheSpeed) {
    const Entity slow = Make(EntityKind::Vehicle, {0, 0, 5000});
    const Entity fast = Make(EntityKind::Vehicle, {100, 0, 5000});
    CallNative<Native::SET_VEHICLE_FORWARD_SPEED>(slow, 20.0f);
    CallNative<Native::SET_VEHICLE_FORWARD_SPEED>(fast, 40.0f);
    ASSERT_TRUE(session->RunFrames(1));
    const float slowLoss = 20.0f - Get(slow).velocity.y;
    EXPECT_NEAR(slowLoss, standin::kAirDrag * 20.0 * 20.0 * 0.016, 1e-5);
    EXPECT_NEAR((40.0f - Get(fast).velocity.y) / slowLoss, 4.0f, 1e-3f);
    Get(fast).exists = false;

    // The plane's thrust: 0.09 m/s a frame on top of the speed, as its forward speed.
    const double top = std::sqrt(0.09 / 0.016 / standin::kAirDrag);
    EXPECT_NEAR(top, 75.0, 0.05);
    for (int frame = 0; frame < 4000; ++frame) {
        CallNative<Native::SET_VEHICLE_FORWARD_SPEED>(
            slow, CallNative<Native::GET_ENTITY_SPEED>(slow) + 0.09f);
        ASSERT_TRUE(session->RunFrames(1));
    }
    const float levelled = CallNative<Native::GET_ENTITY_SPEED>(slow);
    EXPECT_NEAR(levelled, top, 0.3);
    EXPECT_LT(levelled, top + 0.1);

    // Let fall from high up, with nothing holding it.
    const Entity falling = Make(EntityKind::Vehicle, {0, 0, 10000});
    ASSERT_TRUE(session->RunFrames(3000));
    EXPECT_NEAR(Get(falling).velocity.z, -std::sqrt(standin::kGravity / standin::kAirDrag), 0.1);
    EXPECT_NEAR(Get(falling).velocity.z, -99.0f, 0.1f);
}

TEST_F(World, TheForwardSpeedIsForVehiclesOnly) {
    const Entity crate = Make(EntityKind::Object, {0, 0, 0});
    CallNative<Native::SET_VEHICLE_FORWARD_SPEED>(crate, 10.0f);
    EXPECT_EQ(CallNative<Native::GET_ENTITY_SPEED>(crate), 0.0f);
}

// Semi-implicit Euler: after n frames of dt, z = z0 - g·dt²·n(n+1)/2.
TEST_F(World, AnEntityReleasedAboveTheGroundFallsAndRestsOnIt) {
    world().ground.height = 5.0f;
    const Entity crate = Make(EntityKind::Object, {3, 4, 15});
    ASSERT_TRUE(session->RunFrames(30));
    const double dt = 0.016;
    EXPECT_NEAR(Coords(crate).z, 15.0 - standin::kGravity * dt * dt * 30 * 31 / 2, 1e-3);
    EXPECT_NEAR(CallNative<Native::GET_ENTITY_VELOCITY>(crate, 0).z, -standin::kGravity * dt * 30,
                1e-3);
    ASSERT_TRUE(session->RunFrames(200));
    EXPECT_VEC3_NEAR(Coords(crate), 3.0f, 4.0f, 5.0f, 0.0f);
    EXPECT_EQ(Get(crate).velocity.z, 0.0f);
    EXPECT_EQ(CallNative<Native::GET_ENTITY_HEIGHT_ABOVE_GROUND>(crate), 0.0f);
}

TEST_F(World, PedsStandingOnTheGroundStayPut) {
    const Entity player = world().entities.playerPed;
    ASSERT_TRUE(session->RunFrames(100));
    EXPECT_VEC3_NEAR(Coords(player), 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(CallNative<Native::GET_ENTITY_SPEED>(player), 0.0f);
}

// The plug-in's push: force type 1 (an impulse), (0, 0, f), direction and force relative.
// On an entity banked a quarter to the right its up is east, so the push goes east.
TEST_F(World, AForceWithARelativeDirectionPushesAlongTheEntitysOwnAxes) {
    const Entity banked = Make(EntityKind::Vehicle, {0, 0, 50}, {0, 90, 0});
    Push(banked, 1, {0, 0, 2.5f}, true, true);
    EXPECT_VEC3_NEAR(CallNative<Native::GET_ENTITY_VELOCITY>(banked, 0), 2.5f, 0.0f, 0.0f, kClose);

    // Turned left a quarter: its forward is west. In world axes the same push goes north.
    const Entity turned = Make(EntityKind::Vehicle, {0, 0, 0}, {0, 0, 90});
    Push(turned, 1, {0, 3, 0}, true, true);
    EXPECT_VEC3_NEAR(CallNative<Native::GET_ENTITY_VELOCITY>(turned, 0), -3.0f, 0.0f, 0.0f, kClose);
    Push(turned, 1, {0, 3, 0}, false, true);
    EXPECT_VEC3_NEAR(CallNative<Native::GET_ENTITY_VELOCITY>(turned, 0), -3.0f, 3.0f, 0.0f, kClose);
}

TEST_F(World, AForceNotPerKilogramIsDividedByTheMassAndAContinuousOneActsForAFrame) {
    const Entity car = Make(EntityKind::Vehicle, {0, 0, 0}, {0, 0, 90});
    const double mass = standin::MassOf(EntityKind::Vehicle);
    Push(car, 1, {0, static_cast<float>(2.0 * mass), 0}, true, false);
    EXPECT_VEC3_NEAR(CallNative<Native::GET_ENTITY_VELOCITY>(car, 0), -2.0f, 0.0f, 0.0f, kClose);

    // A continuous force of 100 m/s² forward for one 16 ms frame adds 1.6 m/s, once: the next
    // frame only the ground's and the air's slowing change it.
    const Entity cart = Make(EntityKind::Vehicle, {0, 0, 0}, {0, 0, 90});
    Push(cart, 0, {0, 100, 0}, true, true);
    EXPECT_EQ(CallNative<Native::GET_ENTITY_SPEED>(cart), 0.0f);
    ASSERT_TRUE(session->RunFrames(1));
    EXPECT_VEC3_NEAR(CallNative<Native::GET_ENTITY_VELOCITY>(cart, 0), -1.6f, 0.0f, 0.0f, kClose);
    ASSERT_TRUE(session->RunFrames(1));
    EXPECT_NEAR(CallNative<Native::GET_ENTITY_SPEED>(cart),
                1.6 - standin::Deceleration(standin::Medium::Ground, 1.6) * 0.016, kClose);
    EXPECT_EQ(Get(cart).forces.size(), 1u);
}

TEST_F(World, HeightAboveGroundAndWater) {
    world().ground.height = 1.0f;
    const Entity crate = Make(EntityKind::Object, {0, 0, 6});
    const Entity player = world().entities.playerPed;
    EXPECT_EQ(CallNative<Native::GET_ENTITY_HEIGHT_ABOVE_GROUND>(crate), 5.0f);
    EXPECT_FALSE(CallNative<Native::IS_ENTITY_IN_WATER>(player));  // no water

    world().water.present = true;
    world().water.height = 3.0f;
    EXPECT_FALSE(CallNative<Native::IS_ENTITY_IN_WATER>(crate));  // above the surface
    // The ped, below the surface, is held up by it and swims there.
    ASSERT_TRUE(session->RunFrames(1));
    EXPECT_EQ(Coords(player).z, 3.0f);
    EXPECT_TRUE(CallNative<Native::IS_ENTITY_IN_WATER>(player));
    EXPECT_EQ(CallNative<Native::GET_ENTITY_HEIGHT_ABOVE_GROUND>(player), 2.0f);
    // The crate falls onto the water and floats.
    ASSERT_TRUE(session->RunFrames(120));
    EXPECT_EQ(Coords(crate).z, 3.0f);
    EXPECT_TRUE(CallNative<Native::IS_ENTITY_IN_WATER>(crate));

    // Water below the ground is no water.
    world().ground.height = 4.0f;
    ASSERT_TRUE(session->RunFrames(1));
    EXPECT_EQ(Coords(crate).z, 4.0f);
    EXPECT_FALSE(CallNative<Native::IS_ENTITY_IN_WATER>(crate));
}

// A shore: the water lies beyond the line (y >= 30 here) and nowhere else. Whatever asks for
// the floor, the medium, a line's hit or whether something is in water asks where it is.
TEST_F(World, TheWaterLiesOnlyBeyondItsShore) {
    world().water = standin::Water{true, 1.0f, true, standin::Shore{0.0f, 30.0f, 0.0f, 1.0f}};
    const Entity player = world().entities.playerPed;
    const Entity dry = Make(EntityKind::Object, {0, 29.5f, 5});
    const Entity wet = Make(EntityKind::Object, {0, 30.0f, 5});  // the line itself is water
    ASSERT_TRUE(session->RunFrames(120));
    EXPECT_EQ(Coords(player).z, 0.0f) << "the player stands on dry ground";
    EXPECT_FALSE(CallNative<Native::IS_ENTITY_IN_WATER>(player));
    EXPECT_EQ(Coords(dry).z, 0.0f);
    EXPECT_FALSE(CallNative<Native::IS_ENTITY_IN_WATER>(dry));
    EXPECT_EQ(Coords(wet).z, 1.0f);
    EXPECT_TRUE(CallNative<Native::IS_ENTITY_IN_WATER>(wet));

    // Straight down: the surface beyond the shore, the ground this side of it; a line that
    // crosses the surface's height over dry ground goes on to the ground under the water.
    struct Down {
        const char* what;
        Vec3 from, to, at;
    };
    for (const Down& c : {
             Down{"over the water", {4, 40, 10}, {4, 40, -10}, {4, 40, 1}},
             Down{"over the land", {4, 20, 10}, {4, 20, -10}, {4, 20, 0}},
             Down{"slanting past the shore", {4, 28, 2}, {4, 32, -2}, {4, 30, 0}},
         }) {
        SCOPED_TRACE(c.what);
        Vector3 from, to;
        from.x = c.from.x, from.y = c.from.y, from.z = c.from.z;
        to.x = c.to.x, to.y = c.to.y, to.z = c.to.z;
        std::int32_t hit = 0, entity = 0;
        Vector3 at, normal;
        CallNative<Native::GET_SHAPE_TEST_RESULT>(StartLineTest(from, to, 0), &hit, &at, &normal,
                                                  &entity);
        EXPECT_EQ(hit, 1);
        EXPECT_VEC3_NEAR(at, c.at.x, c.at.y, c.at.z, 1e-4f);
    }

    // A car driven across the shore is lifted onto the surface there and floats on, slowed by
    // the water's hold, not the ground's.
    const Entity car = Make(EntityKind::Vehicle, {10, 25, 0});  // facing north, out to sea
    CallNative<Native::SET_VEHICLE_FORWARD_SPEED>(car, 10.0f);
    ASSERT_TRUE(session->RunFrames(1));
    const float onLand = 10.0f - CallNative<Native::GET_ENTITY_SPEED>(car);
    EXPECT_EQ(Coords(car).z, 0.0f);
    ASSERT_TRUE(session->RunFrames(40));
    ASSERT_GT(Coords(car).y, 30.5f);
    EXPECT_EQ(Coords(car).z, 1.0f);
    EXPECT_TRUE(CallNative<Native::IS_ENTITY_IN_WATER>(car));
    CallNative<Native::SET_VEHICLE_FORWARD_SPEED>(car, 10.0f);
    ASSERT_TRUE(session->RunFrames(1));
    EXPECT_GT(10.0f - CallNative<Native::GET_ENTITY_SPEED>(car), 1.5f * onLand)
        << "afloat it loses more than on the ground";

    // The player taken to the shallows: on the surface, past the shore, facing the water.
    ASSERT_TRUE(standin::ToTheShallows(world()));
    ASSERT_TRUE(session->RunFrames(1));
    EXPECT_VEC3_NEAR(Coords(player), 0.0f, 30.0f + standin::kShallows, 1.0f, 1e-4f);
    EXPECT_TRUE(CallNative<Native::IS_ENTITY_IN_WATER>(player));
    EXPECT_NEAR(Rotation(player).z, 0.0f, kClose);
    world().water.shore = standin::Shore{-5.0f, 0.0f, -1.0f, 0.0f};  // water west of x = -5
    ASSERT_TRUE(standin::ToTheShallows(world()));
    EXPECT_VEC3_NEAR(Coords(player), -5.0f - standin::kShallows, 36.0f, 1.0f, 1e-4f);
    EXPECT_NEAR(Rotation(player).z, 90.0f, kClose) << "heading 90 faces west";
    world().water.present = false;
    EXPECT_FALSE(standin::ToTheShallows(world()));
}

TEST_F(World, TheSpeedIsTheLengthOfTheVelocity) {
    const Entity crate = Make(EntityKind::Object, {0, 0, 100}, {0, 0, 90});
    CallNative<Native::SET_ENTITY_VELOCITY>(crate, 3.0f, 4.0f, 12.0f);
    EXPECT_EQ(CallNative<Native::GET_ENTITY_SPEED>(crate), 13.0f);
    EXPECT_VEC3_NEAR(CallNative<Native::GET_ENTITY_VELOCITY>(crate, 0), 3.0f, 4.0f, 12.0f, 0.0f);
    ASSERT_TRUE(session->RunFrames(5));
    const Vector3 v = CallNative<Native::GET_ENTITY_VELOCITY>(crate, 0);
    EXPECT_NEAR(CallNative<Native::GET_ENTITY_SPEED>(crate),
                std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), kClose);
}

TEST_F(World, MotionIsTheSameEveryRun) {
    auto run = [this] {
        const Entity crate = Make(EntityKind::Object, {0, 0, 20}, {10, 20, 30});
        Push(crate, 1, {1, 2, 3}, true, true);
        Push(crate, 0, {0, 40, 0}, true, true);
        EXPECT_TRUE(session->RunFrames(50));
        return Get(crate).position;
    };
    const Vec3 first = run();
    const Vec3 second = run();
    EXPECT_EQ(first.x, second.x);
    EXPECT_EQ(first.y, second.y);
    EXPECT_EQ(first.z, second.z);
}

// --- Line tests, the camera and seats, as the plug-in's shots and turret read them ---------

struct LineCase {
    const char* what;
    Vec3 from, to;
    bool ignoreVehicle;
    bool hit;
    Vec3 at;
    bool hitsVehicle;
};

// Ground at 0, a vehicle at (0, 50, 1) with a prop on its roof; water comes last.
TEST_F(World, LinesMeetTheNearestOfGroundWaterAndEntities) {
    const Entity vehicle = Make(EntityKind::Vehicle, {0, 50, 1});
    const Entity roofProp = Make(EntityKind::Object, {0, 0, 0});
    Attach(roofProp, vehicle, {0, 0, 1.5f}, {});
    const LineCase cases[] = {
        {"straight down onto the ground", {5, 5, 10}, {5, 5, -10}, false, true, {5, 5, 0}, false},
        {"level, over open ground: no hit", {5, 0, 1}, {5, 100, 1}, false, false, {}, false},
        {"level, into the vehicle's bound",
         {0, 0, 1},
         {0, 100, 1},
         false,
         true,
         {0, 47.5f, 1},
         true},
        {"the vehicle ignored: its roof prop too, so on to the ground",
         {0, 0, 2.5f},
         {0, 100, -2.5f},
         true,
         true,
         {0, 50, 0},
         false},
        {"starting inside the bound does not hit it",
         {0, 50, 1},
         {0, 50, -5},
         false,
         true,
         {0, 50, 0},
         false},
        {"pointing away from the ground: no hit", {5, 5, 1}, {5, 5, 100}, false, false, {}, false},
        {"level along the ground it starts on: no hit",
         {5, 5, 0},
         {5, 105, 0},
         false,
         false,
         {},
         false},
        {"from the ground down into it: a hit where it starts",
         {5, 5, 0},
         {5, 5, -1},
         false,
         true,
         {5, 5, 0},
         false},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        Vector3 from, to;
        from.x = c.from.x, from.y = c.from.y, from.z = c.from.z;
        to.x = c.to.x, to.y = c.to.y, to.z = c.to.z;
        const int test = StartLineTest(from, to, c.ignoreVehicle ? vehicle : 0);
        std::int32_t hit = 7;
        Vector3 at, normal;
        std::int32_t entity = -1;
        EXPECT_EQ(CallNative<Native::GET_SHAPE_TEST_RESULT>(test, &hit, &at, &normal, &entity), 2);
        EXPECT_EQ(hit != 0, c.hit);
        if (c.hit) {
            EXPECT_VEC3_NEAR(at, c.at.x, c.at.y, c.at.z, 1e-3f);
            EXPECT_EQ(entity == vehicle, c.hitsVehicle);
        }
    }

    // Water above the ground stops a line before the ground does.
    world().water.present = true;
    world().water.height = 2.0f;
    Vector3 from, to;
    from.x = 5, from.y = 5, from.z = 10;
    to.x = 5, to.y = 5, to.z = -10;
    std::int32_t hit = 0, entity = 0;
    Vector3 at, normal;
    CallNative<Native::GET_SHAPE_TEST_RESULT>(StartLineTest(from, to, 0), &hit, &at, &normal,
                                              &entity);
    EXPECT_EQ(hit, 1);
    EXPECT_VEC3_NEAR(at, 5.0f, 5.0f, 2.0f, 1e-4f);

    // A handle no test was started with reads as no hit.
    hit = 1;
    EXPECT_EQ(CallNative<Native::GET_SHAPE_TEST_RESULT>(999, &hit, &at, &normal, &entity), 0);
    EXPECT_EQ(hit, 0);
}

TEST_F(World, TheCameraFollowsThePlayerUnlessPlaced) {
    world().camera.yaw = 90.0f;  // looking along -x
    standin::GameEntity& player = Get(world().entities.playerPed);
    player.position = Vec3{10, 20, 0};
    // Behind the player along the heading, and up.
    EXPECT_VEC3_NEAR(CallNative<Native::GET_GAMEPLAY_CAM_COORD>(), 14.0f, 20.0f, 1.5f, 1e-4f);
    const Vector3 rotation = CallNative<Native::GET_GAMEPLAY_CAM_ROT>(2);
    EXPECT_EQ(rotation.z, 90.0f);

    // In a vehicle, the camera follows the vehicle.
    const Entity vehicle = Make(EntityKind::Vehicle, {100, 0, 0});
    CallNative<Native::TASK_WARP_PED_INTO_VEHICLE>(world().entities.playerPed, vehicle, -1);
    ASSERT_TRUE(session->RunFrames(1));
    EXPECT_VEC3_NEAR(CallNative<Native::GET_GAMEPLAY_CAM_COORD>(), 104.0f, 0.0f, 1.5f, 1e-4f);
    EXPECT_EQ(CallNative<Native::GET_PED_IN_VEHICLE_SEAT>(vehicle, -1), world().entities.playerPed);
    EXPECT_EQ(CallNative<Native::GET_PED_IN_VEHICLE_SEAT>(vehicle, 0), 0);

    world().camera.positionSet = true;
    world().camera.position = Vec3{1, 2, 3};
    EXPECT_VEC3_NEAR(CallNative<Native::GET_GAMEPLAY_CAM_COORD>(), 1.0f, 2.0f, 3.0f, 0.0f);
}

// The game's own steering: only the vehicle the player drives, only on the floor, the nose
// swinging the other way while it rolls backwards.
TEST_F(World, TheDrivenVehicleTurnsWithTheSteeringControls) {
    struct Case {
        const char* what;
        float speed;  // along the vehicle's forward (+y), m/s
        float height;
        bool driven;
        const char* control;
        float turned;  // degrees after 60 frames of 16 ms
    };
    const Case cases[] = {
        {"left at full steering speed", 8.0f, 0.0f, true, "INPUT_MOVE_LEFT_ONLY", 38.4f},
        {"right at half speed turns half as fast", 4.0f, 0.0f, true, "INPUT_MOVE_RIGHT_ONLY",
         -19.2f},
        {"rolling backwards swings the other way", -8.0f, 0.0f, true, "INPUT_MOVE_LEFT_ONLY",
         -38.4f},
        {"at rest it does not turn", 0.0f, 0.0f, true, "INPUT_MOVE_LEFT_ONLY", 0.0f},
        {"in the air it does not turn", 8.0f, 30.0f, true, "INPUT_MOVE_LEFT_ONLY", 0.0f},
        {"a vehicle the player does not drive", 8.0f, 0.0f, false, "INPUT_MOVE_LEFT_ONLY", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Entity vehicle = Make(EntityKind::Vehicle, {0, 0, c.height});
        Get(vehicle).velocity = Vec3{0, c.speed, 0};
        standin::GameEntity& player = Get(world().entities.playerPed);
        player.inVehicle = c.driven ? vehicle : 0;
        player.vehicleSeat = -1;
        const std::uint32_t control = standin::HashOfName(c.control);
        world().input.Control(control).held = true;
        for (int frame = 0; frame < 60; ++frame) {
            // The driver's throttle holds the speed against what slows the vehicle.
            Vec3& v = Get(vehicle).velocity;
            const float across = std::hypot(v.x, v.y);
            if (across > 0.0f) {
                v.x *= std::fabs(c.speed) / across;
                v.y *= std::fabs(c.speed) / across;
            }
            world().EndFrame();
        }
        world().input.Control(control).held = false;
        EXPECT_NEAR(Get(vehicle).rotation.z, c.turned, 1e-3f);
        if (c.height == 0.0f && c.speed != 0.0f) {
            // The velocity turned with the heading.
            const float expected = std::atan2(-std::sin(glm::radians(c.turned)) * c.speed,
                                              std::cos(glm::radians(c.turned)) * c.speed);
            EXPECT_NEAR(std::atan2(Get(vehicle).velocity.x, Get(vehicle).velocity.y), expected,
                        1e-4f);
        }
        Get(vehicle).exists = false;
    }
}

// --- Where the game keeps peds, and what it refuses ----------------------------------------

Vec3 ToVec(const Vector3& v) {
    return Vec3{v.x, v.y, v.z};
}

double Distance(const Vec3& a, const Vec3& b) {
    return glm::distance(standin::ToGlm(a), standin::ToGlm(b));
}

// A car facing west with the player at its wheel, driven 100 m: asked without `realCoords`
// the player is where the car is; with it, in the driver's seat, which travels along.
TEST_F(World, ASeatedPlayerTravelsWithTheVehicleUnderEitherFlag) {
    const Entity player = world().entities.playerPed;
    const Entity car = Make(EntityKind::Vehicle, {0, 0, 0}, {0, 0, 90});
    CallNative<Native::TASK_WARP_PED_INTO_VEHICLE>(player, car, -1);
    ASSERT_TRUE(session->RunFrames(1));
    CallNative<Native::SET_VEHICLE_FORWARD_SPEED>(car, 25.0f);
    ASSERT_TRUE(session->RunFrames(250));  // let go at 25 m/s for 4 s
    const Vec3 carAt = ToVec(Coords(car));
    EXPECT_NEAR(carAt.x, -Coast::OnTheGround().Distance(25.0, 4.0), 0.05f);
    EXPECT_VEC3_NEAR(CallNative<Native::GET_ENTITY_COORDS>(player, 1, 0), carAt.x, carAt.y, carAt.z,
                     0.0f);
    // The driver's seat: 0.4 m to the car's left (its south, facing west) and 0.5 m up.
    const Vec3 seat = standin::SeatOffset(-1);
    EXPECT_VEC3_NEAR(CallNative<Native::GET_ENTITY_COORDS>(player, 1, 1), carAt.x, carAt.y + seat.x,
                     carAt.z + seat.z, 1e-4f);
    EXPECT_NEAR(CallNative<Native::GET_ENTITY_HEADING>(player), 90.0f, 1e-3f);
    EXPECT_EQ(CallNative<Native::GET_ENTITY_SPEED>(player),
              CallNative<Native::GET_ENTITY_SPEED>(car));
    EXPECT_GT(CallNative<Native::GET_ENTITY_SPEED>(player), 19.0f);
    // The stored pose follows too, for whatever reads the world directly.
    EXPECT_LT(Distance(Get(player).position, carAt), 1.0);
}

// However the player gets out, they stand on the driver's side, 1.5 m out from the car's
// centre line, facing its way; a car in the air drops them to the ground.
TEST_F(World, GettingOutPutsThePedBesideTheDoor) {
    struct Case {
        const char* how;
        float height;
        std::function<void(Entity player, Entity& car)> getOut;
    };
    const Case cases[] = {
        {"the warp-out native", 0.0f,
         [](Entity player, Entity&) { CallNative<Native::WARP_PED_OUT_OF_VEHICLE>(player); }},
        {"the game's own exit", 0.0f,
         [this](Entity player, Entity&) { standin::LeaveVehicle(world().entities, Get(player)); }},
        {"the car deleted under them", 0.0f, [](Entity, Entity& car) { TakeOverAndDelete(car); }},
        {"out of a car 20 m up", 20.0f,
         [](Entity player, Entity&) { CallNative<Native::WARP_PED_OUT_OF_VEHICLE>(player); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const Entity player = world().entities.playerPed;
        Entity car = Make(EntityKind::Vehicle, {50, 10, c.height}, {0, 0, 180});  // facing south
        Get(car).velocity = Vec3{};
        standin::SeatPed(world().entities, Get(player), car, -1);
        c.getOut(player, car);
        EXPECT_EQ(CallNative<Native::GET_VEHICLE_PED_IS_IN>(player, 0), 0);
        // Facing south, the driver's side (the left) is west.
        EXPECT_VEC3_NEAR(Coords(player), 51.5f, 10.0f, c.height, 1e-4f);
        EXPECT_NEAR(CallNative<Native::GET_ENTITY_HEADING>(player), 180.0f, 1e-3f);
        ASSERT_TRUE(session->RunFrames(200));
        EXPECT_VEC3_NEAR(Coords(player), 51.5f, 10.0f, 0.0f, 1e-4f);
        if (car != 0) {
            TakeOverAndDelete(car);
        }
    }
}

// A warp is a task: it is taken up at the game's next update, or refused there.
TEST_F(World, AWarpTakesEffectOnTheNextFrameUnlessTheGameRefusesIt) {
    struct Case {
        const char* what;
        std::function<void(Entity player, Entity car, Entity& other)> before;
        bool seated;
        const char* reason;
    };
    const Case cases[] = {
        {"an empty driver's seat", [](Entity, Entity, Entity&) {}, true, ""},
        {"the seat the player already holds",
         [this](Entity player, Entity car, Entity&) {
             standin::SeatPed(world().entities, Get(player), car, -1);
         },
         true, ""},
        {"the seat taken by another ped",
         [this](Entity, Entity car, Entity& other) {
             other = Make(EntityKind::Ped, {0, 0, 0});
             standin::SeatPed(world().entities, Get(other), car, -1);
         },
         false, "the seat is taken"},
        {"a dead player", [this](Entity player, Entity, Entity&) { Get(player).dead = true; },
         false, "the ped is dead"},
        {"a mounted player",
         [this](Entity player, Entity, Entity& other) {
             other = Make(EntityKind::Ped, {0, 0, 0});
             Get(player).mount = other;
         },
         false, "the ped is on a mount"},
        {"the vehicle deleted before the update",
         [](Entity, Entity car, Entity&) { TakeOverAndDelete(car); }, false, "the vehicle is gone"},
        {"a wrecked vehicle",
         [this](Entity, Entity car, Entity&) { standin::WreckVehicle(world(), Get(car)); }, false,
         "the vehicle is wrecked"},
        {"the game refusing the next warp",
         [this](Entity, Entity, Entity&) { world().events.refuseNextWarp = true; }, false,
         "the game refused it"},
        {"the tasks cleared before the update",
         [](Entity player, Entity, Entity&) { CallNative<Native::CLEAR_PED_TASKS>(player, 1, 1); },
         false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Entity player = world().entities.playerPed;
        Entity car = Make(EntityKind::Vehicle, {3, 0, 0});
        Entity other = 0;
        const bool alreadyIn = std::string(c.what) == "the seat the player already holds";
        if (alreadyIn) {
            c.before(player, car, other);
        }
        CallNative<Native::TASK_WARP_PED_INTO_VEHICLE>(player, car, -1);
        if (!alreadyIn) {
            EXPECT_EQ(CallNative<Native::GET_VEHICLE_PED_IS_IN>(player, 0), 0) << "not at once";
            c.before(player, car, other);
        }
        world().entities.refusedWarps.clear();
        ASSERT_TRUE(session->RunFrames(1));
        EXPECT_EQ(CallNative<Native::GET_VEHICLE_PED_IS_IN>(player, 0), c.seated ? car : 0);
        if (c.reason != nullptr && *c.reason != '\0') {
            ASSERT_EQ(world().entities.refusedWarps.size(), 1u);
            EXPECT_EQ(world().entities.refusedWarps[0].reason, c.reason);
        } else {
            EXPECT_TRUE(world().entities.refusedWarps.empty());
        }
        // Clean up for the next case.
        standin::GameEntity& ped = Get(player);
        standin::LeaveVehicle(world().entities, ped);
        ped.dead = false;
        ped.mount = 0;
        ped.position = Vec3{};
        for (Entity gone : {other, car}) {
            if (gone != 0 && world().entities.Find(gone) != nullptr) {
                world().entities.all.erase(gone);
            }
        }
    }
}

// The game derives an entity's angles from its matrix: pitch within [-90, 90], the others
// within (-180, 180], the same pose as what was set.
TEST_F(World, RotationsReadBackWithinTheGamesRanges) {
    struct Case {
        Vec3 set;
        Vec3 read;
    };
    const Case cases[] = {
        {{0, 0, 200}, {0, 0, -160}},      {{0, 0, -180}, {0, 0, 180}},
        {{95, 0, 0}, {85, 180, 180}},     {{0, 270, 0}, {0, -90, 0}},
        {{10, -20, 170}, {10, -20, 170}}, {{-120, 30, 45}, {-60, -150, -135}},
    };
    const Entity crate = Make(EntityKind::Object, {0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.set.x << " " << c.set.y << " " << c.set.z);
        CallNative<Native::SET_ENTITY_ROTATION>(crate, c.set.x, c.set.y, c.set.z, 2, 1);
        const Vec3 read = ToVec(Rotation(crate));
        EXPECT_VEC3_NEAR(read, c.read.x, c.read.y, c.read.z, 1e-3f);
        const glm::dmat3 set = standin::RotationMatrix(c.set);
        const glm::dmat3 back = standin::RotationMatrix(read);
        for (int column = 0; column < 3; ++column) {
            EXPECT_NEAR(glm::distance(set[column], back[column]), 0.0, 1e-5);
        }
    }
}

// Assets the game has load a couple of frames after their request; names it does not have
// never do, and an animation from a dictionary that is not loaded does not play.
TEST_F(World, OnlyAssetsTheGameHasLoad) {
    const char* known = "script_re@check_point@small_cart";
    const char* unknown = "script_re@no_such_place@cart";
    CallNative<Native::REQUEST_ANIM_DICT>(known);
    CallNative<Native::REQUEST_ANIM_DICT>(unknown);
    const std::uint32_t core = standin::HashOfName("core");
    const std::uint32_t missing = standin::HashOfName("no_such_core");
    CallNative<Native::REQUEST_NAMED_PTFX_ASSET>(core);
    CallNative<Native::REQUEST_NAMED_PTFX_ASSET>(missing);
    const Entity ped = Make(EntityKind::Ped, {0, 0, 0});
    CallNative<Native::TASK_PLAY_ANIM>(ped, known, "int_loop_driver", 8.0f, 1.0f, -1, 8193, 0.1f, 0,
                                       0, 0, 0, 0);
    EXPECT_EQ(Get(ped).animName, "") << "played before its dictionary loaded";
    ASSERT_TRUE(session->RunFrames(2));
    EXPECT_TRUE(CallNative<Native::HAS_ANIM_DICT_LOADED>(known));
    EXPECT_TRUE(CallNative<Native::HAS_NAMED_PTFX_ASSET_LOADED>(core));
    CallNative<Native::TASK_PLAY_ANIM>(ped, known, "int_loop_driver", 8.0f, 1.0f, -1, 8193, 0.1f, 0,
                                       0, 0, 0, 0);
    EXPECT_EQ(Get(ped).animName, "int_loop_driver");
    ASSERT_TRUE(session->RunFrames(600));
    EXPECT_FALSE(CallNative<Native::HAS_ANIM_DICT_LOADED>(unknown));
    EXPECT_FALSE(CallNative<Native::HAS_NAMED_PTFX_ASSET_LOADED>(missing));
}

TEST_F(World, DeletingAPedOtherThanThePlayerWorks) {
    Entity ped = Make(EntityKind::Ped, {1, 2, 0});
    TakeOverAndDelete(ped);
    EXPECT_EQ(ped, 0);
    EXPECT_TRUE(world().entities.all.size() == 1u) << "only the player is left";
    Entity player = world().entities.playerPed;
    CallNative<Native::DELETE_ENTITY>(&player);
    EXPECT_NE(world().entities.Find(world().entities.playerPed), nullptr);
}

// A bone is asked for by its id (31086, the head), not by the index the game hands back; the
// offset is in the ped's own axes.
TEST_F(World, BoneCoordinatesTakeABoneIdAndAnOffsetInThePedsAxes) {
    const Entity ped = Make(EntityKind::Ped, {10, 20, 0}, {0, 0, 90});  // facing west
    const std::int32_t index = CallNative<Native::GET_PED_BONE_INDEX>(ped, 31086);
    EXPECT_NE(index, -1);
    EXPECT_NE(index, 31086);
    EXPECT_EQ(CallNative<Native::GET_PED_BONE_INDEX>(ped, 123456), -1);
    // Head 0.05 m forward (west) and 0.65 m up; one metre forward more.
    EXPECT_VEC3_NEAR(CallNative<Native::GET_PED_BONE_COORDS>(ped, 31086, 0.0f, 1.0f, 0.0f), 8.95f,
                     20.0f, 0.65f, 1e-4f);
    // An index passed where an id belongs names no bone: the ped's own position.
    EXPECT_VEC3_NEAR(CallNative<Native::GET_PED_BONE_COORDS>(ped, index, 0.0f, 0.0f, 0.0f), 10.0f,
                     20.0f, 0.0f, 1e-4f);
}

TEST_F(World, ALineTestsHandleEndsOnceItsResultIsRead) {
    Vector3 from, to;
    from.z = 10.0f;
    to.z = -10.0f;
    const int test = StartLineTest(from, to, 0);
    std::int32_t hit = 0, entity = 0;
    Vector3 at, normal;
    EXPECT_EQ(CallNative<Native::GET_SHAPE_TEST_RESULT>(test, &hit, &at, &normal, &entity), 2);
    EXPECT_EQ(hit, 1);
    EXPECT_EQ(CallNative<Native::GET_SHAPE_TEST_RESULT>(test, &hit, &at, &normal, &entity), 0);
    EXPECT_EQ(hit, 0);
}

// The orbit distance limits a script sets hold the camera's own 4 m within them, for that
// frame's camera update only.
TEST_F(World, TheCameraKeepsItsDistanceWithinTheOrbitLimits) {
    struct Case {
        float lower, upper;
        float behind;
    };
    const Case cases[] = {{1.0f, 2.5f, 2.5f}, {1.0f, 10.0f, 4.0f}, {6.0f, 9.0f, 6.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upper);
        CallNative<Native::SET_THIRD_PERSON_CAM_ORBIT_DISTANCE_LIMITS_THIS_UPDATE>(c.lower,
                                                                                   c.upper);
        ASSERT_TRUE(session->RunFrames(1));
        EXPECT_VEC3_NEAR(CallNative<Native::GET_GAMEPLAY_CAM_COORD>(), 0.0f, -c.behind, 1.5f,
                         1e-4f);
        ASSERT_TRUE(session->RunFrames(1));
        EXPECT_VEC3_NEAR(CallNative<Native::GET_GAMEPLAY_CAM_COORD>(), 0.0f, -4.0f, 1.5f, 1e-4f);
    }
}

// The velocity is answered in world axes under either flag: a car driven forward while
// facing south moves south, and its forward vector agrees.
TEST_F(World, TheVelocityIsInWorldAxesUnderEitherFlag) {
    const Entity car = Make(EntityKind::Vehicle, {0, 0, 0}, {0, 0, 180});
    CallNative<Native::SET_VEHICLE_FORWARD_SPEED>(car, 10.0f);
    for (int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        const Vector3 v = CallNative<Native::GET_ENTITY_VELOCITY>(car, flag);
        EXPECT_VEC3_NEAR(v, 0.0f, -10.0f, 0.0f, 1e-4f);
        const Vector3 f = CallNative<Native::GET_ENTITY_FORWARD_VECTOR>(car);
        EXPECT_GT(v.x * f.x + v.y * f.y + v.z * f.z, 0.0f) << "forward, not reverse";
    }
}

// Deleting what things ride on leaves each where it was: a prop turned as it was, a rider
// of a mount standing upright, facing the mount's way.
TEST_F(World, WhatRodeOnADeletedEntityStaysWhereItWas) {
    Entity cart = Make(EntityKind::Vehicle, {5, 0, 0}, {0, 0, 90});
    const Entity wheel = Make(EntityKind::Object, {0, 0, 0});
    Attach(wheel, cart, {1, 0, 0}, {0, 30, 0});
    Entity horse = Make(EntityKind::Ped, {-5, 0, 0}, {0, 0, 45});
    const Entity rider = Make(EntityKind::Ped, {0, 0, 0});
    Get(rider).mount = horse;
    TakeOverAndDelete(cart);
    TakeOverAndDelete(horse);
    EXPECT_VEC3_NEAR(Coords(wheel), 5.0f, 1.0f, 0.0f, 1e-4f);
    EXPECT_VEC3_NEAR(Rotation(wheel), 0.0f, 30.0f, 90.0f, 1e-3f);
    EXPECT_VEC3_NEAR(Coords(rider), -5.0f, 0.0f, standin::kSaddleHeight, 1e-4f);
    EXPECT_VEC3_NEAR(Rotation(rider), 0.0f, 0.0f, 45.0f, 1e-3f);
    EXPECT_EQ(Get(rider).mount, 0);
}

// The game's pause menu and map, on its own controls: while either is open the world's
// motion stands still (a falling crate hangs, a push moves nothing), and it goes on where it
// stood once closed. P and Esc open the pause menu or close whatever is open; M opens the
// map or closes it.
TEST_F(World, ThePauseMenuAndMapOpenOnTheGamesControlsAndHoldTheWorldsMotion) {
    const auto tap = [&](const char* control) {
        // A frame to let go: a press held on from the last frame is no new press.
        session->TapControl(standin::HashOfName(control));
        EXPECT_TRUE(session->RunFrames(2));
        return CallNative<Native::IS_PAUSE_MENU_ACTIVE>();
    };
    const Entity crate = Make(EntityKind::Object, {0, 0, 50});
    ASSERT_TRUE(session->RunFrames(10));
    const Vector3 before = Coords(crate);
    ASSERT_TRUE(tap("INPUT_FRONTEND_PAUSE"));
    const Vector3 held = Coords(crate);
    // The game reads the press before it steps the world.
    EXPECT_VEC3_NEAR(held, before.x, before.y, before.z, 0.0f);
    Push(crate, 0, {1000, 0, 0}, false, true);
    ASSERT_TRUE(session->RunFrames(60));
    EXPECT_VEC3_NEAR(Coords(crate), held.x, held.y, held.z, 0.0f);
    EXPECT_FALSE(tap("INPUT_FRONTEND_PAUSE"));
    ASSERT_TRUE(session->RunFrames(1));
    EXPECT_LT(Coords(crate).z, held.z) << "falling on";
    EXPECT_EQ(Coords(crate).x, held.x) << "the push made in the pause was never felt";

    struct Step {
        const char* control;
        bool openAfter;
    };
    for (const Step& step :
         {Step{"INPUT_MAP", true}, Step{"INPUT_MAP", false},
          Step{"INPUT_FRONTEND_PAUSE_ALTERNATE", true},
          Step{"INPUT_FRONTEND_PAUSE_ALTERNATE", false}, Step{"INPUT_MAP", true},
          Step{"INPUT_FRONTEND_PAUSE_ALTERNATE", false}, Step{"INPUT_SPRINT", false}}) {
        EXPECT_EQ(tap(step.control), step.openAfter) << step.control;
    }
    EXPECT_EQ(world().frontend.changes.size(), 8u);
}

// A sprite is drawn only from a texture dictionary that was asked for and has had its frames;
// one the game does not have never loads.
TEST_F(World, ASpriteIsDrawnOnlyFromADictionaryAskedForAndStreamedIn) {
    const auto drawn = [&](const char* dictionary) {
        world().hud.drawing.clear();
        CallNative<Native::DRAW_SPRITE>(dictionary, "tick", 0.5f, 0.5f, 0.1f, 0.1f, 0.0f, 255, 255,
                                        255, 255, 0);
        return world().hud.drawing.size() == 1;
    };
    EXPECT_FALSE(drawn("menu_textures")) << "never asked for";
    CallNative<Native::REQUEST_STREAMED_TEXTURE_DICT>("menu_textures", 0);
    CallNative<Native::REQUEST_STREAMED_TEXTURE_DICT>("no_such_textures", 0);
    EXPECT_FALSE(CallNative<Native::HAS_STREAMED_TEXTURE_DICT_LOADED>("menu_textures"));
    EXPECT_FALSE(drawn("menu_textures")) << "asked for, not yet in";
    ASSERT_TRUE(session->RunFrames(2));
    EXPECT_TRUE(CallNative<Native::HAS_STREAMED_TEXTURE_DICT_LOADED>("menu_textures"));
    EXPECT_TRUE(drawn("menu_textures"));
    EXPECT_FALSE(drawn("generic_textures")) << "another dictionary, never asked for";
    EXPECT_FALSE(drawn("no_such_textures"));
    EXPECT_EQ(world().hud.spritesNotDrawn, 4);
}

}  // namespace standin_world
