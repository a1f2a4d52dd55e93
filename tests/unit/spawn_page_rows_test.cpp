// The spawn page's rows as a tool that drives the menu is told them (the browser playground
// finds a vehicle's rows from them): the types in the order of their pages, and each type's
// vehicles as its page lists them, for the configuration loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/VehicleConfig.h"
#include "content/MenuTree.h"
#include "runtime/PluginState.h"
#include "vehicle/VehicleKinds.h"

namespace unit_spawn_page_rows {

using Names = std::vector<std::string>;

class SpawnPageRowsRead : public ::testing::Test {
protected:
    void TearDown() override { ResetPluginState(); }
};

TEST_F(SpawnPageRowsRead, TypesInTheMenusOrderAndVehiclesAsTheirPagesListThem) {
    // Names whose byte order differs from the file's and from a dictionary's; a type no page
    // has, and an entry that is not an object, listed nowhere.
    VehicleConfig = nlohmann::json::parse(R"({"Config": {"Vehicles": {
        "Zed Car": {"type": "car"}, "alpha car": {"type": "car"}, "Alpha Car": {"type": "car"},
        "Kite": {"type": "heli"}, "Odd": {"type": "hovercraft"}, "Broken": 3}}})");
    const std::vector<SpawnPageRow> rows = SpawnPageRows();
    Names types;
    for (const SpawnPageRow& row : rows) {
        types.emplace_back(row.type->type);
        if (row.type->kind == VehicleKind::Car) {
            EXPECT_EQ(row.vehicles, (Names{"Alpha Car", "Zed Car", "alpha car"}));
        } else if (row.type->kind == VehicleKind::Heli) {
            EXPECT_EQ(row.vehicles, Names{"Kite"});
        } else {
            EXPECT_TRUE(row.vehicles.empty()) << row.type->type;
        }
    }
    EXPECT_EQ(types,
              (Names{"car", "bike", "plane", "jet", "heli", "osprey", "cargobob", "boat", "tank"}));
}

TEST_F(SpawnPageRowsRead, AMalformedVehiclesListsNoneButStillEveryType) {
    VehicleConfig = nlohmann::json::parse(R"({"Config": {"Vehicles": [1, 2]}})");
    const std::vector<SpawnPageRow> rows = SpawnPageRows();
    EXPECT_EQ(rows.size(), KnownKinds().size());
    for (const SpawnPageRow& row : rows) {
        EXPECT_TRUE(row.vehicles.empty()) << row.type->type;
    }
}

}  // namespace unit_spawn_page_rows
