// The game's models in the stand-in: its list's names load with their kind, and the author's
// own props once declared; CREATE_OBJECT makes only objects and CREATE_VEHICLE only vehicles,
// as the game keeps them apart.
#include <gtest/gtest.h>

#include <string>

#include "StandinSession.h"
#include "platform/Native.h"
#include "world/World.h"

namespace standin_game_models {

struct ModelCase {
    const char* name;
    const char* model;
    bool exists;
    bool vehicle;
    bool object;
    bool makesProp;
    bool makesVehicle;
};

// A vehicle of the list, objects of the list (among them a vehicle's own wheel), the author's
// own prop once declared, and names nobody has (one of them a misspelling of a listed prop).
const ModelCase kCases[] = {
    {"GameVehicle", "buggy02", true, true, false, false, true},
    {"GameProp", "p_wheelbarrow01x", true, false, true, true, false},
    {"VehiclesOwnWheel", "buggy02_wheel_lf", true, false, true, true, false},
    {"NameInAnyCase", "P_Barrel03X", true, false, true, true, false},
    {"DeclaredOwnProp", "cafe_body", true, false, true, true, false},
    {"UndeclaredOwnProp", "cafe_wheel", false, false, false, false, false},
    {"Misspelt", "p_wheelbarow01x", false, false, false, false, false},
};

class GameModels : public test::StandinSession, public ::testing::WithParamInterface<ModelCase> {
protected:
    void SetUp() override {
        standin::Options options;
        options.ownModels = {"cafe_body"};
        session = std::make_unique<standin::Session>(options);
        session->world().allowCallsOutsideRoutines = true;
    }
};

TEST_P(GameModels, AnswerWhatTheyAreAndMakeOnlyTheirKind) {
    const ModelCase& c = GetParam();
    const Hash model = standin::HashOfName(c.model);
    EXPECT_EQ(CallNative<Native::IS_MODEL_IN_CDIMAGE>(model), c.exists);
    EXPECT_EQ(CallNative<StandinNative::IS_MODEL_VALID>(model), c.exists);
    EXPECT_EQ(CallNative<Native::IS_MODEL_A_VEHICLE>(model), c.vehicle);
    EXPECT_EQ(CallNative<Native::IS_MODEL_AN_OBJECT>(model), c.object);

    CallNative<Native::REQUEST_MODEL>(model, 0);
    ASSERT_TRUE(session->RunFrames(10));
    EXPECT_EQ(CallNative<Native::HAS_MODEL_LOADED>(model), c.exists);
    const Entity prop = CallNative<Native::CREATE_OBJECT>(model, 0.0f, 0.0f, 0.0f, 1, 1, 1, 0, 0);
    const Entity vehicle =
        CallNative<Native::CREATE_VEHICLE>(model, 0.0f, 0.0f, 0.0f, 0.0f, 1, 1, 1, 0);
    EXPECT_EQ(prop != 0, c.makesProp);
    EXPECT_EQ(vehicle != 0, c.makesVehicle);
    // Nothing made is nothing in the world: only what was made exists.
    EXPECT_EQ(session->world().entities.all.size(),
              1u + (c.makesProp ? 1u : 0u) + (c.makesVehicle ? 1u : 0u));
}

INSTANTIATE_TEST_SUITE_P(Table, GameModels, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The list as the project keeps it: the modding community's count of each kind, every hash
// found again under its own name, and the base vehicles the plug-in rides on among the
// vehicles.
TEST(GameModelList, HoldsTheListedNamesByKind) {
    std::size_t vehicles = 0, objects = 0;
    for (const standin::GameModel& model : standin::GameModels()) {
        (model.kind == standin::ModelKind::Vehicle ? vehicles : objects) += 1;
        const standin::GameModel* found = standin::FindGameModel(model.hash);
        ASSERT_NE(found, nullptr) << model.name;
    }
    EXPECT_EQ(vehicles, 114u);
    EXPECT_EQ(objects, 20357u);
    for (const char* base : {"coach4", "buggy01", "boatsteam02x"}) {
        const standin::GameModel* found = standin::FindGameModel(standin::HashOfName(base));
        ASSERT_NE(found, nullptr) << base;
        EXPECT_EQ(found->kind, standin::ModelKind::Vehicle) << base;
    }
}

}  // namespace standin_game_models
