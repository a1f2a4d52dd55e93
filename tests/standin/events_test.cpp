// The game's own events, as the stand-in plays them: what they do to the world, and what the
// natives a script asks answer afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "StandinSession.h"
#include "platform/Native.h"
#include "world/Events.h"
#include "world/Seats.h"
#include "world/World.h"

namespace standin_events {

using standin::EntityKind;
using standin::GameEntity;
using standin::Vec3;

class GameEvents : public test::StandinSession {
protected:
    standin::World& world() { return session->world(); }
    GameEntity& Get(Entity handle) { return *world().entities.Find(handle); }
    GameEntity& Player() { return Get(world().entities.playerPed); }
    // A vehicle and a prop on it made as the plug-in makes them, the player in the seat.
    void Build() {
        for (const char* model : {"coach4", "p_wheelbarrow01x"}) {
            CallNative<Native::REQUEST_MODEL>(standin::HashOfName(model), 0);
        }
        ASSERT_TRUE(session->RunFrames(4));
        base = CallNative<Native::CREATE_VEHICLE>(standin::HashOfName("coach4"), 0.0f, 0.0f, 0.0f,
                                                  0.0f, 1, 1, 0, 0);
        wheel = CallNative<Native::CREATE_OBJECT>(standin::HashOfName("p_wheelbarrow01x"), 0.0f,
                                                  0.0f, 0.0f, 1, 1, 1, 0, 0);
        ASSERT_NE(base, 0);
        ASSERT_NE(wheel, 0);
        CallNative<Native::ATTACH_ENTITY_TO_ENTITY>(wheel, base, 0, 1.0f, 2.0f, 0.0f, 0.0f, 0.0f,
                                                    0.0f, 0, 1, 1, 0, 0, 1, 0, 0);
        standin::SeatPed(world().entities, Player(), base, -1);
    }

    Entity base = 0;
    Entity wheel = 0;
};

// What a script made belongs to it; the game's own, and what is gone, does not.
TEST_F(GameEvents, OwnershipTellsTheScriptsEntitiesFromTheGames) {
    Build();
    EXPECT_TRUE(CallNative<StandinNative::DOES_ENTITY_BELONG_TO_THIS_SCRIPT>(base, 0));
    EXPECT_TRUE(CallNative<StandinNative::DOES_ENTITY_BELONG_TO_THIS_SCRIPT>(wheel, 0));
    const Entity copy = CallNative<Native::CLONE_PED>(world().entities.playerPed, 0, 1, 1);
    EXPECT_TRUE(CallNative<StandinNative::DOES_ENTITY_BELONG_TO_THIS_SCRIPT>(copy, 0));
    EXPECT_FALSE(CallNative<StandinNative::DOES_ENTITY_BELONG_TO_THIS_SCRIPT>(
        world().entities.playerPed, 0));
    EXPECT_FALSE(CallNative<StandinNative::DOES_ENTITY_BELONG_TO_THIS_SCRIPT>(0x7777, 0));

    // The game deletes the wheel and hands its handle to a barrel of its own.
    const GameEntity* barrel = standin::ReuseHandle(world(), wheel);
    ASSERT_NE(barrel, nullptr);
    EXPECT_TRUE(CallNative<Native::DOES_ENTITY_EXIST>(wheel));
    EXPECT_FALSE(CallNative<StandinNative::DOES_ENTITY_BELONG_TO_THIS_SCRIPT>(wheel, 0));
    EXPECT_TRUE(world().entities.staleCalls.empty()) << "the two questions are not stale";
    // A call that acts on it is noted: in the game it would move the game's barrel.
    CallNative<Native::SET_ENTITY_VISIBLE>(wheel, 0);
    Entity handle = wheel;
    CallNative<Native::DELETE_ENTITY>(&handle);
    ASSERT_EQ(world().entities.staleCalls.size(), 2u);
    EXPECT_EQ(world().entities.staleCalls[0].native, "SET_ENTITY_VISIBLE");
    EXPECT_EQ(world().entities.staleCalls[1].native, "DELETE_ENTITY");
}

// The game deleting the base leaves its rider beside it and its prop loose where it was.
TEST_F(GameEvents, DeletingTheBaseLeavesItsRiderBesideItAndItsPartsLoose) {
    Build();
    const Vec3 wheelWas = world().entities.WorldPosition(Get(wheel));
    standin::RemoveEntity(world(), base);
    EXPECT_EQ(world().entities.Find(base), nullptr);
    EXPECT_EQ(Player().inVehicle, 0);
    EXPECT_EQ(CallNative<Native::GET_VEHICLE_PED_IS_IN>(world().entities.playerPed, 0), 0);
    EXPECT_EQ(Get(wheel).attachedTo, 0);
    EXPECT_FLOAT_EQ(Get(wheel).position.y, wheelWas.y);
    EXPECT_EQ(world().entities.goneHandles.count(base), 1u);
}

// A wreck: dead to the natives, its engine dead for good, its driver thrown out.
TEST_F(GameEvents, AWreckIsDeadStopsAndThrowsItsDriverOut) {
    Build();
    CallNative<Native::SET_VEHICLE_ENGINE_ON>(base, 1, 1);
    Get(base).velocity = Vec3{0.0f, 10.0f, 0.0f};
    standin::WreckVehicle(world(), Get(base));
    EXPECT_TRUE(CallNative<Native::IS_ENTITY_DEAD>(base));
    EXPECT_FALSE(Get(base).engineOn);
    EXPECT_FLOAT_EQ(Get(base).velocity.y, 0.0f);
    CallNative<Native::SET_VEHICLE_ENGINE_ON>(base, 1, 1);
    EXPECT_FALSE(Get(base).engineOn) << "a wreck's engine stays dead";
    EXPECT_EQ(Player().inVehicle, 0);
    EXPECT_GT(std::hypot(Player().position.x, Player().position.y), 3.0f) << "thrown clear";
    ASSERT_EQ(world().entities.explosions.size(), 1u);
}

// Death, then the respawn kRespawnDelayMs of game time later, at the point given.
TEST_F(GameEvents, ThePlayerDiesAndRespawnsLaterAtThePoint) {
    Build();
    Player().visible = false;
    standin::KillPlayer(world(), Vec3{40.0f, 40.0f, 0.0f});
    EXPECT_TRUE(CallNative<Native::IS_ENTITY_DEAD>(world().entities.playerPed));
    EXPECT_EQ(Player().inVehicle, 0);
    const std::uint32_t died = world().tick;
    while (world().tick - died < standin::kRespawnDelayMs - 16) {
        ASSERT_TRUE(session->RunFrames(1));
        ASSERT_TRUE(Player().dead) << "respawned early, at " << world().tick - died << " ms";
    }
    ASSERT_TRUE(session->RunFrames(2));
    EXPECT_FALSE(Player().dead);
    EXPECT_FLOAT_EQ(Player().position.x, 40.0f);
    EXPECT_FALSE(Player().visible) << "the respawn leaves the visibility as it was";
}

// A new horse: the player rides it and it is their last mount; a vehicle seat is left.
TEST_F(GameEvents, ANewHorseBecomesTheLastMount) {
    Build();
    const GameEntity& horse = standin::MountNewHorse(world());
    EXPECT_EQ(Player().inVehicle, 0);
    EXPECT_EQ(Player().mount, horse.handle);
    EXPECT_EQ(CallNative<Native::GET_LAST_MOUNT>(world().entities.playerPed), horse.handle);
    EXPECT_FALSE(CallNative<StandinNative::DOES_ENTITY_BELONG_TO_THIS_SCRIPT>(horse.handle, 0));
}

// Assets that never load, and creations that fail once.
TEST_F(GameEvents, NeverLoadingAssetsAndFailingCreations) {
    const std::uint32_t barrel = standin::HashOfName("p_barrel03x");
    CallNative<Native::REQUEST_MODEL>(barrel, 0);
    ASSERT_TRUE(session->RunFrames(4));
    world().events.failingCreates.insert(barrel);
    EXPECT_EQ(CallNative<Native::CREATE_OBJECT>(barrel, 0.0f, 0.0f, 0.0f, 1, 1, 1, 0, 0), 0);
    EXPECT_NE(CallNative<Native::CREATE_OBJECT>(barrel, 0.0f, 0.0f, 0.0f, 1, 1, 1, 0, 0), 0)
        << "one failure only";

    world().streaming.models[barrel].neverLoads = true;
    EXPECT_FALSE(CallNative<Native::HAS_MODEL_LOADED>(barrel));
    EXPECT_EQ(CallNative<Native::CREATE_OBJECT>(barrel, 0.0f, 0.0f, 0.0f, 1, 1, 1, 0, 0), 0);

    const std::uint32_t before = CallNative<Native::GET_GAME_TIMER>();
    ASSERT_TRUE(session->RunFrames(3));
    EXPECT_EQ(static_cast<std::uint32_t>(CallNative<Native::GET_GAME_TIMER>()), before + 48u);
}

// The record of gone handles, in whatever order the game takes them: which handles it names,
// and how few runs of consecutive handles it keeps for them.
TEST(GoneHandles, KeepsRunsOfConsecutiveHandlesInAnyOrder) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> added;
        std::vector<std::int32_t> named;  // every handle it names, in order
        std::size_t runs;
    };
    const Case cases[] = {
        {"one", {300}, {300}, 1},
        {"upwards", {300, 301, 302}, {300, 301, 302}, 1},
        {"downwards", {302, 301, 300}, {300, 301, 302}, 1},
        {"a gap closed", {300, 302, 301}, {300, 301, 302}, 1},
        {"a gap kept", {300, 302}, {300, 302}, 2},
        {"twice", {300, 300, 301}, {300, 301}, 1},
        {"inside a run", {300, 301, 302, 301}, {300, 301, 302}, 1},
        {"two runs joined", {300, 301, 304, 305, 303, 302}, {300, 301, 302, 303, 304, 305}, 1},
        {"before the first", {305, 301, 300}, {300, 301, 305}, 2},
    };
    for (const Case& c : cases) {
        standin::GoneHandles gone;
        EXPECT_TRUE(gone.empty());
        int frame = 0;
        for (const std::int32_t handle : c.added) {
            gone.Add(handle, ++frame);
        }
        std::vector<std::int32_t> named;
        for (const auto& [handle, when] : gone) {
            named.push_back(handle);
            EXPECT_GE(when, 1) << c.name;
        }
        EXPECT_EQ(named, c.named) << c.name;
        EXPECT_EQ(gone.Runs(), c.runs) << c.name;
        for (std::int32_t handle = 295; handle < 310; ++handle) {
            const bool listed = std::find(named.begin(), named.end(), handle) != named.end();
            EXPECT_EQ(gone.Contains(handle), listed) << c.name << ": " << handle;
            EXPECT_EQ(gone.count(handle), listed ? 1u : 0u) << c.name << ": " << handle;
        }
    }
}

// A long session: thousands of vehicles made and deleted beside entities that stay. The
// record stays a run per gap what stays leaves, and a call on any deleted handle is stale.
TEST_F(GameEvents, GoneHandlesStaySmallHoweverLongTheSession) {
    auto& entities = world().entities;
    std::vector<Entity> stays;
    Entity first = 0;
    for (int cycle = 0; cycle < 5000; ++cycle) {
        if (cycle % 1000 == 500) {
            stays.push_back(
                entities.Create(EntityKind::Ped, standin::HashOfName("horse"), {}).handle);
        }
        const Entity vehicle = entities.Create(EntityKind::Vehicle, 1, {}).handle;
        const Entity prop = entities.Create(EntityKind::Object, 2, {}).handle;
        first = first == 0 ? vehicle : first;
        // Parts first or the vehicle first, as removal and the game's deletions go.
        standin::RemoveEntity(world(), cycle % 2 == 0 ? prop : vehicle);
        standin::RemoveEntity(world(), cycle % 2 == 0 ? vehicle : prop);
    }
    EXPECT_EQ(entities.goneHandles.Runs(), stays.size() + 1);
    EXPECT_TRUE(entities.goneHandles.Contains(first));
    EXPECT_FALSE(entities.goneHandles.Contains(stays.front()));
    CallNative<Native::SET_ENTITY_VISIBLE>(first + 4321, 0);
    CallNative<Native::SET_ENTITY_VISIBLE>(stays.back(), 0);
    ASSERT_EQ(entities.staleCalls.size(), 1u) << "a call on what stays is not stale";
    EXPECT_EQ(entities.staleCalls[0].handle, first + 4321);
}

// The game deletes only a mission entity of the calling script thread. The game's own, or one
// of another thread's, is taken over first (SET_ENTITY_AS_MISSION_ENTITY; for another
// thread's, with grabFromOtherScript), or the delete does nothing and the entity stands.
TEST_F(GameEvents, ADeleteIsRefusedUnlessTheCallerTookTheEntityOver) {
    struct Case {
        const char* label;
        bool otherThreads;  // else the game's own
        int takeOver;       // -1 none, else grabFromOtherScript
        bool deleted;
    };
    for (const Case c :
         {Case{"game's, not taken", false, -1, false}, Case{"game's, taken", false, 0, true},
          Case{"other thread's, not taken", true, -1, false},
          Case{"other thread's, taken without grabbing", true, 0, false},
          Case{"other thread's, grabbed", true, 1, true}}) {
        SCOPED_TRACE(c.label);
        GameEntity& prop = world().entities.Create(EntityKind::Object, 0x1234, Vec3{});
        if (c.otherThreads) {
            prop.scriptMade = true;
            prop.missionEntity = true;
            prop.ownerScript = "vehicle";
        }
        Entity handle = prop.handle;
        const Entity made = handle;
        if (c.takeOver >= 0) {
            CallNative<Native::SET_ENTITY_AS_MISSION_ENTITY>(handle, 1, c.takeOver);
        }
        const std::size_t refusedBefore = world().entities.refusedDeletes.size();
        CallNative<Native::DELETE_ENTITY>(&handle);
        EXPECT_EQ(world().entities.Find(made) == nullptr, c.deleted);
        EXPECT_EQ(handle == 0, c.deleted) << "the game clears the handle of what it deleted";
        EXPECT_EQ(world().entities.refusedDeletes.size(), refusedBefore + (c.deleted ? 0 : 1));
    }
}

// A horse-drawn model made with bDontAutoCreateDraftAnimals 0 comes with its team in harness,
// the game's own horses that go where it goes; with 1, or a boat, with none. Deleting the
// vehicle leaves the team standing loose where it was.
TEST_F(GameEvents, ADraftVehicleComesWithItsTeamWhichOutlivesIt) {
    struct Case {
        const char* model;
        int dontCreate;
        std::size_t team;
    };
    for (const char* model : {"coach4", "buggy01", "boatsteam02x"}) {
        CallNative<Native::REQUEST_MODEL>(standin::HashOfName(model), 0);
    }
    ASSERT_TRUE(session->RunFrames(4));
    for (const Case c : {Case{"coach4", 0, 4}, Case{"buggy01", 0, 1}, Case{"coach4", 1, 0},
                         Case{"boatsteam02x", 0, 0}}) {
        SCOPED_TRACE(std::string(c.model) + (c.dontCreate ? " without a team" : ""));
        Entity vehicle = CallNative<Native::CREATE_VEHICLE>(
            standin::HashOfName(c.model), 10.0f, 0.0f, 0.0f, 0.0f, 1, 1, c.dontCreate, 0);
        ASSERT_NE(vehicle, 0);
        std::vector<Entity> team;
        for (int harness = 0; harness < 6; ++harness) {
            if (const Entity horse =
                    CallNative<Native::GET_PED_IN_DRAFT_HARNESS>(vehicle, harness)) {
                team.push_back(horse);
            }
        }
        ASSERT_EQ(team.size(), c.team);
        for (const Entity horse : team) {
            EXPECT_FALSE(Get(horse).scriptMade) << "the game's own horse";
            EXPECT_GT(world().entities.WorldPosition(Get(horse)).y, 2.0f) << "in front";
        }
        Get(vehicle).velocity = Vec3{0.0f, 5.0f, 0.0f};
        ASSERT_TRUE(session->RunFrames(30));
        for (const Entity horse : team) {
            EXPECT_GT(world().entities.WorldPosition(Get(horse)).y, 4.0f) << "left behind";
        }
        const std::vector<Vec3> stood = [&] {
            std::vector<Vec3> at;
            for (const Entity horse : team) {
                at.push_back(world().entities.WorldPosition(Get(horse)));
            }
            return at;
        }();
        CallNative<Native::DELETE_ENTITY>(&vehicle);
        ASSERT_EQ(vehicle, 0);
        for (std::size_t i = 0; i < team.size(); ++i) {
            ASSERT_NE(world().entities.Find(team[i]), nullptr) << "the team went with it";
            EXPECT_EQ(Get(team[i]).harnessedTo, 0);
            EXPECT_LT(std::hypot(Get(team[i]).position.x - stood[i].x,
                                 Get(team[i]).position.y - stood[i].y),
                      0.01f);
        }
    }
}

// The game's answer to F: seated, the exit plays for a while and then the player stands
// beside the door; on foot within reach, the player walks up and takes the driver's seat.
// Clearing the player's tasks cancels either.
TEST_F(GameEvents, TheEnterAndLeaveControlsTakeTheirTimeAndCanBeCancelled) {
    Build();
    const int exitFrames = static_cast<int>(standin::kExitTakesMs / world().frameStepMs);
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "played out");
        ASSERT_EQ(Player().inVehicle, base);
        session->TapControl(standin::kVehicleExitControl);
        ASSERT_TRUE(session->RunFrames(exitFrames - 2));
        EXPECT_EQ(Player().inVehicle, base) << "out before the exit has played";
        if (cancel) {
            CallNative<Native::CLEAR_PED_TASKS>(world().entities.playerPed, 1, 1);
        }
        ASSERT_TRUE(session->RunFrames(6));
        EXPECT_EQ(Player().inVehicle, cancel ? base : 0);
    }
    session->TapControl(standin::kEnterControl);
    ASSERT_TRUE(
        session->RunFrames(static_cast<int>(standin::kEnterTakesMs / world().frameStepMs) + 3));
    EXPECT_EQ(Player().inVehicle, base);
    EXPECT_EQ(Player().vehicleSeat, -1);
}

}  // namespace standin_events
