// How arguments travel to the host and results come back.
#include <fstream>

#include <nlohmann/json.hpp>

#include "UnitSession.h"
#include "runtime/Wrappers.h"

namespace test {
namespace unit_native_call {

using NativeCall = UnitSession;

TEST_F(NativeCall, ArgumentsFillOneSlotEachLowHalfOnly) {
    AttachEntity(-1, 42, 1.5f, -2.0f, 0.25f, 0.0f, 90.0f, -180.0f);
    const auto& call = LastCall(static_cast<std::uint64_t>(Native::ATTACH_ENTITY_TO_ENTITY));
    ASSERT_EQ(call.Slots().size(), 17u);
    // Widening -1 as a signed number would fill the high half with ones, so the value has to be
    // cut to its 32-bit pattern first.
    EXPECT_EQ(call.Slots()[0], 0x00000000FFFFFFFFull) << "-1 as a 32-bit pattern, high half zero";
    EXPECT_EQ(call.Slots()[1], 42u);
    EXPECT_EQ(call.Slots()[3], 0x3FC00000u) << "1.5f as its bit pattern";
    EXPECT_EQ(call.Slots()[4], 0xC0000000u) << "-2.0f, high half still zero";
    // The caller gives eight values. The wrapper adds the 0 in third place and the last eight,
    // which makes 17.
    EXPECT_EQ(call.Arguments().dump(), "[-1,42,0,1.5,-2.0,0.25,0.0,90.0,-180.0,0,1,1,0,0,1,0,0]");
}

TEST_F(NativeCall, StringsTravelAsAddressesAndResultsComeBackTyped) {
    EXPECT_EQ(HashName("INPUT_SPRINT"), 0x8FFC75D6u);
    const auto& call = LastCall(static_cast<std::uint64_t>(Native::GET_HASH_KEY));
    EXPECT_EQ(call.Arguments().dump(), R"(["INPUT_SPRINT"])");
    // The hash has its top bit set, so it must be read as unsigned; a signed 32-bit read would
    // turn it negative.
    EXPECT_EQ(call.Result().get<std::uint32_t>(), 0x8FFC75D6u);
}

TEST_F(NativeCall, Vector3ResultsReadThreeSlots) {
    // Three slots of eight bytes, one for each component, though a float fills only four of them.
    static_assert(sizeof(Vector3) == 24);
    const std::uint64_t slots[3] = {0xDEADBEEF3F800000ull, 0x40000000ull, 0xC0400000ull};
    const Vector3 v = native_detail::FromSlots<Vector3>(slots);
    EXPECT_EQ(v.x, 1.0f) << "only the low half of a slot counts";
    EXPECT_EQ(v.y, 2.0f);
    EXPECT_EQ(v.z, -3.0f);
    // Only bit 32 is set, so a test of the whole slot would wrongly give true.
    const std::uint64_t truth[1] = {0x100000000ull};
    EXPECT_FALSE(native_detail::FromSlots<bool>(truth)) << "a boolean is the low 32 bits";
}

TEST(VectorHelpers, SumAndStringComparison) {
    Vector3 a, b;
    a.x = 1.0f, a.y = 2.0f, a.z = 3.0f;
    b.x = 0.5f, b.y = -2.0f, b.z = 10.0f;
    const Vector3 sum = AddVectors(a, b);
    EXPECT_EQ(sum.x, 1.5f);
    EXPECT_EQ(sum.y, 0.0f);
    EXPECT_EQ(sum.z, 13.0f);
    EXPECT_TRUE(EqualsCString("boat", "boat"));
    EXPECT_FALSE(EqualsCString("boat", "boats"));
    // Five characters with a null in the middle: a comparison that stopped at the null would see
    // just "bo" and call them equal.
    EXPECT_FALSE(EqualsCString(std::string("bo\0at", 5), "bo"));
}

}  // namespace unit_native_call
}  // namespace test

namespace test {
namespace unit_native_call {

// Both models are requested before the wait, so the unknown one has had as many frames to load as
// the known one. The limit of 100 keeps the test from hanging if the known model never arrives.
TEST_F(NativeCall, KnownModelsLoadAFewFramesAfterTheirRequestUnknownNeverDo) {
    const Hash known = HashName("coach4");
    const Hash unknown = HashName("no_such_model");
    CallNative<Native::REQUEST_MODEL>(known, 0);
    CallNative<Native::REQUEST_MODEL>(unknown, 0);
    int frames = 0;
    while (!CallNative<Native::HAS_MODEL_LOADED>(known) && frames < 100) {
        ASSERT_TRUE(session->RunFrames(1));
        ++frames;
    }
    EXPECT_EQ(frames, session->world().streaming.modelLoadFrames);
    EXPECT_FALSE(CallNative<Native::HAS_MODEL_LOADED>(unknown));
}

// Props all of them: the game makes no object of a vehicle's model.
TEST_F(NativeCall, EveryModelOfTheExampleConfigurationIsAnObjectOfTheGame) {
    std::ifstream file(ADDON_EXAMPLE_CONFIG);
    const auto config = nlohmann::json::parse(file);
    int models = 0;
    for (const auto& [name, entry] : config["Config"]["Vehicles"].items()) {
        for (const auto& [key, value] : entry.items()) {
            // The length check comes first because size() - 5 would wrap round for a shorter key.
            // It also leaves out a key that is just "Model".
            if (key.size() > 5 && key.compare(key.size() - 5, 5, "Model") == 0) {
                ++models;
                const standin::GameModel* model =
                    standin::FindGameModel(HashName(value.get<std::string>().c_str()));
                EXPECT_TRUE(model != nullptr && model->kind == standin::ModelKind::Object)
                    << name << ": " << key << " " << value;
            }
        }
    }
    // Without this, a configuration with no model keys would pass, as the loop would have checked
    // nothing.
    EXPECT_GT(models, 9);
}

}  // namespace unit_native_call
}  // namespace test
