// The player acts while something is under way: a spawn, a removal, the engine's start clip, a
// warp. Whatever the order, one vehicle stands afterwards (or none), whole, and nothing of the
// old one is left, heard or pending.
#include <algorithm>
#include <cmath>
#include <string>

#include "WorldEventSession.h"

namespace test {
namespace world_events {

// The player acts while something is under way: the game takes the old vehicle apart as a new
// spawn begins, or the vehicle routine still waits for the driver's animation or the exhaust's
// smoke when the player spawns again or deletes. Whatever the order, one vehicle stands
// afterwards (or none, after Delete Vehicle), whole, and nothing of the old one is left.
enum class Choice { SpawnAgain, DeleteVehicle };

struct Race {
    const char* label;
    const char* before;  // played before the first spawn
    // Frames between the first spawn and the player's choice: the vehicle routine is then
    // waiting for whatever `before` holds back.
    int waitBeforeChoosing;
    Choice choice;
    const char* atPress;   // played after the frame the choice is pressed in
    const char* atAction;  // played after the frame the choice's action began in
    const char* restore;   // played once the choice is done
    bool reusesHandle;     // the game gives a handle of ours to an entity of its own
    bool carOnly;
};

const Race kRaces[] = {
    {"SpawnAgainAsTheGameDeletesTheOldBody", "", kSecond, Choice::SpawnAgain, "game-deletes body",
     "", "", false, false},
    {"SpawnAgainAndTheGameDeletesTheOldBodyInTheNextFrame", "", kSecond, Choice::SpawnAgain, "",
     "game-deletes body", "", false, false},
    {"SpawnAgainAsTheGameDeletesTheOldBase", "", kSecond, Choice::SpawnAgain, "game-deletes base",
     "", "", false, false},
    {"SpawnAgainWhileTheDriverAnimationLoads",
     "stream never anim-dict script_re@check_point@small_cart", 10, Choice::SpawnAgain, "",
     "stream normal anim-dict script_re@check_point@small_cart", "", false, false},
    {"SpawnAgainWhileTheExhaustSmokeLoads", "stream never ptfx core", kSecond, Choice::SpawnAgain,
     "", "stream normal ptfx core", "", false, true},
    {"DeleteWhileTheDriverAnimationLoads",
     "stream never anim-dict script_re@check_point@small_cart", 10, Choice::DeleteVehicle, "", "",
     "stream normal anim-dict script_re@check_point@small_cart", false, false},
    {"DeleteWhileTheExhaustSmokeLoads", "stream never ptfx core", kSecond, Choice::DeleteVehicle,
     "", "", "stream normal ptfx core", false, true},
    {"DeleteAsTheGameReusesAPartsHandle", "", kSecond, Choice::DeleteVehicle, "",
     "game-reuses PART", "", true, false},
    {"DeleteAsTheGameReusesTheFiguresHandle", "", kSecond, Choice::DeleteVehicle, "",
     "game-reuses driver", "", true, false},
    // In the very frame Delete Vehicle is chosen: the cart the game made on the base's handle
    // keeps its engine running.
    {"DeleteAsTheGameGivesTheBasesHandleToAVehicle", "", kSecond, Choice::DeleteVehicle,
     "game-reuses base vehicle", "", "", true, false},
};

class Races : public VehicleTable<Race> {};

TEST_P(Races, OneWholeVehicleOrNoneAndNothingOfTheOldOneLeft) {
    const Vehicle& vehicle = GetParam().vehicle;
    const Race& race = TheCase();
    Play(race.before);
    SpawnFromMenu(vehicle.row, vehicle.name, 600);
    Frames(race.waitBeforeChoosing);
    const std::set<std::int32_t> old = OurHandles();
    ASSERT_FALSE(old.empty());

    if (race.choice == Choice::SpawnAgain) {
        GoToVehicleRow(vehicle);
    } else {
        MoveTo("Delete Vehicle");
    }
    SelectWith(race.atPress, race.atAction);
    std::int32_t reused = 0;
    for (const std::int32_t handle : old) {
        const GameEntity* entity = session->world().entities.Find(handle);
        if (entity != nullptr && !entity->scriptMade) {
            reused = handle;
        } else {
            EXPECT_EQ(entity, nullptr) << "entity " << handle << " of the old vehicle left";
        }
    }
    EXPECT_EQ(reused != 0, race.reusesHandle);

    if (race.choice == Choice::DeleteVehicle) {
        // At once: the player shown, the engine silent, no control held back.
        Frames(2);
        EXPECT_TRUE(Player().visible);
        EXPECT_FALSE(EngineHeard());
        EXPECT_FALSE(AnyControlGuarded());
        EXPECT_TRUE(Ours().empty()) << Ours().size() << " entities of ours left";
        if (reused != 0) {
            const GameEntity* theirs = session->world().entities.Find(reused);
            ASSERT_NE(theirs, nullptr) << "the game's entity on a reused handle was deleted";
            EXPECT_TRUE(theirs->kind != EntityKind::Vehicle || theirs->engineOn)
                << "the engine of the game's vehicle on a reused handle was switched off";
        }
        // And for as long as anything that was under way could still arrive.
        int heardFrames = 0;
        for (int frame = 0; frame < kPastAssetWait; ++frame) {
            Frames(1);
            heardFrames += EngineHeard() || AnyControlGuarded() ? 1 : 0;
        }
        EXPECT_EQ(heardFrames, 0) << "the deleted vehicle's engine heard or guarding";
        EXPECT_TRUE(Player().visible);
        Play(race.restore);
        PressF7();
        SpawnFromMenu(kCar.row, kCar.name, 600);
    } else {
        Play(race.restore);
    }
    PressF7();
    Frames(kSecond);
    // Everything of ours is one vehicle: the base the player sits in and what rides on it.
    const GameEntity* base = OurVehicleThePlayerSitsIn();
    ASSERT_NE(base, nullptr) << "the player sits in no vehicle of ours";
    for (const GameEntity* entity : Ours()) {
        EXPECT_EQ(session->world().entities.Root(*entity), base)
            << "entity " << entity->handle << " of ours stands apart from the vehicle";
    }
    EXPECT_TRUE(EngineHeard());
    TheVehicleGoes(race.choice == Choice::SpawnAgain ? vehicle : kCar);
    EXPECT_EQ(Stale(), "");
}

INSTANTIATE_TEST_SUITE_P(Table, Races, ::testing::ValuesIn(OnBothVehicles(kRaces)), RowName<Race>);

// Delete Vehicle chosen in the frame the player, on foot beside the vehicle, presses the warp
// key, with the menu routine running first in each frame or last: the player is not seated in
// the vehicle being removed, is shown at once, hears no engine and is told nothing; the next
// vehicle is whole and seated.
class DeleteAndWarp : public EventSession, public ::testing::WithParamInterface<bool> {
protected:
    const Vehicle& TheVehicle() const override { return kCar; }
    bool RoutinesLastFirst() const override { return GetParam(); }
};

TEST_P(DeleteAndWarp, InTheSameFrameLeaveNothingPending) {
    SpawnFromMenu(kCar.row, kCar.name, 600);
    PressF7();
    Frames(kSecond);
    Play("leave-vehicle");
    Frames(5);
    ASSERT_EQ(OurVehicleThePlayerSitsIn(), nullptr);
    ASSERT_TRUE(Player().visible);
    PressF7();
    MoveTo("Delete Vehicle");
    ::testing::internal::CaptureStderr();
    SelectWith("control tap 0xCEFD9220", "");
    int hiddenFrames = 0;
    for (int frame = 0; frame < kSecond; ++frame) {
        Frames(1);
        hiddenFrames += Player().visible ? 0 : 1;
        EXPECT_FALSE(EngineHeard() || AnyControlGuarded()) << "frame " << frame;
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_LE(hiddenFrames, 2) << "the player hidden after Delete Vehicle";
    EXPECT_TRUE(Ours().empty()) << Ours().size() << " entities of ours left";
    EXPECT_EQ(Player().inVehicle, 0);
    EXPECT_EQ(said.find("did not seat"), std::string::npos) << said;
    PressF7();
    SpawnFromMenu(kCar.row, kCar.name, 600);
    PressF7();
    Frames(kSecond);
    NextCarDrives();
    EXPECT_EQ(Stale(), "");
}

INSTANTIATE_TEST_SUITE_P(RoutineOrder, DeleteAndWarp, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "VehicleRoutineFirst"
                                                           : "MenuRoutineFirst");
                         });

// Delete Vehicle with the player seated, whichever routine runs first in a frame: in every
// frame someone is seen where the player is, the player or the driver figure standing in for
// them, and the player stands beside where the vehicle was. The removal lets the vehicle
// routine have the frame between taking the player out and taking the vehicle apart: that
// frame shows the player again before the figure goes, or the player would blink out for a
// frame when the vehicle routine runs first.
class DeleteSeated : public EventSession, public ::testing::WithParamInterface<bool> {
protected:
    const Vehicle& TheVehicle() const override { return kCar; }
    bool RoutinesLastFirst() const override { return GetParam(); }
    bool FigureSeen() {
        const auto ours = Ours();
        return std::any_of(ours.begin(), ours.end(), [](const GameEntity* e) {
            return e->kind == EntityKind::Ped && e->visible;
        });
    }
};

TEST_P(DeleteSeated, ThePlayerIsSeenInEveryFrame) {
    SpawnFromMenu(kCar.row, kCar.name, 600);
    PressF7();
    Frames(kSecond);
    const GameEntity* base = OurVehicleThePlayerSitsIn();
    ASSERT_NE(base, nullptr);
    ASSERT_TRUE(FigureSeen() && !Player().visible) << "the figure drives in view";
    const standin::Vec3 was = base->position;
    PressF7();
    MoveTo("Delete Vehicle");
    session->TapControl(kAccept);
    std::string unseen;
    for (int frame = 0; frame < kSecond; ++frame) {
        Frames(1);
        if (!Player().visible && !FigureSeen()) {
            unseen += " " + std::to_string(frame);
        }
    }
    EXPECT_EQ(unseen, "") << "frames after the choice with neither the player nor the figure seen";
    EXPECT_TRUE(Ours().empty()) << Ours().size() << " entities of ours left";
    EXPECT_EQ(Player().inVehicle, 0);
    const standin::Vec3 at = Player().position;
    EXPECT_LT(std::hypot(at.x - was.x, at.y - was.y), 3.0f)
        << "the player is not beside the vehicle";
    EXPECT_EQ(Stale(), "");
}

INSTANTIATE_TEST_SUITE_P(RoutineOrder, DeleteSeated, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "VehicleRoutineFirst"
                                                           : "MenuRoutineFirst");
                         });

// The game takes the new body while the spawn still waits for the wheels' model: the spawn
// finishes what it can, and only then is what it built removed, all of it.
TEST_F(CarEvents, TheBodyTakenWhileTheSpawnWaitsForAPartLeavesNothing) {
    ::testing::internal::CaptureStderr();
    Play("stream never model PARTMODEL");
    PressF7();
    GoToVehicleRow(kCar);
    session->TapControl(kAccept);
    Frames(12);
    Play("game-deletes body");
    Frames(5);
    Play("stream normal model PARTMODEL");
    FramesUntil([&] { return MenuShown(); }, 600, "the menu drawn again");
    Frames(kSecond);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Ours().empty()) << Ours().size() << " entities of ours left";
    EXPECT_TRUE(Player().visible);
    EXPECT_NE(said.find("took away the body"), std::string::npos) << said;
    EXPECT_EQ(Stale(), "");
}

// Delete Vehicle while the engine's start clip plays (the engine switched off and on again):
// no idle loop starts for the vehicle gone meanwhile, and no second stop clip follows.
TEST_F(CarEvents, DeleteDuringTheStartClipStartsNoIdle) {
    const auto voices = [&](std::uint32_t rate, bool looping) { return Voices(rate, looping); };
    SpawnTheCar();
    ASSERT_EQ(voices(kIdle, true), 1);
    const std::uint32_t engineKey = standin::HashOfName("INPUT_REVEAL_HUD");
    session->TapControl(engineKey);
    Frames(2);
    ASSERT_EQ(voices(kStop, false), 1) << "switched off";
    session->TapControl(engineKey);
    Frames(3);
    ASSERT_EQ(voices(kStart, false), 2) << "switched on again";
    PressF7();
    MoveTo("Delete Vehicle");
    ASSERT_EQ(voices(kIdle, true), 1) << "past the start pause before the delete";
    SelectWith("", "");
    Frames(kSecond);
    EXPECT_TRUE(Ours().empty());
    EXPECT_EQ(voices(kIdle, true), 1) << "an idle loop started for a deleted vehicle";
    EXPECT_EQ(voices(kStop, false), 1) << "a stop clip for an idle that never ran";
    EXPECT_FALSE(EngineHeard());
}

// Spawning again while the engine's start clip plays: the old car's pause ends on a vehicle
// that is not its own, so the new car starts with a clip and an idle of its own.
TEST_F(CarEvents, SpawnAgainDuringTheStartClipGivesTheNewCarItsOwnStart) {
    SpawnTheCar();
    const std::uint32_t engineKey = standin::HashOfName("INPUT_REVEAL_HUD");
    session->TapControl(engineKey);
    Frames(2);
    session->TapControl(engineKey);
    Frames(3);
    ASSERT_EQ(Voices(kStart, false), 2) << "switched on again";
    PressF7();
    GoToVehicleRow(kCar);
    SelectWith("", "");
    PressF7();
    Frames(2 * kSecond);
    EXPECT_EQ(Voices(kStart, false), 3) << "the new car's start clip";
    EXPECT_EQ(Voices(kIdle, true), 2) << "the first car's idle and the new car's";
    EXPECT_TRUE(EngineHeard());
    EXPECT_EQ(Stale(), "");
}

// Delete Vehicle in the frames around the one the exhaust smoke's asset arrives in: whichever
// comes first, the deleted car's engine never starts and nothing guards the controls after.
TEST_F(CarEvents, DeleteAroundTheFrameTheSmokeArrivesLeavesTheEngineSilent) {
    constexpr int kLoadFrames = 40;
    auto& streaming = session->world().streaming;
    streaming.particleAssets.loadFrames = kLoadFrames;
    const std::uint32_t core = standin::HashOfName("core");
    for (int k = -3; k <= 3; ++k) {
        SCOPED_TRACE(k);
        Play("stream never ptfx core\nstream normal ptfx core");  // asked for afresh
        SpawnFromMenu(kCar.row, kCar.name, 600);
        FramesUntil([&] { return streaming.particleAssets.requests.count(core) != 0; }, 200,
                    "the smoke asked for");
        const int arrives = streaming.particleAssets.requests[core].frame + kLoadFrames;
        MoveTo("Delete Vehicle");
        const int pressAt = arrives + k - 1;
        ASSERT_LT(session->world().frame, pressAt);
        Frames(pressAt - session->world().frame);
        SelectWith("", "");
        int heardFrames = 0;
        for (int frame = 0; frame < 3 * kSecond; ++frame) {
            Frames(1);
            heardFrames += EngineHeard() || AnyControlGuarded() ? 1 : 0;
        }
        EXPECT_EQ(heardFrames, 0) << "the deleted car's engine heard or guarding";
        EXPECT_TRUE(Ours().empty());
    }
}

}  // namespace world_events
}  // namespace test
