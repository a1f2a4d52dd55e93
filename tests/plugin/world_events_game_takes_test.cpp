// The game takes from the world under the plug-in: it deletes the base, the body, a part or
// the driver figure, wrecks the vehicle, kills the player, seats them on a horse or moves them
// in a cut scene, or hands a handle of ours to an entity of its own. Each is played on a car and
// on a helicopter the player drives, and the same outcomes are asked of every row.
#include "WorldEventSession.h"

namespace test {
namespace world_events {

const Event kGameTakes[] = {
    Event("GameDeletesTheBase")
        .Does("game-deletes base")
        .Within(kSecond)
        .StopsTheEngine()
        .Logs("the game took away the base vehicle"),
    Event("GameDeletesTheBody")
        .Does("game-deletes body")
        .Within(kSecond)
        .StopsTheEngine()
        .Logs("the game took away the body"),
    Event("GameDeletesAPart").Does("game-deletes PART").Within(kSecond),
    Event("GameDeletesTheDriverFigure").Does("game-deletes driver").Within(kSecond),
    Event("ExplosionWrecksIt").Does("wreck").Within(kSecond).StopsTheEngine().Logs("is wrecked"),
    Event("PlayerDiesAndRespawns")
        .Does("player-dies 40 40 0")
        .Within(5 * kSecond)
        .StopsTheEngine()
        .Logs("the player died"),
    // The game seats nobody on a horse in a vehicle: the player gets off for the next one.
    Event("PlayerMountsAHorse").Does("mount-horse").Restores("player 0 0 0").Within(kSecond),
    Event("CutSceneMovesThePlayer").Does("cutscene -30 10 0").Within(kSecond),
    Event("HandleOfTheBaseReused")
        .Does("game-reuses base")
        .Within(kSecond)
        .StopsTheEngine()
        .ReusesAHandle()
        .Logs("the game took away the base vehicle"),
    Event("HandleOfAPartReused").Does("game-reuses PART").Within(kSecond).ReusesAHandle(),
};

class GameTakes : public WorldEvents {};

TEST_P(GameTakes, ThePlayerKeepsControlNothingIsLeftAndTheNextVehicleDrives) {
    PlayTheEvent();
}

INSTANTIATE_TEST_SUITE_P(Table, GameTakes, ::testing::ValuesIn(OnBothVehicles(kGameTakes)),
                         RowName<Event>);

// The game takes one wheel from the middle of the list: the wheels after it keep their own
// places, frame after frame, rather than taking their neighbours'.
TEST_F(CarEvents, AWheelTakenFromTheMiddleLeavesTheOthersInTheirPlaces) {
    SpawnTheCar();
    auto places = WheelPlaces();
    ASSERT_EQ(places.size(), 4u);
    Play("game-deletes wheel 1");
    session->SetControl(standin::HashOfName("INPUT_MOVE_UP_ONLY"), true);
    Frames(kSecond);
    places.erase(places.begin());
    const auto after = WheelPlaces();
    ASSERT_EQ(after.size(), 3u);
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_NEAR(after[i].first, places[i].first, 1e-4f) << "wheel " << i + 2;
        EXPECT_NEAR(after[i].second, places[i].second, 1e-4f) << "wheel " << i + 2;
    }
    EXPECT_EQ(Stale(), "");
}

}  // namespace world_events
}  // namespace test
