// The weapons step called frame by frame against the stand-in world: how each weapon type
// fires while INPUT_ATTACK is held, where its explosions go, and which vehicles have a gun.
#include <cmath>
#include <string>
#include <vector>

#include "VehicleStepSession.h"
#include "behaviour/Steps.h"
#include "runtime/Wrappers.h"
#include "vehicle/VehicleState.h"

namespace test {
namespace unit_weapons {

using standin::EntityKind;
using standin::Vec3;

class Weapons : public VehicleStepSession {
protected:
    void SetUp() override {
        VehicleStepSession::SetUp();
        // In the air over a level ground, nose level along the world's y axis: a shot meets
        // nothing unless a test puts something ahead or tips the nose down.
        vehicle = Make(EntityKind::Vehicle, "coach4", {0.0f, 0.0f, 10.0f});
        ActiveVehicle.name = "Gunship";
        ActiveVehicle.kind = VehicleKind::Jet;
        ActiveVehicle.weaponType = "a10";
        ActiveVehicle.vehicle = vehicle;
        ActiveVehicle.driverSeated = true;
    }

    // One frame of the step, with INPUT_ATTACK held or not (as it was or not the frame before).
    void Frame(bool attackHeld) {
        standin::ControlState& attack = session->world().input.Control(HashName("INPUT_ATTACK"));
        attack.previous = attack.held;
        attack.held = attackHeld;
        UpdateVehicleWeapons();
    }
    void Turn(float pitch, float yaw) {
        session->world().entities.Find(vehicle)->rotation = Vec3{pitch, 0.0f, yaw};
    }
    std::size_t LineTests() { return session->world().entities.lineTests.size(); }

    Entity vehicle = 0;
};

void ExpectAt(const standin::Explosion& explosion, Vec3 at, int kind) {
    EXPECT_EQ(explosion.kind, kind);
    EXPECT_NEAR(explosion.at.x, at.x, 1e-3f);
    EXPECT_NEAR(explosion.at.y, at.y, 1e-3f);
    EXPECT_NEAR(explosion.at.z, at.z, 1e-3f);
}

// Nose 10 degrees down from 10 m up: the line meets the ground this far along y.
const float kGroundHitY = 10.0f / std::tan(10.0f * kDegrees);

// Each weapon type over the same press pattern: held three frames, let go one, held one more.
struct FireCase {
    const char* weaponType;
    int kind;
    bool pair;
    std::vector<int> shotsPerFrame;  // explosion groups placed in each of the five frames
};

void PrintTo(const FireCase& c, std::ostream* out) {
    *out << c.weaponType;
}

class WeaponFire : public Weapons, public ::testing::WithParamInterface<FireCase> {};

TEST_P(WeaponFire, FiresAsItsTypeSaysWhereTheLineMeetsTheGround) {
    const FireCase& c = GetParam();
    ActiveVehicle.weaponType = c.weaponType;
    Turn(-10.0f, 0.0f);
    const bool held[] = {true, true, true, false, true};
    std::size_t expected = 0;
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        Frame(held[frame]);
        expected += static_cast<std::size_t>(c.shotsPerFrame[frame]) * (c.pair ? 2 : 1);
        ASSERT_EQ(Explosions().size(), expected);
    }
    for (std::size_t i = 0; i < Explosions().size(); ++i) {
        SCOPED_TRACE(i);
        // The pair: first 4 to the east of the hit, then 4 to the west.
        const float x = !c.pair ? 0.0f : i % 2 == 0 ? 4.0f : -4.0f;
        ExpectAt(Explosions()[i], Vec3{x, kGroundHitY, 0.0f}, c.kind);
    }
}

INSTANTIATE_TEST_SUITE_P(Types, WeaponFire,
                         ::testing::Values(FireCase{"a10", 27, false, {1, 1, 1, 0, 1}},
                                           FireCase{"xwing", 26, true, {1, 0, 0, 0, 1}},
                                           FireCase{"heli", 12, true, {1, 1, 1, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.weaponType); });

// The pair lies along the world's x axis whichever way the vehicle flies: across the line of
// flight when flying along y, on it when flying along x.
struct PairCase {
    const char* name;
    float yaw;
    Vec3 target;  // an object straight ahead, 50 m off
    Vec3 hit;     // where the line meets it, 0.5 m short of its centre
};

void PrintTo(const PairCase& c, std::ostream* out) {
    *out << c.name;
}

class WeaponPair : public Weapons, public ::testing::WithParamInterface<PairCase> {};

TEST_P(WeaponPair, LiesAlongTheWorldXAxis) {
    const PairCase& c = GetParam();
    ActiveVehicle.weaponType = "heli";
    Turn(0.0f, c.yaw);
    Place(c.target);
    Frame(true);
    ASSERT_EQ(Explosions().size(), 2u);
    ExpectAt(Explosions()[0], Vec3{c.hit.x + 4.0f, c.hit.y, c.hit.z}, 12);
    ExpectAt(Explosions()[1], Vec3{c.hit.x - 4.0f, c.hit.y, c.hit.z}, 12);
}

INSTANTIATE_TEST_SUITE_P(
    Headings, WeaponPair,
    ::testing::Values(PairCase{"FlyingAlongY", 0.0f, {0, 50, 10}, {0, 49.5f, 10}},
                      PairCase{"FlyingAlongX", -90.0f, {50, 0, 10}, {49.5f, 0, 10}},
                      PairCase{"FlyingAlongMinusX", 90.0f, {-50, 0, 10}, {-49.5f, 0, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

// The line starts 10 times the forward vector ahead of the vehicle and leaves the vehicle and
// everything riding on it out.
TEST_F(Weapons, TheLineStartsAheadAndPassesThroughTheVehiclesOwnParts) {
    // A part riding on the nose, in the line's way just past where the line starts.
    const Entity nose = Place(Vec3{0.0f, 0.0f, 0.0f});
    session->world().entities.Find(nose)->attachedTo = vehicle;
    session->world().entities.Find(nose)->offset = Vec3{0.0f, 12.0f, 0.0f};
    Place(Vec3{0.0f, 8.0f, 10.0f});  // closer than the line's start
    Place(Vec3{0.0f, 40.0f, 10.0f});
    Frame(true);
    ASSERT_EQ(Explosions().size(), 1u);
    ExpectAt(Explosions()[0], Vec3{0.0f, 39.5f, 10.0f}, 27);
    const standin::LineTest& line = session->world().entities.lineTests.back();
    EXPECT_EQ(line.ignored, vehicle);
    EXPECT_NEAR(line.to.y - line.from.y, 1000.0f, 1e-2f) << "1000 m long";
}

// Who has a gun: any seated driver of a vehicle whose weapon type is one of the three, spelt
// exactly; the vehicle's own type plays no part.
struct ArmedCase {
    const char* name;
    bool seated;
    const char* type;
    const char* weaponType;
    bool fires;
};

void PrintTo(const ArmedCase& c, std::ostream* out) {
    *out << c.name;
}

class WeaponArmed : public Weapons, public ::testing::WithParamInterface<ArmedCase> {};

TEST_P(WeaponArmed, FiresOnlyWithAGunAndADriver) {
    const ArmedCase& c = GetParam();
    ActiveVehicle.driverSeated = c.seated;
    ActiveVehicle.kind = KindOfType(c.type);
    ActiveVehicle.weaponType = c.weaponType;
    Turn(-10.0f, 0.0f);
    weaponLatch = true;
    Frame(false);
    EXPECT_EQ(weaponLatch, !c.fires) << "a frame without the control clears the latch";
    Frame(true);
    EXPECT_EQ(Explosions().size(), c.fires ? 1u : 0u);
    EXPECT_EQ(LineTests(), c.fires ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Vehicles, WeaponArmed,
                         ::testing::Values(ArmedCase{"CarWithA10", true, "car", "a10", true},
                                           ArmedCase{"HeliWithNone", true, "heli", "none", false},
                                           ArmedCase{"NotSeated", false, "jet", "a10", false},
                                           ArmedCase{"SpeltInCapitals", true, "jet", "A10", false},
                                           ArmedCase{"EmptyWeapon", true, "jet", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A shot that meets nothing is spent all the same: an xwing does not fire again on the same
// press.
TEST_F(Weapons, AMissStillSetsTheLatch) {
    ActiveVehicle.weaponType = "xwing";
    Turn(30.0f, 0.0f);  // into the sky
    Frame(true);
    EXPECT_TRUE(Explosions().empty());
    EXPECT_TRUE(weaponLatch);
    EXPECT_EQ(LineTests(), 1u);
    Turn(-10.0f, 0.0f);
    Frame(true);
    EXPECT_EQ(LineTests(), 1u) << "no second shot on the same press";
    EXPECT_TRUE(Explosions().empty());
}

// The latch is shared by every weapon type and outlives the vehicle: a press that fired an
// a10 still holds back an xwing taken over while the control stays held.
TEST_F(Weapons, TheLatchCarriesOverToTheNextWeapon) {
    Turn(-10.0f, 0.0f);
    Frame(true);
    ASSERT_EQ(Explosions().size(), 1u);
    ActiveVehicle.weaponType = "xwing";
    Frame(true);
    EXPECT_EQ(Explosions().size(), 1u);
    Frame(false);
    Frame(true);
    EXPECT_EQ(Explosions().size(), 3u);
}

}  // namespace unit_weapons
}  // namespace test
