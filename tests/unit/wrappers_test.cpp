// The shared wrappers against the stand-in world: what each native does to an entity.
#include <cmath>
#include <functional>

#include "UnitSession.h"
#include "runtime/Drawing.h"
#include "runtime/Wrappers.h"

namespace test {
namespace unit_wrappers {

// Tests that need a real entity take one from Make and look its state up again through the world's
// Find; the slot table further down uses bare handles, since it only reads the call record.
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
    // A prop that stands free answers the same place for flag 0 here and for flag 1 below.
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
    // The dump writes a float with its decimal point and an integer without one, so the closing 2
    // and 1 must have been pushed as integers.
    EXPECT_EQ(call.Arguments().dump(), "[" + std::to_string(prop) + ",10.0,0.0,270.0,2,1]");
}

TEST_F(Wrappers, AnAttachedPropRidesOnItsParentTurnedWithIt) {
    const Entity base = Make(10.0f, 0.0f, 0.0f);
    const Entity wheel = Make(0.0f, 0.0f, 0.0f);
    // The wheel's own place stops counting once it is attached: the base at (10, 0, 0) plus the
    // offset (1, 2, -0.5) gives (11, 2, -0.5).
    AttachEntity(wheel, base, 1.0f, 2.0f, -0.5f, 0.0f, 0.0f, 90.0f);
    Vector3 at = GetEntityPosition(wheel, 0);
    EXPECT_NEAR(at.x, 11.0f, 1e-4f);
    EXPECT_NEAR(at.y, 2.0f, 1e-4f);
    EXPECT_NEAR(at.z, -0.5f, 1e-4f);
    SetEntityRotation(base, 0.0f, 0.0f, 90.0f);  // the base turns left a quarter
    at = GetEntityPosition(wheel, 0);
    // A quarter turn to the left takes the offset (1, 2) to (-2, 1), so the wheel stands at 10 - 2
    // = 8 and 0 + 1 = 1.
    EXPECT_NEAR(at.x, 8.0f, 1e-4f);
    EXPECT_NEAR(at.y, 1.0f, 1e-4f);
}

TEST_F(Wrappers, ForcesExplosionsLineTestsAndAnimationsAreRecorded) {
    const Entity body = Make(0.0f, 0.0f, 0.0f);
    ApplyForce(body, 2.5f);
    EXPECT_EQ(session->world().entities.Find(body)->velocity.z, 2.5f);
    AddExplosion(1.0f, 2.0f, 3.0f, 26);
    // An assertion rather than an expectation, because the next line indexes the first element and
    // must not run on an empty list.
    ASSERT_EQ(session->world().entities.explosions.size(), 1u);
    EXPECT_EQ(session->world().entities.explosions[0].kind, 26);
    Vector3 from, to;
    to.y = 50.0f;
    const int test = StartLineTest(from, to, body);
    EXPECT_NE(test, 0);
    EXPECT_EQ(session->world().entities.lineTests.back().ignored, body);
    // The game plays a clip only from a loaded dictionary.
    CallNative<Native::REQUEST_ANIM_DICT>("script_re@check_point@small_cart");
    // The requested dictionary needs frames to load; played straight after the request, the clip
    // would not start.
    ASSERT_TRUE(session->RunFrames(2));
    PlayDriverAnimation(session->world().entities.playerPed);
    const auto* player = session->world().entities.Find(session->world().entities.playerPed);
    EXPECT_EQ(player->animDictionary, "script_re@check_point@small_cart");
    EXPECT_EQ(player->animName, "int_loop_driver");
}

// Every slot each wrapper pushes, in order: the fixed flags are what the game is given, and
// a slip (a swapped flag, a float pushed as an integer) shows only here.
struct SlotCase {
    const char* wrapper;
    // Kept as a closure so that the loop can count the native's earlier calls before it runs.
    std::function<void()> call;
    Native native;
    const char* slots;  // as the call record shows them; a null string as null
};

// Two different handles, so that an entity and a target pushed in the wrong order would show as
// 78,77.
constexpr Entity kEntity = 77;
constexpr Entity kTarget = 78;

TEST_F(Wrappers, EachPushesExactlyItsSlots) {
    Vector3 from, to;
    // The six coordinates all differ, so any two of them swapped, or a lost sign, changes the
    // dump.
    from.x = 1.0f;
    from.y = 2.0f;
    from.z = 3.0f;
    to.x = 4.0f;
    to.y = -5.0f;
    to.z = 6.5f;
    const SlotCase cases[] = {
        {"HashName", [] { HashName("p_pebble04x"); }, Native::GET_HASH_KEY, R"(["p_pebble04x"])"},
        {"GetEntityPosition flag 0", [] { GetEntityPosition(kEntity, 0); },
         Native::GET_ENTITY_COORDS, "[77,0,1]"},
        {"GetEntityPosition flag 1", [] { GetEntityPosition(kEntity, 1); },
         Native::GET_ENTITY_COORDS, "[77,1,1]"},
        {"SetEntityPosition", [] { SetEntityPosition(kEntity, 1.5f, -2.0f, 3.25f); },
         Native::SET_ENTITY_COORDS, "[77,1.5,-2.0,3.25,0,0,0,1]"},
        {"SetEntityRotation", [] { SetEntityRotation(kEntity, 10.0f, -0.5f, 270.0f); },
         Native::SET_ENTITY_ROTATION, "[77,10.0,-0.5,270.0,2,1]"},
        {"AttachEntity", [] { AttachEntity(kEntity, kTarget, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f); },
         Native::ATTACH_ENTITY_TO_ENTITY, "[77,78,0,1.0,2.0,3.0,4.0,5.0,6.0,0,1,1,0,0,1,0,0]"},
        {"ApplyForce", [] { ApplyForce(kEntity, 2.5f); },
         Native::APPLY_FORCE_TO_ENTITY_CENTER_OF_MASS, "[77,1,0.0,0.0,2.5,1,1,1,1]"},
        {"AddExplosion", [] { AddExplosion(1.0f, 2.0f, 3.0f, 26); }, Native::ADD_EXPLOSION,
         "[1.0,2.0,3.0,26,1.0,1,0,1.0]"},
        {"StartLineTest", [&] { StartLineTest(from, to, kEntity); },
         Native::START_EXPENSIVE_SYNCHRONOUS_SHAPE_TEST_LOS_PROBE,
         "[1.0,2.0,3.0,4.0,-5.0,6.5,-1,77,1]"},
        {"PlayDriverAnimation", [] { PlayDriverAnimation(kEntity); }, Native::TASK_PLAY_ANIM,
         R"([77,"script_re@check_point@small_cart","int_loop_driver",8.0,1.0,-1,8193,0.1,0,0,0,null,0])"},
        {"DrawSprite",
         [] {
             // The record must print these as the floats they are: 0.53f widened to a double would
             // read 0.52999997 and more digits, not 0.53.
             DrawSprite("hud_textures", "gang_savings", 0.53f, 0.91f, 0.04f, 0.05f, 0.1f, 0, 126, 0,
                        200);
         },
         Native::DRAW_SPRITE,
         R"(["hud_textures","gang_savings",0.53,0.91,0.04,0.05,0.1,0,126,0,200,0])"},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.wrapper);
        // Two cases share GET_ENTITY_COORDS, so the record may already hold calls to the same
        // native; only the growth by one proves this wrapper's call.
        const std::size_t before = session->CallsTo(static_cast<std::uint64_t>(c.native)).size();
        c.call();
        const auto calls = session->CallsTo(static_cast<std::uint64_t>(c.native));
        // Stops the test on a miss, since the last recorded call would then belong to another case
        // or not exist.
        ASSERT_EQ(calls.size(), before + 1) << "one call";
        EXPECT_EQ(calls.back()->Arguments().dump(), c.slots);
    }
}

TEST_F(Wrappers, EntitiesThatDoNotExistAnswerZero) {
    SetEntityPosition(0x7777, 1.0f, 1.0f, 1.0f);
    // The position written above must not come back: an unknown handle reads as zero, not as the
    // 1.0 just set.
    const Vector3 at = GetEntityPosition(0x7777, 0);
    EXPECT_EQ(at.x, 0.0f);
    EXPECT_EQ(at.z, 0.0f);
}

}  // namespace unit_wrappers
}  // namespace test
