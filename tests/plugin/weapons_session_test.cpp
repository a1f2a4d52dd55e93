// The tank's turret and cannon and the vehicles' guns, played as the player plays them: a
// vehicle of the example configuration spawned from the menu, the camera turned, the fire
// controls pressed, and the explosions read back from the stand-in's world.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PluginSession.h"
#include "world/Transform.h"

namespace test {
namespace {

using standin::EntityKind;
using standin::GameEntity;
using standin::Vec3;

constexpr double kDegrees = 0.017453292519943295;
// Long enough for the driver figure and the engine to settle, and for the engine sound's
// start clip, which holds the whole vehicle routine for 600 ms, to be over.
constexpr int kWeaponSettleFrames = 60;

// The stand-in's objects are spheres of 0.5 m: a line through one's centre meets it that far
// short of the centre.
constexpr double kObjectRadius = 0.5;

double AngleBetween(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0) {
        d -= 360.0;
    } else if (d <= -180.0) {
        d += 360.0;
    }
    return std::fabs(d);
}

class Gunnery : public PluginSession {
protected:
    void SetUp() override { Start(); }

    // Spawned from the menu with the player seated and the engine running, the menu closed.
    void SpawnSeated(int row, const std::string& name) {
        SpawnAndClose(row, name, kWeaponSettleFrames);
        ASSERT_NE(Base(), nullptr);
        ASSERT_EQ(Player().inVehicle, Base()->handle) << "the player drives it";
    }

    GameEntity* Turret() {
        for (auto& [handle, entity] : World().entities.all) {
            if (entity.exists && entity.model == standin::HashOfName("p_cannon01x") &&
                entity.attachedTo == Base()->handle) {
                return &entity;
            }
        }
        return nullptr;
    }
    standin::Pose PoseOf(const GameEntity& entity) { return World().entities.WorldPose(entity); }
    // An object of the world, not the plug-in's, standing where the shot should land.
    void Place(const glm::dvec3& at) {
        World().entities.Create(EntityKind::Object, standin::HashOfName("p_pebble04x"),
                                standin::ToVec3(at));
    }
    // The camera's view direction, as the game's camera looks along its pitch and heading.
    glm::dvec3 View() {
        return standin::RotationMatrix(Vec3{World().camera.pitch, 0.0f, World().camera.yaw}) *
               glm::dvec3(0.0, 1.0, 0.0);
    }
    const std::vector<standin::Explosion>& Explosions() { return World().entities.explosions; }

    void ExpectAt(const standin::Explosion& explosion, const glm::dvec3& at, int kind) {
        EXPECT_EQ(explosion.kind, kind);
        EXPECT_NEAR(explosion.at.x, at.x, 0.01);
        EXPECT_NEAR(explosion.at.y, at.y, 0.01);
        EXPECT_NEAR(explosion.at.z, at.z, 0.01);
    }
};

// The turret settles on the camera's heading, whichever way the hull points.
class TurretHeading : public Gunnery, public ::testing::WithParamInterface<float> {};

TEST_P(TurretHeading, EndsFacingTheCamerasHeading) {
    SpawnSeated(kTankRow, "Iron Bastion");
    GameEntity* turret = Turret();
    ASSERT_NE(turret, nullptr);
    Base()->rotation.z += 40.0f;  // the hull turned away from where the camera looks
    World().camera.yaw = GetParam();
    Frames(150);
    const float hull = World().entities.WorldRotation(*Base()).z;
    EXPECT_NEAR(turret->attachRotation.z, GetParam() - hull, 0.01) << "not wrapped";
    EXPECT_LT(AngleBetween(World().entities.WorldRotation(*turret).z, GetParam()), 0.01);
    EXPECT_TRUE(Explosions().empty()) << "no shot without a press";
}

INSTANTIATE_TEST_SUITE_P(Yaws, TurretHeading, ::testing::Values(60.0f, -150.0f, 179.0f));

// One press of INPUT_JUMP: one explosion where the camera's line of sight, from 20 m ahead of
// the camera, meets the ground or a thing standing in it.
struct CannonCase {
    const char* name;
    float pitch;
    float yaw;
    double targetDistance;  // along the view from the camera; 0: none, the ground is hit
};

void PrintTo(const CannonCase& c, std::ostream* out) {
    *out << c.name;
}

class CannonShot : public Gunnery, public ::testing::WithParamInterface<CannonCase> {};

TEST_P(CannonShot, LandsWhereTheViewMeetsSomething) {
    const CannonCase& c = GetParam();
    SpawnSeated(kTankRow, "Iron Bastion");
    const glm::dvec3 camera = PoseOf(*Base()).position + glm::dvec3(0.0, 0.0, 10.0);
    World().camera.positionSet = true;
    World().camera.position = standin::ToVec3(camera);
    World().camera.pitch = c.pitch;
    World().camera.yaw = c.yaw;
    glm::dvec3 expected;
    if (c.targetDistance > 0.0) {
        Place(camera + View() * c.targetDistance);
        expected = camera + View() * (c.targetDistance - kObjectRadius);
    } else {
        const double down = camera.z - World().ground.height;
        expected = camera + View() * (down / -View().z);
    }
    session->TapControl(standin::HashOfName("INPUT_JUMP"));
    Frames(3);
    ASSERT_EQ(Explosions().size(), 1u) << "one shot per press";
    ExpectAt(Explosions()[0], expected, 27);
}

INSTANTIATE_TEST_SUITE_P(Shots, CannonShot,
                         ::testing::Values(CannonCase{"GroundAhead", -10.0f, 30.0f, 0.0},
                                           CannonCase{"ThingAhead", 0.0f, -70.0f, 60.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The guns of the example's armed vehicles, fired from the air at a thing floating ahead of
// the nose: INPUT_ATTACK held three frames, let go, then held one more. (On the ground the
// line would start on the ground and meet it at once.)
struct GunCase {
    const char* name;
    int row;
    const char* vehicle;
    int kind;
    bool pair;
    int shots;  // explosion groups over the whole pattern
};

void PrintTo(const GunCase& c, std::ostream* out) {
    *out << c.name;
}

class Guns : public Gunnery, public ::testing::WithParamInterface<GunCase> {
protected:
    // Frames with the vehicle held still at `hover`, as if it hovered there.
    void Hover(int frames, const Vec3& hover) {
        for (int i = 0; i < frames; ++i) {
            Base()->position = hover;
            Base()->velocity = Vec3{};
            Frames(1);
        }
    }
    void Hold(int frames, const Vec3& hover) {
        const std::uint32_t attack = standin::HashOfName("INPUT_ATTACK");
        session->SetControl(attack, true);
        Hover(frames, hover);
        session->SetControl(attack, false);
        Hover(2, hover);
    }
};

TEST_P(Guns, HitWhatFloatsAheadOfTheNose) {
    const GunCase& c = GetParam();
    SpawnSeated(c.row, c.vehicle);
    Vec3 hover = Base()->position;
    hover.z += 20.0f;
    Base()->position = hover;
    const standin::Pose pose = PoseOf(*Base());
    Place(pose.position + pose.Forward() * 60.0);
    Hold(3, hover);
    Hold(1, hover);
    const glm::dvec3 hit = pose.position + pose.Forward() * (60.0 - kObjectRadius);
    ASSERT_EQ(Explosions().size(), static_cast<std::size_t>(c.shots * (c.pair ? 2 : 1)));
    for (std::size_t i = 0; i < Explosions().size(); ++i) {
        SCOPED_TRACE(i);
        const double side = !c.pair ? 0.0 : i % 2 == 0 ? 4.0 : -4.0;
        ExpectAt(Explosions()[i], hit + glm::dvec3(side, 0.0, 0.0), c.kind);
    }
}

INSTANTIATE_TEST_SUITE_P(Example, Guns,
                         ::testing::Values(GunCase{"A10", kJetRow, "Thunderhawk Jet", 27, false, 4},
                                           GunCase{"Heli", kHeliRow, "Skyhopper", 12, true, 4},
                                           GunCase{"Xwing", kPlaneRow, "Dawn Biplane", 26, true,
                                                   2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Up in the air with the nose tipped down, the gun's line meets the ground.
TEST_F(Gunnery, TheJetsGunHitsTheGroundBelow) {
    SpawnSeated(kJetRow, "Thunderhawk Jet");
    GameEntity* base = Base();
    base->position.z = World().ground.height + 30.0f;
    base->rotation.x = -20.0f;
    base->velocity = Vec3{};
    const standin::Pose pose = PoseOf(*base);
    const glm::dvec3 forward = pose.Forward();
    const glm::dvec3 hit = pose.position + forward * (30.0 / -forward.z);
    session->TapControl(standin::HashOfName("INPUT_ATTACK"));
    Frames(1);
    ASSERT_EQ(Explosions().size(), 1u);
    ExpectAt(Explosions()[0], hit, 27);
}

}  // namespace
}  // namespace test
