// The vehicle routine's waits wake to the world as it is: for the driver's animation, the
// exhaust's smoke, the engine's start clip and a warp the game takes up late; an asset that
// comes late is used when it comes, and a wait across the game clock's wrap ends at its limit.
#include "WorldEventSession.h"

namespace test {
namespace world_events {

// The game acts while the vehicle routine waits in a step: for the driver's animation as the
// figure is seated, or for the exhaust's smoke as the engine starts. Every wait wakes to the
// world as it is: a vehicle without its base or body is removed within a few frames, with
// the player shown and no engine; a light or an exhaust taken meanwhile is neither lit nor
// smoked when the asset comes, and the game's entity on a reused handle is left alone.
struct Wake {
    const char* label;
    const char* before;  // holds the vehicle routine in its wait
    int waitFrames;      // from the spawn to the event
    const char* event;
    const char* restore;  // the asset arrives
    bool losesVehicle;    // the base or the body
    bool reusesHandle;
    bool carOnly;
};

#define ANIM_NEVER "stream never anim-dict script_re@check_point@small_cart"
#define ANIM_NORMAL "stream normal anim-dict script_re@check_point@small_cart"

const Wake kWakes[] = {
    {"BodyTakenWhileTheDriverAnimationLoads", ANIM_NEVER, 10, "game-deletes body", ANIM_NORMAL,
     true, false, false},
    {"BaseTakenWhileTheDriverAnimationLoads", ANIM_NEVER, 10, "game-deletes base", ANIM_NORMAL,
     true, false, false},
    {"BodyTakenWhileTheSmokeLoads", "stream never ptfx core", kSecond, "game-deletes body",
     "stream normal ptfx core", true, false, true},
    {"BaseTakenWhileTheSmokeLoads", "stream never ptfx core", kSecond, "game-deletes base",
     "stream normal ptfx core", true, false, true},
    {"ALightTakenAndAnExhaustsHandleReusedWhileTheSmokeLoads", "stream never ptfx core", kSecond,
     "game-deletes light\ngame-reuses exhaust", "stream normal ptfx core", false, true, true},
    {"AnExhaustTakenAndALightsHandleReusedWhileTheSmokeLoads", "stream never ptfx core", kSecond,
     "game-deletes exhaust\ngame-reuses light", "stream normal ptfx core", false, true, true},
    // Until it is dressed and seated on the body, the figure is a ped like any other.
    {"TheFigureTakenWhileTheDriverAnimationLoads", ANIM_NEVER, 10, "game-deletes ped", ANIM_NORMAL,
     false, false, true},
    {"TheFiguresHandleReusedWhileTheDriverAnimationLoads", ANIM_NEVER, 10, "game-reuses ped",
     ANIM_NORMAL, false, true, true},
};

class Wakes : public VehicleTable<Wake> {};

TEST_P(Wakes, TheWaitWakesToTheWorldAsItIs) {
    const Vehicle& vehicle = GetParam().vehicle;
    const Wake& wake = TheCase();
    constexpr int kFewFrames = 5;
    Play(wake.before);
    SpawnFromMenu(vehicle.row, vehicle.name, 600);
    PressF7();
    Frames(wake.waitFrames);
    ASSERT_NE(OurVehicleThePlayerSitsIn(), nullptr);
    ASSERT_FALSE(EngineHeard()) << "the wait is over before the event";
    ::testing::internal::CaptureStderr();
    Play(wake.event);

    std::int32_t reused = 0;
    for (const auto& [handle, frame] : session->world().entities.goneHandles) {
        if (session->world().entities.Find(handle) != nullptr) {
            reused = handle;
        }
    }
    ASSERT_EQ(reused != 0, wake.reusesHandle);

    const std::uint64_t seatedGlobal = session->world().globals[kSeatedGlobal];
    const int knockOff = Player().knockOffVehicle;
    if (wake.losesVehicle) {
        Frames(kFewFrames);
        EXPECT_TRUE(Player().visible) << "the player left invisible";
        EXPECT_TRUE(Ours().empty()) << Ours().size() << " entities of ours left";
        // And for as long as the wait could have lasted.
        int wrongFrames = 0;
        for (int frame = 0; frame < kPastAssetWait; ++frame) {
            Frames(1);
            wrongFrames += EngineHeard() || AnyControlGuarded() || !Player().visible ? 1 : 0;
        }
        EXPECT_EQ(wrongFrames, 0) << "frames with the engine heard, a control guarded or the "
                                     "player hidden after the vehicle was removed";
        // Nobody was seated: neither the game's scripts nor the player's seatbelt are told so.
        EXPECT_EQ(session->world().globals[kSeatedGlobal], seatedGlobal);
        EXPECT_EQ(Player().knockOffVehicle, knockOff);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("the rest of it is removed"), std::string::npos) << said;
    } else {
        Frames(kFewFrames);
        Play(wake.restore);
        Frames(kSecond);
        ::testing::internal::GetCapturedStderr();
        const GameEntity* base = OurVehicleThePlayerSitsIn();
        ASSERT_NE(base, nullptr);
        EXPECT_TRUE(base->engineOn);
        EXPECT_TRUE(EngineHeard());
        // Smoke only on exhausts that stand, one effect each; every light that stands lit.
        int smoking = 0;
        for (const standin::ParticleEffect& effect : session->world().particles.effects) {
            if (!effect.running) {
                continue;
            }
            const GameEntity* on = session->world().entities.Find(effect.entity);
            ASSERT_NE(on, nullptr) << "smoke started on a gone entity " << effect.entity;
            EXPECT_TRUE(on->scriptMade) << "smoke started on the game's entity " << effect.entity;
            ++smoking;
        }
        const auto standing = [&](const char* key) {
            const std::uint32_t model = standin::HashOfName(
                key == std::string("exhaust") ? "p_pebble04x" : "p_steamerlight01x");
            std::vector<const GameEntity*> found;
            for (const GameEntity* entity : Ours()) {
                if (entity->model == model) {
                    found.push_back(entity);
                }
            }
            return found;
        };
        EXPECT_EQ(smoking, static_cast<int>(standing("exhaust").size()));
        EXPECT_FALSE(standing("exhaust").empty());
        for (const GameEntity* light : standing("light")) {
            EXPECT_TRUE(light->visible) << "light " << light->handle << " not lit";
        }
    }
    // The game's entity on a reused handle: shown, carrying nothing of ours, and left where it
    // stood by Delete Vehicle.
    standin::Vec3 reusedAt;
    const auto theirsIntact = [&] {
        if (reused == 0) {
            return;
        }
        const GameEntity* theirs = session->world().entities.Find(reused);
        ASSERT_NE(theirs, nullptr) << "the game's entity on a reused handle was deleted";
        EXPECT_EQ(theirs->attachedTo, 0);
        EXPECT_TRUE(theirs->visible);
        EXPECT_FALSE(theirs->scriptMade);
        reusedAt = theirs->position;
    };
    theirsIntact();
    const standin::Vec3 before = reusedAt;

    DeleteFromMenu();
    EXPECT_TRUE(Ours().empty()) << Ours().size() << " entities of ours left after Delete Vehicle";
    theirsIntact();
    EXPECT_TRUE(Near(before, reusedAt)) << "the game's entity was moved";
    Play(wake.restore);
    SpawnFromMenu(kCar.row, kCar.name, 600);
    PressF7();
    Frames(kSecond);
    NextCarDrives();
    EXPECT_EQ(Stale(), "");
}

INSTANTIATE_TEST_SUITE_P(Table, Wakes, ::testing::ValuesIn(OnBothVehicles(kWakes)), RowName<Wake>);

// The game keeps a request pending until the asset arrives: the driver's animation that comes
// a second late seats the figure then, and the smoke that comes two seconds late starts then,
// neither at the wait's limit and neither with a line.
struct Late {
    const char* label;
    const char* line;
    std::uint32_t arrivesMs;
    bool smoke;  // else the driver figure
    bool carOnly;
};

const Late kLates[] = {
    {"DriverAnimationASecondLate", "stream late anim-dict script_re@check_point@small_cart 1000",
     1000, false, false},
    {"SmokeTwoSecondsLate", "stream late ptfx core 2000", 2000, true, true},
};

class LateAssets : public VehicleTable<Late> {};

TEST_P(LateAssets, ArriveWhenTheyComeNotAtTheLimit) {
    const Vehicle& vehicle = GetParam().vehicle;
    const Late& late = TheCase();
    const std::uint32_t frameMs = session->world().frameStepMs;
    Play(late.line);
    ::testing::internal::CaptureStderr();
    PressF7();
    GoToVehicleRow(vehicle);
    session->TapControl(kAccept);
    const auto arrived = [&] {
        if (late.smoke) {
            for (const standin::ParticleEffect& effect : session->world().particles.effects) {
                if (effect.running) {
                    return true;
                }
            }
            return false;
        }
        const auto ours = Ours();
        return std::any_of(ours.begin(), ours.end(), [](const GameEntity* e) {
            return e->kind == EntityKind::Ped && e->attachedTo != 0;
        });
    };
    FramesUntil(arrived, kPastAssetWait, "the late asset's figure or smoke");
    // From the plug-in's request of the asset.
    const standin::Streaming& streaming = session->world().streaming;
    const std::uint32_t requestedAt =
        late.smoke ? streaming.particleAssets.requests.at(standin::HashOfName("core")).tick
                   : streaming.animDictionaries.requests.at(kDriverDictionary).tick;
    const std::uint32_t tookMs = session->world().tick - requestedAt;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_GE(tookMs, late.arrivesMs);
    EXPECT_LE(tookMs, late.arrivesMs + 3 * frameMs) << "not when the asset came";
    EXPECT_EQ(said.find("did not load"), std::string::npos) << said;
    EXPECT_NE(OurVehicleThePlayerSitsIn(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, LateAssets, ::testing::ValuesIn(OnBothVehicles(kLates)),
                         RowName<Late>);

// The game takes the body while the engine's start clip plays, the vehicle routine asleep in
// the clip's pause: when it wakes, no idle loop starts for what is left, no stop clip follows
// an idle that never ran, and the rest is removed with the player shown.
TEST_F(CarEvents, TheBodyTakenDuringTheStartClipStartsNoIdle) {
    SpawnFromMenu(kCar.row, kCar.name, 600);
    PressF7();
    FramesUntil([&] { return Voices(kStart, false) > 0; }, 200, "the start clip");
    Frames(5);
    ASSERT_EQ(Voices(kIdle, true), 0) << "past the start pause before the event";
    Play("game-deletes body");
    Frames(kSecond);
    EXPECT_EQ(Voices(kIdle, true), 0) << "an idle loop started for a vehicle without its body";
    EXPECT_EQ(Voices(kStop, false), 0) << "a stop clip for an idle that never ran";
    EXPECT_FALSE(EngineHeard());
    EXPECT_TRUE(Ours().empty()) << Ours().size() << " entities of ours left";
    EXPECT_TRUE(Player().visible);
    EXPECT_EQ(Stale(), "");
}

// The game's clock near the end of its signed range: the driver's animation that never comes
// is given up after its five seconds, not at once and not never, across the wrap.
TEST_F(CarEvents, AnAssetWaitAcrossTheClockWrapGivesUpAfterItsLimit) {
    Play(NEAR_THE_CLOCK_WRAP "stream never anim-dict script_re@check_point@small_cart");
    ::testing::internal::CaptureStderr();
    SpawnTheCar();
    Frames(2 * kSecond);  // three seconds in: the clock has wrapped
    EXPECT_FALSE(Player().visible) << "the wait gave up early";
    Frames(3 * kSecond);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("did not load within"), std::string::npos) << said;
    EXPECT_TRUE(Player().visible) << "the wait never gave up";
}

// A warp the game takes up at once, or a little late but within the grace, seats the player
// without showing them for a single frame on the way and says nothing; one taken up after the
// grace shows them meanwhile and says so, and seats them all the same.
TEST_F(CarEvents, WarpsTakenUpAtOnceOrLateSeatWithoutAFlicker) {
    struct Case {
        int lateFrames;
        bool withinGrace;
    };
    SpawnTheCar();
    for (const Case c : {Case{0, true}, Case{20, true}, Case{45, false}}) {
        SCOPED_TRACE(c.lateFrames);
        Play("leave-vehicle");
        Frames(5);
        ASSERT_TRUE(Player().visible);
        ASSERT_EQ(OurVehicleThePlayerSitsIn(), nullptr);
        // Near the clock's wrap, so that the grace runs across it.
        Play(("game-clock 2147483547\nwarp-late " + std::to_string(c.lateFrames)).c_str());
        ::testing::internal::CaptureStderr();
        session->TapControl(kWarpControl);
        Frames(1);
        int shownFrames = 0;
        for (int frame = 0; frame < kSecond && OurVehicleThePlayerSitsIn() == nullptr; ++frame) {
            Frames(1);
            shownFrames += Player().visible ? 1 : 0;
        }
        Frames(5);
        const std::string said = ::testing::internal::GetCapturedStderr();
        ASSERT_NE(OurVehicleThePlayerSitsIn(), nullptr);
        EXPECT_FALSE(Player().visible);
        if (c.withinGrace) {
            EXPECT_EQ(shownFrames, 0);
            EXPECT_EQ(said.find("did not seat"), std::string::npos) << said;
        } else {
            EXPECT_GT(shownFrames, 0);
            EXPECT_NE(said.find("did not seat"), std::string::npos) << said;
        }
    }
}

}  // namespace world_events
}  // namespace test
