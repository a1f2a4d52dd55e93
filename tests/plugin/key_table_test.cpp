// The checker's key table held against the plug-in itself: for every type, each key of the
// table taken out of a whole entry in turn, the vehicle spawned and driven with the throttle,
// sprint and attack held. A required key must be named by the plug-in's error lines and no
// other key with it; an optional one must leave no line at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PluginSession.h"
#include "TextFiles.h"
#include "config/KeyTable.h"

namespace test {
namespace {

// Rows of the "SPAWN VEHICLE" page.
int TypeRow(const std::string& type) {
    const char* const rows[] = {"car",    "bike",     "plane", "jet", "heli",
                                "osprey", "cargobob", "boat",  "tank"};
    for (int row = 0; row < 9; ++row) {
        if (type == rows[row]) {
            return row;
        }
    }
    return -1;
}

// The first vehicle of the example of `type` that holds every key its type reads.
std::string WholeVehicleOf(const TypeKeys& type) {
    const nlohmann::json config = ExampleConfig();
    for (const auto& [name, entry] : config["Config"]["Vehicles"].items()) {
        bool whole = entry.value("type", "") == type.type;
        for (const KeyRow& row : type.keys) {
            whole = whole &&
                    (row.inConfig ? config["Config"].contains(row.name) : entry.contains(row.name));
        }
        if (whole) {
            return name;
        }
    }
    return "";
}

struct KeyCase {
    std::string type;
    std::string vehicle;
    KeyRow row;
    bool removed;  // false: the whole entry, which must spawn and drive with no line
};

std::vector<KeyCase> AllCases() {
    std::vector<KeyCase> cases;
    for (const TypeKeys& type : VehicleKeyTable()) {
        const std::string vehicle = WholeVehicleOf(type);
        cases.push_back({type.type, vehicle, type.keys.front(), false});
        for (const KeyRow& row : type.keys) {
            cases.push_back({type.type, vehicle, row, true});
        }
    }
    return cases;
}

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.type << (c.removed ? std::string(" without ") + c.row.name : " whole");
}

class KeyTable : public PluginSession, public ::testing::WithParamInterface<KeyCase> {
protected:
    void SetUp() override {
        const KeyCase& c = GetParam();
        ASSERT_FALSE(c.vehicle.empty()) << "the example holds no whole " << c.type;
        const nlohmann::json example = ExampleConfig();
        nlohmann::json config = {{"Config", {{"AltHandling", false}}}};
        // Only the table's keys: a key the plug-in reads that the table lacks shows as a
        // line for the whole entry.
        const nlohmann::json& whole = example["Config"]["Vehicles"][c.vehicle];
        nlohmann::json entry = nlohmann::json::object();
        for (const KeyRow& row : KeysOfType(c.type)->keys) {
            if (!row.inConfig) {
                entry[row.name] = whole[row.name];
            }
        }
        if (c.removed && c.row.inConfig) {
            config["Config"].erase(c.row.name);
        } else if (c.removed) {
            entry.erase(c.row.name);
        }
        config["Config"]["Vehicles"][c.vehicle] = entry;
        const std::string text = config.dump(2);
        Start({}, &text);
    }

    void Hold(const char* control) { session->SetControl(standin::HashOfName(control), true); }

    // Spawned from the menu, the menu closed, and driven with every control a step reads.
    void SpawnAndDrive() {
        const KeyCase& c = GetParam();
        if (c.type == "boat") {
            session->world().water.present = true;
            session->world().water.height = 1.0f;
        }
        SpawnFromMenu(TypeRow(c.type), c.vehicle, 400);
        PressF7();
        Hold("INPUT_MOVE_UP_ONLY");
        Hold("INPUT_SPRINT");
        Hold("INPUT_ATTACK");
        Frames(150);
    }
};

TEST_P(KeyTable, PluginNamesExactlyTheRemovedKey) {
    const KeyCase& c = GetParam();
    if (c.removed && std::string(c.row.name) == "type") {
        // Without a type the vehicle is listed on no page, so it cannot be spawned at all.
        PressF7();
        MoveTo("Spawn Vehicle");
        Select();
        for (int row = 0; row < 9; ++row) {
            Select();
            const std::vector<std::string> labels = RowLabels();
            EXPECT_EQ(std::count(labels.begin(), labels.end(), c.vehicle), 0) << Title();
            Back();
            Down();
        }
        return;
    }
    ::testing::internal::CaptureStderr();
    SpawnAndDrive();
    const std::vector<std::string> lines = Lines(::testing::internal::GetCapturedStderr());
    if (!c.removed || !c.row.required) {
        EXPECT_TRUE(lines.empty()) << lines.front();
        return;
    }
    ASSERT_FALSE(lines.empty()) << "nothing reported";
    const std::string named = c.row.inConfig
                                  ? std::string("\"Config\" -> \"") + c.row.name + "\""
                                  : "vehicle \"" + c.vehicle + "\": key \"" + c.row.name + "\"";
    for (const std::string& line : lines) {
        EXPECT_NE(line.find(named), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryType, KeyTable, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) {
                             const KeyCase& c = info.param;
                             return c.type + "_" + (c.removed ? c.row.name : "whole");
                         });

}  // namespace
}  // namespace test
