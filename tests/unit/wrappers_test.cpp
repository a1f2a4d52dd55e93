// The shared wrappers against the stand-in world: what each native does to an entity.
#include <cmath>

#include "UnitSession.h"
#include "runtime/Wrappers.h"

namespace test {
namespace {

class Wrappers : public UnitSession {
protected:
    Entity Make(float x, float y, float z) {
        return session->world()
            .entities.Create(standin::EntityKind::Object, HashName("p_pebble04x"), {x, y, z})
            .handle;
    }
};

TEST_F(Wrappers, PositionsAndRotationsRoundTrip) {
    const Entity prop = Make(1.0f, 2.0f, 3.0f);
    Vector3 at = GetEntityPosition(prop, 0);
    EXPECT_EQ(at.x, 1.0f);
    EXPECT_EQ(at.z, 3.0f);
    SetEntityPosition(prop, -5.0f, 6.5f, 100.0f);
    at = GetEntityPosition(prop, 1);
    EXPECT_EQ(at.x, -5.0f);
    EXPECT_EQ(at.y, 6.5f);
    EXPECT_EQ(at.z, 100.0f);
    SetEntityRotation(prop, 10.0f, 0.0f, 270.0f);
    EXPECT_EQ(session->world().entities.Find(prop)->rotation.z, 270.0f);
    const auto& call = LastCall(static_cast<std::uint64_t>(Native::SET_ENTITY_ROTATION));
    EXPECT_EQ(call.Arguments().dump(), "[" + std::to_string(prop) + ",10.0,0.0,270.0,2,1]");
}

TEST_F(Wrappers, AnAttachedPropRidesOnItsParentTurnedWithIt) {
    const Entity base = Make(10.0f, 0.0f, 0.0f);
    const Entity wheel = Make(0.0f, 0.0f, 0.0f);
    AttachEntity(wheel, base, 1.0f, 2.0f, -0.5f, 0.0f, 0.0f, 90.0f);
    Vector3 at = GetEntityPosition(wheel, 0);
    EXPECT_NEAR(at.x, 11.0f, 1e-4f);
    EXPECT_NEAR(at.y, 2.0f, 1e-4f);
    EXPECT_NEAR(at.z, -0.5f, 1e-4f);
    SetEntityRotation(base, 0.0f, 0.0f, 90.0f);  // the base turns left a quarter
    at = GetEntityPosition(wheel, 0);
    EXPECT_NEAR(at.x, 8.0f, 1e-4f);
    EXPECT_NEAR(at.y, 1.0f, 1e-4f);
}

TEST_F(Wrappers, ForcesExplosionsLineTestsAndAnimationsAreRecorded) {
    const Entity body = Make(0.0f, 0.0f, 0.0f);
    ApplyForce(body, 2.5f);
    EXPECT_EQ(session->world().entities.Find(body)->velocity.z, 2.5f);
    AddExplosion(1.0f, 2.0f, 3.0f, 26);
    ASSERT_EQ(session->world().entities.explosions.size(), 1u);
    EXPECT_EQ(session->world().entities.explosions[0].kind, 26);
    Vector3 from, to;
    to.y = 50.0f;
    const int test = StartLineTest(from, to, body);
    EXPECT_NE(test, 0);
    EXPECT_EQ(session->world().entities.lineTests.back().ignored, body);
    PlayDriverAnimation(session->world().entities.playerPed);
    const auto* player = session->world().entities.Find(session->world().entities.playerPed);
    EXPECT_EQ(player->animDictionary, "script_re@check_point@small_cart");
    EXPECT_EQ(player->animName, "int_loop_driver");
}

TEST_F(Wrappers, EntitiesThatDoNotExistAnswerZero) {
    SetEntityPosition(0x7777, 1.0f, 1.0f, 1.0f);
    const Vector3 at = GetEntityPosition(0x7777, 0);
    EXPECT_EQ(at.x, 0.0f);
    EXPECT_EQ(at.z, 0.0f);
}

}  // namespace
}  // namespace test
