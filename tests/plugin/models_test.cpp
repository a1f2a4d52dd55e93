// The models an entry names, as the player meets its mistakes: the plug-in asks the game what
// each model is before requesting it and says at once, on one line naming the vehicle, the key
// and the name, what is wrong; an abandoned spawn leaves nothing standing and the next spawn
// is whole. And the model wait ends by game time, whatever the frame rate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/SpawnCases.h"
#include "world/Streaming.h"

namespace test {
namespace {

// A car of the given body and wheels, named `name`.
std::string Car(const std::string& name, const std::string& body, const std::string& wheel) {
    return "\"" + name + R"(": {
  "type": "car", "objectModel": ")" +
           body + R"(", "attachOffsets": [0, 0, 0.15, 0, 0, 0],
  "cloneOffsets": {"x": 0, "y": 0, "z": 0.5, "rx": 0, "ry": 0, "rz": 0},
  "soundType": "vintage", "frontWheelModel": ")" +
           wheel + R"(", "rearWheelModel": ")" + wheel + R"(",
  "frontWheelOffsets": [{"x": -0.8, "y": 1, "z": 0}, {"x": 0.8, "y": 1, "z": 0}],
  "exhaustOffsets": [{"x": 0, "y": -2, "z": 0}],
  "headlightOffsets": [{"x": 0, "y": 2, "z": 0, "rx": 0, "ry": 0, "rz": 0}],
  "topSpeed": 60, "accelMultiplier": 0.3,
  "frontDistanceToGrnd": 0.4, "frontSuspensionLowerLimit": -0.5, "frontSuspensionUpperLimit": 0,
  "rearDistanceToGrnd": 0.4, "rearSuspensionLowerLimit": -0.5, "rearSuspensionUpperLimit": 0})";
}

// The good car's entities once seated: base, body, two wheels, an exhaust marker, a headlight,
// the driver figure.
constexpr std::size_t kWholeCar = 7;

struct MistakeCase {
    const char* name;
    const char* body;
    const char* wheel;
    std::vector<std::string> ownModels;
    const char* atOnce;  // said within a few frames of the choice; empty: nothing is wrong
    const char* atEnd;   // said when the spawn ends; empty: nothing more
    bool waits;          // the spawn waits out the model wait's 5 s
};

void PrintTo(const MistakeCase& c, std::ostream* out) {
    *out << c.name;
}

const MistakeCase kMistakes[] = {
    {"GameVehicleAsTheBody",
     "buggy02",
     "buggy02_wheel_lf",
     {},
     "vehicleconfig.json: vehicle \"Entry\": key \"objectModel\": model \"buggy02\" is one of the "
     "game's vehicles, not a prop: the game most likely makes nothing of it\n",
     "",
     false},
    {"MisspeltWheel",
     "p_cart01x",
     "p_wheelbarow01x",
     {},
     "vehicleconfig.json: vehicle \"Entry\": key \"frontWheelModel\": the game has no model "
     "\"p_wheelbarow01x\": if it is one of your own, are its files installed?\n",
     "vehicleconfig.json: vehicle \"Entry\": key \"frontWheelModel\": model \"p_wheelbarow01x\" "
     "did not load within 5000 ms of game time; the spawn is abandoned\n",
     true},
    {"UndeclaredOwnBody",
     "cafe_body",
     "buggy02_wheel_lf",
     {},
     "vehicleconfig.json: vehicle \"Entry\": key \"objectModel\": the game has no model "
     "\"cafe_body\": if it is one of your own, are its files installed?\n",
     "vehicleconfig.json: vehicle \"Entry\": key \"objectModel\": model \"cafe_body\" did not "
     "load within 5000 ms of game time; the spawn is abandoned\n",
     true},
    {"DeclaredOwnModels", "cafe_body", "cafe_wheel", {"cafe_body", "cafe_wheel"}, "", "", false},
};

class ModelMistake : public Spawning, public ::testing::WithParamInterface<MistakeCase> {
protected:
    void SetUp() override {
        const MistakeCase& c = GetParam();
        const std::string config = R"({"Config": {"AltHandling": false, "Vehicles": {)" +
                                   Car("Entry", c.body, c.wheel) + ",\n" +
                                   Car("Rig", "p_cart01x", "buggy02_wheel_lf") + "}}}";
        standin::Options options;
        options.ownModels = c.ownModels;
        Start(options, &config);
    }
    void Choose(const char* name) {
        if (!MenuShown()) {
            PressF7();
        }
        MoveTo("Spawn Vehicle");
        Select();
        Select();
        MoveTo(name);
        session->TapControl(kAccept);
    }
    std::size_t Created(const char* model) {
        std::size_t count = 0;
        for (const auto* call : session->CallsTo(standin::HashOf<Native::CREATE_OBJECT>())) {
            count += call->Arguments()[0].get<std::uint32_t>() == standin::HashOfName(model);
        }
        return count;
    }
};

TEST_P(ModelMistake, NamedAtOnceNothingLeftStandingAndTheNextSpawnWhole) {
    const MistakeCase& c = GetParam();
    ::testing::internal::CaptureStderr();
    Choose("Entry");
    const std::uint32_t chosenAt = World().tick;
    // The selection acts on the release, the frame after the press; each model is asked about
    // before its request, the wheels once the body and the base have loaded (a few frames
    // each): a quarter of a second, where the wait would take five.
    Frames(15);
    const std::string early = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(early, c.atOnce);
    ::testing::internal::CaptureStderr();
    FramesUntil([&] { return MenuShown(); }, 400, "the menu back");
    const std::uint32_t tookMs = World().tick - chosenAt;
    const std::string late = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(late, c.atEnd);
    if (*c.atOnce == '\0') {
        // Declared as the author's own: the car is whole, of their models.
        FramesUntil([&] { return PluginEntities().size() >= kWholeCar; }, 10, "the driver");
        EXPECT_EQ(PluginEntities().size(), kWholeCar) << Describe(PluginEntities());
        EXPECT_EQ(Props(c.body).size(), 1u);
        EXPECT_EQ(Props(c.wheel).size(), 2u);
        return;
    }
    EXPECT_TRUE(PluginEntities().empty()) << Describe(PluginEntities());
    EXPECT_TRUE(Player().visible);
    EXPECT_EQ(Player().inVehicle, 0);
    if (c.waits) {
        EXPECT_GE(tookMs, 5000u);
    } else {
        // The game was still asked to make it, once, and its refusal ended the spawn there.
        EXPECT_EQ(Created(c.body), 1u);
        EXPECT_LT(tookMs, 500u) << "no wait after the refusal";
    }

    Back();
    Back();
    ::testing::internal::CaptureStderr();
    SpawnFromMenu(kCar, "Rig");
    FramesUntil([&] { return PluginEntities().size() >= kWholeCar; }, 10, "the driver");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(PluginEntities().size(), kWholeCar) << Describe(PluginEntities());
}

INSTANTIATE_TEST_SUITE_P(Car, ModelMistake, ::testing::ValuesIn(kMistakes),
                         [](const auto& info) { return std::string(info.param.name); });

// The model wait by game time: a body 2.5 s late spawns at 7, 16 and 33 ms frames alike, and
// one that never comes is given up after 5 s of game time at each, with one line.
struct WaitCase {
    const char* name;
    std::uint32_t frameMs;
    bool never;  // else 2.5 s late
};

void PrintTo(const WaitCase& c, std::ostream* out) {
    *out << c.name;
}

const WaitCase kWaits[] = {
    {"LateAt7ms", 7, false}, {"LateAt16ms", 16, false}, {"LateAt33ms", 33, false},
    {"NeverAt7ms", 7, true}, {"NeverAt16ms", 16, true}, {"NeverAt33ms", 33, true},
};

constexpr char kBody[] = "p_cart01x";
constexpr std::uint32_t kLateMs = 2500;

// A car to spawn, the frames of the row's length.
class FramesOfLength : public Spawning, public ::testing::WithParamInterface<WaitCase> {
protected:
    void SetUp() override {
        const std::string config = R"({"Config": {"AltHandling": false, "Vehicles": {)" +
                                   Car("Rig", kBody, "buggy02_wheel_lf") + "}}}";
        standin::Options options;
        options.frameStepMs = GetParam().frameMs;
        Start(options, &config);
    }
};

class ModelWaitByTime : public FramesOfLength {};

TEST_P(ModelWaitByTime, EndsByGameTimeWhateverTheFrameRate) {
    const WaitCase& c = GetParam();
    if (c.never) {
        standin::SetNeverLoads(World().streaming, standin::AssetKind::Model, kBody, true);
    } else {
        standin::SetArrivesLate(World().streaming, standin::AssetKind::Model, kBody, kLateMs);
    }
    ::testing::internal::CaptureStderr();
    // Up to 6 s of frames of this length, and a few more for the menu's own.
    SpawnFromMenu(kCar, "Rig", static_cast<int>(6000 / c.frameMs) + 20);
    const std::string said = ::testing::internal::GetCapturedStderr();
    const standin::ModelState* body =
        standin::FindModel(World().streaming, standin::HashOfName(kBody));
    ASSERT_NE(body, nullptr);
    ASSERT_GE(body->requestedAtFrame, 0);
    if (c.never) {
        EXPECT_EQ(said,
                  "vehicleconfig.json: vehicle \"Rig\": key \"objectModel\": model \"p_cart01x\" "
                  "did not load within 5000 ms of game time; the spawn is abandoned\n");
        EXPECT_TRUE(PluginEntities().empty()) << Describe(PluginEntities());
        // Given up once 5 s of game time had passed since the request, not before, and within
        // a few frames of it.
        const std::uint32_t waitedMs = World().tick - body->requestedAtTick;
        EXPECT_GE(waitedMs, 5000u);
        EXPECT_LE(waitedMs, 5000u + 6 * c.frameMs);
        return;
    }
    EXPECT_EQ(said, "");
    FramesUntil([&] { return PluginEntities().size() >= kWholeCar; }, 20, "the driver");
    EXPECT_EQ(PluginEntities().size(), kWholeCar) << Describe(PluginEntities());
    EXPECT_EQ(Props(kBody).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, ModelWaitByTime, ::testing::ValuesIn(kWaits),
                         [](const auto& info) { return std::string(info.param.name); });

// The asset waits by game time too: the driver's animation dictionary 2.5 s late seats the
// figure at 7, 16 and 33 ms frames alike, and one that never comes is given up after 5 s of
// game time at each, with one line, the player then driving shown.
class AssetWaitByTime : public FramesOfLength {};

constexpr char kDriverDictionary[] = "script_re@check_point@small_cart";

TEST_P(AssetWaitByTime, EndsByGameTimeWhateverTheFrameRate) {
    const WaitCase& c = GetParam();
    if (c.never) {
        standin::SetNeverLoads(World().streaming, standin::AssetKind::AnimDictionary,
                               kDriverDictionary, true);
    } else {
        standin::SetArrivesLate(World().streaming, standin::AssetKind::AnimDictionary,
                                kDriverDictionary, kLateMs);
    }
    ::testing::internal::CaptureStderr();
    SpawnFromMenu(kCar, "Rig");
    const auto& requests = World().streaming.animDictionaries.requests;
    FramesUntil([&] { return requests.count(kDriverDictionary) > 0; }, 60, "the request");
    const std::uint32_t requestedAt = requests.at(kDriverDictionary).tick;
    const auto figureSeated = [&] {
        for (const GameEntity* e : PluginEntities()) {
            if (e->kind == EntityKind::Ped && e->attachedTo != 0) {
                return true;
            }
        }
        return false;
    };
    const int limit = static_cast<int>(6000 / c.frameMs);
    if (c.never) {
        FramesUntil([&] { return Player().visible; }, limit, "the player shown again");
        const std::uint32_t waitedMs = World().tick - requestedAt;
        EXPECT_GE(waitedMs, 5000u);
        EXPECT_LE(waitedMs, 5000u + 3 * c.frameMs);
        EXPECT_FALSE(figureSeated());
        EXPECT_EQ(
            ::testing::internal::GetCapturedStderr(),
            "AddonVehicles: animation dictionary \"script_re@check_point@small_cart\" did not "
            "load within 5000 ms; \"Rig\" is driven without its driver figure\n");
        return;
    }
    FramesUntil(figureSeated, limit, "the driver figure seated");
    const std::uint32_t tookMs = World().tick - requestedAt;
    EXPECT_GE(tookMs, kLateMs);
    EXPECT_LE(tookMs, kLateMs + 3 * c.frameMs);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Table, AssetWaitByTime, ::testing::ValuesIn(kWaits),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test
