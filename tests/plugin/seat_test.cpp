// The driver's seat, the horse, the engine switch, the speedometer and the camera distance,
// played as the player plays them: a vehicle spawned from the menu, controls pressed, and
// the stand-in's world read back.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "PluginSession.h"
#include "world/Events.h"
#include "world/Seats.h"

namespace test {
namespace {

using standin::EntityKind;
using standin::GameEntity;
using standin::ParticleEffect;
using standin::Vec3;

constexpr std::int32_t kSeatedGlobal = 1415412;

// The driver figure and the engine each wait a couple of frames for an asset of the game,
// then the engine sound pauses the vehicle routine for 600 ms (38 frames) as it starts.
constexpr int kSeatSettleFrames = 50;

// A car with two exhausts and two headlights, a bike, and two planes, each with its own seat (the
// second with a distance list that is no list).
constexpr char kConfig[] = R"({"Config": {"AltHandling": false, "Vehicles": {
  "Rig": {"type": "car", "objectModel": "p_cart01x", "attachOffsets": [0, 0, 0.15, 0, 0, 0],
    "cloneOffsets": {"x": 0.3, "y": -0.2, "z": 0.5, "rx": 0, "ry": 0, "rz": 10},
    "soundType": "vintage", "frontWheelModel": "p_wheelbarrow01x",
    "rearWheelModel": "p_wheelbarrow01x",
    "exhaustOffsets": [{"x": -0.4, "y": -2, "z": 0}, {"x": 0.4, "y": -2, "z": 0}],
    "headlightOffsets": [{"x": -0.6, "y": 2, "z": 0, "rx": 0, "ry": 0, "rz": 0},
                         {"x": 0.6, "y": 2, "z": 0, "rx": 0, "ry": 0, "rz": 0}],
    "ThirdPersonCamDistances": [3, 6, 10]},
  "Dart": {"type": "bike", "objectModel": "p_cart01x", "attachOffsets": [0, 0, 0.15, 0, 0, 0],
    "cloneOffsets": {"x": 0, "y": -0.2, "z": 0.5, "rx": 0, "ry": 0, "rz": 0},
    "soundType": "vintage", "frontWheelModel": "p_wheelbarrow01x",
    "rearWheelModel": "p_wheelbarrow01x", "ThirdPersonCamDistances": [3]},
  "Kite": {"type": "plane", "objectModel": "p_canoe01x", "attachOffsets": [0, 0, 0.5, 0, 0, 0],
    "cloneOffsets": {"x": 0, "y": -0.8, "z": 0.45, "rx": 0, "ry": 0, "rz": 0},
    "soundType": "plane", "propellerModel": "p_wheelbarrow01x",
    "propellerOffsets": {"x": 0, "y": 3.2, "z": 0.6, "rx": 0, "ry": 0, "rz": 0},
    "ThirdPersonCamDistances": [7]},
  "Skiff": {"type": "plane", "objectModel": "p_canoe01x", "attachOffsets": [0, 0, 0.5, 0, 0, 0],
    "cloneOffsets": {"x": 0, "y": -0.8, "z": 0.45, "rx": 0, "ry": 0, "rz": 0},
    "soundType": "plane", "propellerModel": "p_wheelbarrow01x",
    "propellerOffsets": {"x": 0, "y": 3.2, "z": 0.6, "rx": 0, "ry": 0, "rz": 0},
    "ThirdPersonCamDistances": "far"}}}})";

class Seat : public PluginSession {
protected:
    void SetUp() override {
        const std::string config = kConfig;
        Start({}, &config);
    }

    void OpenRootPage() {
        if (!MenuShown()) {
            PressF7();
        }
        ASSERT_EQ(Title(), "ADDON VEHICLES");
    }
    // Spawns from the menu, closes it, and lets the seat and the engine settle.
    void Spawn(int typeRow, const std::string& name) {
        SpawnAndClose(typeRow, name, kSeatSettleFrames);
    }
    // Removed from the menu, which is closed again.
    void Delete() {
        DeleteFromMenu();
        PressF7();
    }
    void Toggle(const std::string& option) {
        OpenRootPage();
        MoveTo("Vehicle Options");
        Select();
        MoveTo(option);
        Select();
        Back();
        PressF7();
    }
    // "Attach Horse" on, a horse as the player's last mount, and the car spawned with them.
    std::int32_t SpawnWithHorse() {
        Toggle("Attach Horse");
        const std::int32_t horse =
            World()
                .entities.Create(EntityKind::Ped, standin::HashOfName("a_c_horse_morgan"), {})
                .handle;
        Player().lastMount = horse;
        Spawn(kCarRow, "Rig");
        return horse;
    }

    // The one entity of the kind (and model) the plug-in made, or the game's own too.
    GameEntity* Only(EntityKind kind, const char* model, bool madeByThePlugin = false) {
        GameEntity* found = nullptr;
        for (auto& [handle, entity] : World().entities.all) {
            if (entity.exists && entity.kind == kind && handle != World().entities.playerPed &&
                (model == nullptr || entity.model == standin::HashOfName(model)) &&
                (!madeByThePlugin || entity.scriptMade)) {
                EXPECT_EQ(found, nullptr) << "a second " << (model ? model : "entity");
                found = &entity;
            }
        }
        return found;
    }
    // The driver figure: the coach's team are peds too, the game's own.
    GameEntity* Clone() { return Only(EntityKind::Ped, nullptr, true); }
    std::vector<ParticleEffect> RunningSmoke() {
        std::vector<ParticleEffect> running;
        for (const ParticleEffect& effect : World().particles.effects) {
            if (effect.running && World().entities.Find(effect.entity) != nullptr) {
                running.push_back(effect);
            }
        }
        return running;
    }
    std::size_t CallsTo(Native native) {
        return session->CallsTo(static_cast<std::uint64_t>(native)).size();
    }
};

TEST_F(Seat, GettingInHidesThePlayerAndSeatsAnAnimatedCopyGettingOutUndoesIt) {
    Spawn(kCarRow, "Rig");
    const GameEntity* base = Base();
    const GameEntity* body = Only(EntityKind::Object, "p_cart01x");
    ASSERT_NE(base, nullptr);
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(Player().visible);

    const GameEntity* clone = Clone();
    ASSERT_NE(clone, nullptr) << "the driver figure";
    EXPECT_EQ(clone->model, Player().model);
    EXPECT_EQ(clone->attachedTo, body->handle);
    EXPECT_TRUE(Near(clone->offset, Vec3{0.3f, -0.2f, 0.5f}));
    EXPECT_TRUE(Near(clone->attachRotation, Vec3{0.0f, 0.0f, 10.0f}));
    EXPECT_TRUE(clone->visible);
    EXPECT_EQ(clone->animDictionary, "script_re@check_point@small_cart");
    EXPECT_EQ(clone->animName, "int_loop_driver");
    EXPECT_EQ(Player().knockOffVehicle, 1) << "the seatbelt is on at load";
    EXPECT_EQ(clone->knockOffVehicle, 1);
    EXPECT_EQ(World().globals[kSeatedGlobal], 2u);

    // The animation is played only once the dictionary has answered loaded, after a wait.
    bool waited = false;
    bool loaded = false;
    for (const auto& call : session->Calls()) {
        if (call.name == "HAS_ANIM_DICT_LOADED") {
            (call.Result() == true ? loaded : waited) = true;
        } else if (call.name == "TASK_PLAY_ANIM") {
            EXPECT_TRUE(waited && loaded) << "played before its dictionary loaded";
            break;
        }
    }

    // The game shows the player again at times of its own; the seat hides it every frame.
    Player().visible = true;
    Frames(1);
    EXPECT_FALSE(Player().visible);

    // Out of the seat: the figure goes, the player comes back, the engine runs on.
    Player().inVehicle = 0;
    Frames(1);
    EXPECT_TRUE(Player().visible);
    EXPECT_EQ(Clone(), nullptr);
    EXPECT_TRUE(Base()->engineOn);
}

// A removal while the vehicle routine waits for an asset (the driver's animation, or the
// smoke) clears the seat without the seat step seeing the player get out: the player must
// come back, and the interrupted seating or start must leave the next vehicle its own.
class RemovalDuringAWait : public Seat, public ::testing::WithParamInterface<const char*> {};

TEST_P(RemovalDuringAWait, StillShowsThePlayerAndTheNextVehicleStarts) {
    const std::string slowed = GetParam();
    int& loadFrames = slowed == "Animation" ? World().streaming.animDictionaries.loadFrames
                                            : World().streaming.particleAssets.loadFrames;
    loadFrames = 60;
    Spawn(kCarRow, "Rig");
    ASSERT_FALSE(Player().visible);
    Delete();
    Frames(70);
    EXPECT_TRUE(Player().visible);
    EXPECT_EQ(Clone(), nullptr);
    EXPECT_EQ(Base(), nullptr);
    EXPECT_TRUE(RunningSmoke().empty()) << "nothing started for a vehicle that is gone";

    loadFrames = 2;
    Spawn(kCarRow, "Rig");
    ASSERT_NE(Base(), nullptr);
    ASSERT_NE(Clone(), nullptr);
    EXPECT_EQ(Clone()->attachedTo, Only(EntityKind::Object, "p_cart01x")->handle);
    EXPECT_TRUE(Base()->engineOn) << "started by itself";
    EXPECT_EQ(RunningSmoke().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Slowed, RemovalDuringAWait, ::testing::Values("Animation", "Smoke"));

TEST_F(Seat, WithTheSeatbeltOffOnlyThePlayerMayBeKnockedOff) {
    Toggle("Seatbelt");
    Spawn(kCarRow, "Rig");
    EXPECT_EQ(Player().knockOffVehicle, 2);
    ASSERT_NE(Clone(), nullptr);
    EXPECT_EQ(Clone()->knockOffVehicle, 1);
}

// The warp key seats a player standing within reach: 5 metres of a car or bike, 2 with the
// horse along, 7 of anything else. The first seating starts the engine by itself.
struct WarpCase {
    const char* name;
    int typeRow;
    const char* vehicle;
    bool horse;
    float distance;
    bool warps;
};

void PrintTo(const WarpCase& c, std::ostream* out) {
    *out << c.name;
}

class Warp : public Seat, public ::testing::WithParamInterface<WarpCase> {};

TEST_P(Warp, SeatsThePlayerOnlyWithinReach) {
    const WarpCase& c = GetParam();
    Toggle("Spawn In Vehicle");
    if (c.horse) {
        Toggle("Attach Horse");
    }
    Spawn(c.typeRow, c.vehicle);
    GameEntity* base = Base();
    ASSERT_NE(base, nullptr);
    ASSERT_EQ(Player().inVehicle, 0);
    EXPECT_EQ(Clone(), nullptr);
    EXPECT_FALSE(base->engineOn) << "no driver yet";

    const Vec3 at = World().entities.WorldPosition(*base);
    Player().position = Vec3{at.x + c.distance * 0.6f, at.y + c.distance * 0.8f, at.z};
    session->TapControl(kWarpControl);
    Frames(kSeatSettleFrames);
    EXPECT_EQ(Player().inVehicle, c.warps ? base->handle : 0);
    EXPECT_EQ(Player().vehicleSeat, c.warps ? -1 : 0);
    EXPECT_EQ(Clone() != nullptr, c.warps);
    EXPECT_EQ(Player().visible, !c.warps);
    EXPECT_EQ(base->engineOn, c.warps);
}

INSTANTIATE_TEST_SUITE_P(
    Reach, Warp,
    ::testing::Values(WarpCase{"CarWithin5", kCarRow, "Rig", false, 4.9f, true},
                      WarpCase{"CarBeyond5", kCarRow, "Rig", false, 5.1f, false},
                      WarpCase{"CarAt6", kCarRow, "Rig", false, 6.0f, false},
                      WarpCase{"CarWithHorseWithin2", kCarRow, "Rig", true, 1.9f, true},
                      WarpCase{"CarWithHorseBeyond2", kCarRow, "Rig", true, 2.1f, false},
                      WarpCase{"BikeWithin5", kBikeRow, "Dart", false, 4.9f, true},
                      WarpCase{"BikeBeyond5", kBikeRow, "Dart", false, 5.1f, false},
                      WarpCase{"BikeWithHorseWithin2", kBikeRow, "Dart", true, 1.9f, true},
                      WarpCase{"BikeWithHorseBeyond2", kBikeRow, "Dart", true, 2.1f, false},
                      WarpCase{"PlaneAt6", kPlaneRow, "Kite", false, 6.0f, true},
                      WarpCase{"PlaneBeyond7", kPlaneRow, "Kite", false, 7.1f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// F holds the game's enter and its leave control together, as the key does in the game. A
// seated player pressing it gets out beside the door: the figure goes, the player is shown,
// and nothing is said. On foot beside the vehicle it seats them again through the warp key,
// never shown again once hidden on the way, with one line at most.
TEST_F(Seat, FGetsThePlayerOutAndInAgain) {
    Spawn(kCarRow, "Rig");
    GameEntity* base = Base();
    ASSERT_NE(base, nullptr);
    ASSERT_EQ(Player().inVehicle, base->handle);
    ASSERT_NE(Clone(), nullptr);
    const auto pressF = [&] {
        session->TapControl(kWarpControl);
        session->TapControl(standin::kVehicleExitControl);
    };

    ::testing::internal::CaptureStderr();
    pressF();
    Frames(kSeatSettleFrames + 20);
    EXPECT_EQ(Player().inVehicle, 0) << "F did not get the player out";
    EXPECT_TRUE(Player().visible);
    EXPECT_EQ(Clone(), nullptr);
    const Vec3 at = World().entities.WorldPosition(Player());
    const Vec3 door = World().entities.WorldPosition(*base);
    EXPECT_LT(std::hypot(at.x - door.x, at.y - door.y), 3.0f) << "not beside the vehicle";

    pressF();
    bool hidden = false;
    int shownAgain = 0;
    for (int frame = 0; frame < kSeatSettleFrames; ++frame) {
        Frames(1);
        hidden = hidden || !Player().visible;
        shownAgain += hidden && Player().visible ? 1 : 0;
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Player().inVehicle, base->handle) << "F beside the vehicle did not seat the player";
    EXPECT_FALSE(Player().visible);
    EXPECT_NE(Clone(), nullptr);
    EXPECT_EQ(shownAgain, 0) << "the player flickered on the way in";
    EXPECT_EQ(said.find("did not seat"), std::string::npos) << said;
    std::size_t lines = 0;
    for (std::size_t from = said.find("AddonVehicles:"); from != std::string::npos;
         from = said.find("AddonVehicles:", from + 1)) {
        ++lines;
    }
    EXPECT_LE(lines, 1u) << said;
}

TEST_F(Seat, TheLastMountRidesAlongHiddenAndIsSetDownBehindThePlayer) {
    const std::int32_t horse = SpawnWithHorse();
    const GameEntity* base = Base();
    ASSERT_NE(base, nullptr);
    const GameEntity& mount = World().entities.all.at(horse);
    EXPECT_FALSE(mount.visible);
    EXPECT_EQ(mount.attachedTo, base->handle);
    EXPECT_TRUE(Near(mount.offset, Vec3{}));

    standin::LeaveVehicle(World().entities, Player());
    const Vec3 out = Player().position;
    Frames(1);
    EXPECT_TRUE(mount.visible);
    EXPECT_EQ(mount.attachedTo, 0);
    EXPECT_TRUE(Near(mount.position, Vec3{out.x, out.y - 5.0f, out.z}));
}

// Delete Vehicle with the horse along: the horse is set down behind the player, shown, not
// left hidden where the base stood.
TEST_F(Seat, DeleteVehicleSetsTheCarriedHorseDownShown) {
    const std::int32_t horse = SpawnWithHorse();
    ASSERT_EQ(World().entities.all.at(horse).attachedTo, Base()->handle);
    Delete();
    Frames(2);
    const GameEntity& mount = World().entities.all.at(horse);
    EXPECT_TRUE(mount.visible);
    EXPECT_EQ(mount.attachedTo, 0);
    const Vec3 at = World().entities.WorldPosition(Player());
    EXPECT_TRUE(Near(mount.position, Vec3{at.x, at.y - 5.0f, at.z}));
}

// The game hands the player a new horse while the old one rides along: the old one is set
// down, shown, and the new one (which the player sits on) is left where the game put it.
TEST_F(Seat, ANewMountLeavesTheCarriedHorseSetDownAndIsNotMoved) {
    const std::int32_t horse = SpawnWithHorse();
    ASSERT_EQ(World().entities.all.at(horse).attachedTo, Base()->handle);

    const GameEntity& fresh = standin::MountNewHorse(World());
    const Vec3 freshAt = fresh.position;
    Frames(2);
    const GameEntity& carried = World().entities.all.at(horse);
    EXPECT_TRUE(carried.visible);
    EXPECT_EQ(carried.attachedTo, 0);
    EXPECT_TRUE(fresh.visible);
    EXPECT_TRUE(Near(fresh.position, freshAt)) << "the game's new horse was moved";
    EXPECT_EQ(Player().mount, fresh.handle);
}

TEST_F(Seat, TheEngineStartsBySelfTogglesOnRevealHudAndStartsAgainAfterARemoval) {
    Spawn(kCarRow, "Rig");
    ASSERT_NE(Base(), nullptr);
    const auto exhausts = Props("p_pebble04x");
    const auto headlights = Props("p_steamerlight01x");
    ASSERT_EQ(exhausts.size(), 2u);
    ASSERT_EQ(headlights.size(), 2u);
    const auto expectRunning = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(Base()->engineOn);
        const auto smoke = RunningSmoke();
        std::set<std::int32_t> smoking;
        for (const ParticleEffect& effect : smoke) {
            smoking.insert(effect.entity);
            EXPECT_EQ(effect.asset, "core");
            EXPECT_EQ(effect.name, "ent_amb_smoke_cabin");
            EXPECT_TRUE(Near(effect.offset, Vec3{0.0f, -0.2f, 0.0f}));
            EXPECT_FLOAT_EQ(effect.scale, 0.75f);
        }
        EXPECT_EQ(smoke.size(), 2u);
        EXPECT_EQ(smoking, (std::set<std::int32_t>{exhausts[0]->handle, exhausts[1]->handle}));
        for (const GameEntity* light : headlights) {
            EXPECT_TRUE(light->visible);
        }
        ASSERT_EQ(Sprites("gang_savings").size(), 1u);
        EXPECT_EQ(Sprites("gang_savings")[0].r, 0);
        EXPECT_EQ(Sprites("gang_savings")[0].g, 126) << "green while it runs";
    };
    expectRunning("at the first seating");
    const auto firstSmoke = RunningSmoke();
    ASSERT_FALSE(firstSmoke.empty());

    Tap("INPUT_REVEAL_HUD", 2);
    EXPECT_FALSE(Base()->engineOn);
    EXPECT_TRUE(RunningSmoke().empty());
    for (const GameEntity* light : headlights) {
        EXPECT_FALSE(light->visible);
    }
    ASSERT_EQ(Sprites("gang_savings").size(), 1u);
    EXPECT_EQ(Sprites("gang_savings")[0].r, 126) << "red while it is off";
    EXPECT_EQ(Sprites("gang_savings")[0].g, 0);

    Tap("INPUT_REVEAL_HUD", 2);
    Frames(kSeatSettleFrames);
    expectRunning("switched on again");
    const auto againSmoke = RunningSmoke();
    ASSERT_FALSE(againSmoke.empty());
    EXPECT_NE(againSmoke[0].handle, firstSmoke[0].handle) << "new effects";

    // A removal makes the next vehicle start by itself when its driver first sits.
    Delete();
    EXPECT_TRUE(RunningSmoke().empty());
    Spawn(kCarRow, "Rig");
    ASSERT_NE(Base(), nullptr);
    EXPECT_TRUE(Base()->engineOn);
    const auto newExhausts = Props("p_pebble04x");
    ASSERT_EQ(newExhausts.size(), 2u);
    EXPECT_EQ(RunningSmoke().size(), 2u);
    EXPECT_EQ(World().particles.effects.size(), 6u) << "no effect started twice";
}

TEST_F(Seat, TheSpeedometerShowsWholeMilesPerHour) {
    Spawn(kCarRow, "Rig");
    ASSERT_NE(Base(), nullptr);
    struct Case {
        float metresPerSecond;
        const char* text;
    };
    // 13.4 m/s is 29.97 mph; 0.2235 m/s is 0.49995 and 0.2236 is 0.50018.
    for (const Case c : {Case{0.0f, "0 mph"}, Case{13.4f, "30 mph"}, Case{0.2235f, "0 mph"},
                         Case{0.2236f, "1 mph"}, Case{44.704f, "100 mph"}}) {
        Base()->velocity = Vec3{0.0f, c.metresPerSecond, 0.0f};
        Frames(1);
        const auto texts = Texts();
        ASSERT_EQ(texts.size(), 1u) << c.text;
        EXPECT_EQ(texts[0].body, c.text);
        EXPECT_EQ(texts[0].align, "Center");
        EXPECT_EQ(texts[0].size, 42);
        EXPECT_EQ(standin::MarkupAttribute(texts[0].markup, "FACE"), "$title");
    }

    Toggle("Display UI");
    Frames(1);
    EXPECT_TRUE(Texts().empty());
    EXPECT_TRUE(Sprites("gang_savings").empty());
    Tap("INPUT_REVEAL_HUD", 2);
    EXPECT_FALSE(Base()->engineOn) << "the switch works without the display";
}

TEST_F(Seat, TheCameraDistanceCyclesAndFirstPersonHidesTheCopy) {
    Spawn(kCarRow, "Rig");
    GameEntity* clone = Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_FLOAT_EQ(World().camera.orbitDistance, 3.0f);
    for (const float expected : {6.0f, 10.0f, 3.0f, 6.0f}) {
        Tap("INPUT_NEXT_CAMERA", 2);
        EXPECT_FLOAT_EQ(World().camera.orbitDistance, expected);
    }
    // Applied every frame, or the game's own handling takes over again.
    const int frame = World().camera.orbitDistanceFrame;
    Frames(1);
    EXPECT_EQ(World().camera.orbitDistanceFrame, frame + 1);

    World().camera.firstPerson = true;
    Frames(1);
    EXPECT_FALSE(clone->visible);
    EXPECT_EQ(clone->animName, "") << "its task cleared";
    EXPECT_EQ(World().camera.followedPed, clone->handle);
    Tap("INPUT_NEXT_CAMERA", 2);
    EXPECT_FLOAT_EQ(World().camera.orbitDistance, 6.0f) << "no step in first person";
    EXPECT_FALSE(clone->visible);

    const std::size_t played = CallsTo(Native::TASK_PLAY_ANIM);
    World().camera.firstPerson = false;
    Frames(3);
    EXPECT_TRUE(clone->visible);
    EXPECT_EQ(clone->animName, "int_loop_driver");
    EXPECT_EQ(CallsTo(Native::TASK_PLAY_ANIM), played + 1) << "restarted once";
}

// A mistake in the list costs the distance only: the figure still keeps out of the view.
TEST_F(Seat, ADistanceListThatIsNoListStillKeepsTheFigureOutOfTheFirstPersonView) {
    Spawn(kPlaneRow, "Skiff");
    GameEntity* clone = Clone();
    ASSERT_NE(clone, nullptr);
    World().camera.firstPerson = true;
    Frames(1);
    EXPECT_FALSE(clone->visible);
    EXPECT_EQ(World().camera.followedPed, clone->handle);
}

TEST_F(Seat, AOneDistanceListKeepsItsDistance) {
    Spawn(kPlaneRow, "Kite");
    for (int press = 0; press < 3; ++press) {
        Tap("INPUT_NEXT_CAMERA", 2);
        EXPECT_FLOAT_EQ(World().camera.orbitDistance, 7.0f);
    }
}

// Into one of the game's wagons straight from the add-on's seat: out of ours all the same.
// The player is shown, the figure goes, and the warp key no longer seats them in ours.
TEST_F(Seat, GettingIntoTheGamesOwnWagonFromTheSeatCountsAsOut) {
    Spawn(kCarRow, "Rig");
    ASSERT_NE(Clone(), nullptr);
    const std::int32_t base = Base()->handle;
    GameEntity& wagon =
        World().entities.Create(EntityKind::Vehicle, standin::HashOfName("wagon02x"), {});
    standin::SeatPed(World().entities, Player(), wagon.handle, -1);
    Frames(2);
    EXPECT_EQ(Player().inVehicle, wagon.handle);
    EXPECT_TRUE(Player().visible) << "the player in the game's wagon is seen";
    EXPECT_EQ(Clone(), nullptr) << "no figure left on the body";
    Tap("INPUT_REVEAL_HUD", 2);
    EXPECT_TRUE(World().entities.Find(base)->engineOn) << "the engine key left for the wagon";
}

// The car left at its third distance, then a plane with one: the first press wraps to the
// plane's only distance, with no line about the list.
TEST_F(Seat, AShorterListAfterTheLastDistanceWrapsToItsFirst) {
    Spawn(kCarRow, "Rig");
    Tap("INPUT_NEXT_CAMERA", 2);
    Tap("INPUT_NEXT_CAMERA", 2);
    ASSERT_FLOAT_EQ(World().camera.orbitDistance, 10.0f);
    ::testing::internal::CaptureStderr();
    Spawn(kPlaneRow, "Kite");
    Tap("INPUT_NEXT_CAMERA", 2);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FLOAT_EQ(World().camera.orbitDistance, 7.0f);
    EXPECT_EQ(said.find("ThirdPersonCamDistances"), std::string::npos) << said;
}

// On foot the camera is the game's own again: the vehicle's distance no longer holds it, and
// V steps nothing.
TEST_F(Seat, OnFootTheCameraIsTheGamesOwn) {
    Spawn(kCarRow, "Rig");
    Frames(1);
    ASSERT_FLOAT_EQ(World().camera.distance, 3.0f) << "the car's first distance";
    Player().inVehicle = 0;
    Frames(2);
    EXPECT_FLOAT_EQ(World().camera.distance, 4.0f) << "the game's own distance on foot";
    const int frame = World().camera.orbitDistanceFrame;
    Tap("INPUT_NEXT_CAMERA", 2);
    EXPECT_EQ(World().camera.orbitDistanceFrame, frame) << "no limits set on foot";
    Player().inVehicle = Base()->handle;
    Frames(2);
    EXPECT_FLOAT_EQ(World().camera.orbitDistance, 3.0f) << "V on foot stepped nothing";
}

}  // namespace
}  // namespace test
