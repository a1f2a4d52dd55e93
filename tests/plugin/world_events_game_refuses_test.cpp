// The game refuses or withholds: a warp it does not take up, an asset that never loads, a
// creation that makes nothing, a copy of the player it does not make. Each is played on a car
// and on a helicopter the player drives, with the outcomes of every event asked of it; the
// plug-in says so in one line and goes on.
#include "WorldEventSession.h"

namespace test {
namespace world_events {

const Event kGameRefuses[] = {
    Event("WarpRefused")
        .Does("leave-vehicle\nframes 5\nrefuse-next-warp\ncontrol tap 0xCEFD9220")
        .Within(kSecond)
        .Logs("the game did not seat the player"),
    Event("WarpRefusedAcrossTheClockWrap")
        .Does("leave-vehicle\nframes 5\ngame-clock 2147483547\nrefuse-next-warp\ncontrol tap "
              "0xCEFD9220")
        .Within(kSecond)
        .Logs("the game did not seat the player"),
    Event("DriverDictionaryNeverLoads")
        .Before("stream never anim-dict script_re@check_point@small_cart")
        .Restores("stream normal anim-dict script_re@check_point@small_cart")
        .Within(kPastAssetWait)
        .Logs("animation dictionary \"script_re@check_point@small_cart\" did not load")
        .EngineRunsOn(),
    Event("DriverDictionaryNeverLoadsAcrossTheClockWrap")
        .Before(NEAR_THE_CLOCK_WRAP "stream never anim-dict script_re@check_point@small_cart")
        .Restores("stream normal anim-dict script_re@check_point@small_cart")
        .Within(kPastAssetWait)
        .Logs("animation dictionary \"script_re@check_point@small_cart\" did not load")
        .EngineRunsOn(),
    Event("ExhaustAssetNeverLoads")
        .Before("stream never ptfx core")
        .Restores("stream normal ptfx core")
        .Within(kPastAssetWait)
        .Logs("particle asset \"core\" did not load")
        .OnTheCarOnly()
        .EngineRunsOn(),
    Event("BodyModelNeverLoads")
        .Before("stream never model BODY")
        .Restores("stream normal model BODY")
        .Within(kSecond)
        .Logs("did not load within"),
    Event("BodyCreationFails")
        .Before("create-fails BODY")
        .Within(kSecond)
        .Logs("the game made nothing of model"),
    Event("BaseCreationFails")
        .Before("create-fails BASE")
        .Within(kSecond)
        .Logs("the game made nothing of model"),
    Event("PartCreationFails")
        .Before("create-fails PARTMODEL")
        .Within(kSecond)
        .Logs("the game made nothing of model"),
    Event("PlayerCopyFails")
        .Before("create-fails player_zero")
        .Within(kSecond)
        .Logs("the game made no copy of the player"),
};

class GameRefuses : public WorldEvents {};

TEST_P(GameRefuses, ThePlayerKeepsControlNothingIsLeftAndTheNextVehicleDrives) {
    PlayTheEvent();
}

INSTANTIATE_TEST_SUITE_P(Table, GameRefuses, ::testing::ValuesIn(OnBothVehicles(kGameRefuses)),
                         RowName<Event>);

}  // namespace world_events
}  // namespace test
