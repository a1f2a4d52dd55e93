// Reading one vehicle's keys: every mistake becomes one line naming file, vehicle and key.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "config/VehicleConfig.h"
#include "runtime/PluginState.h"

namespace unit_config_read {

class ConfigRead : public ::testing::Test {
protected:
    void SetUp() override {
        // The document mixes good values with the mistakes the tests look for: an array of 5
        // elements, a second wheel offset without its x, and a vehicle that is a string instead of
        // an object.
        VehicleConfig = nlohmann::json::parse(R"({"Config": {"AltHandling": 1, "Vehicles": {
            "Roadster": {"type": "car", "topSpeed": 60, "accelMultiplier": true,
                         "attachOffsets": [0, 0.5, 1, 0, 0],
                         "cloneOffsets": {"x": 1, "y": 2, "z": 3, "rx": 0, "ry": 0, "rz": 90},
                         "frontWheelOffsets": [{"x": 1, "y": 2, "z": 3}, {"y": 2, "z": 3}]},
            "Broken": "not an entry"}}})");
    }
    void TearDown() override { ResetPluginState(); }

    // The message of the error a read throws, or "" when it succeeds.
    template <class Read>
    static std::string ErrorOf(Read read) {
        // Only ConfigReadError is turned into text. Any other exception, such as one of the JSON
        // library's own, passes through and fails the test, so a read that lets one out can't pass
        // for a reported mistake.
        try {
            read();
        } catch (const ConfigReadError& error) {
            return error.what();
        }
        return "";
    }
};

// An integer and a boolean are both accepted where a float is asked for. Array positions count
// from zero, so position 1 of attachOffsets is the 0.5.
TEST_F(ConfigRead, GoodValuesReadAsTheLibraryReadsThem) {
    EXPECT_EQ(ReadString("Roadster", "type"), "car");
    EXPECT_EQ(ReadFloat("Roadster", "topSpeed"), 60.0f);
    EXPECT_EQ(ReadFloat("Roadster", "accelMultiplier"), 1.0f) << "true reads as 1";
    EXPECT_EQ(ReadFloatAt("Roadster", "attachOffsets", 1), 0.5f);
    EXPECT_EQ(ReadOffset("Roadster", "cloneOffsets", "rz"), 90.0f);
    EXPECT_EQ(ReadOffsetAt("Roadster", "frontWheelOffsets", 0, "z"), 3.0f);
}

TEST_F(ConfigRead, MistakesNameTheVehicleKeyAndWhatWasFound) {
    struct Case {
        std::function<void()> read;
        const char* message;
    };
    // A missing key is reported as null, the same as one written as null. Position 5 needs 6
    // elements, and the array has 5. For a value inside a list of offsets the message gives the
    // position and the field, as in [1].x, so the line alone is enough to find the place in the
    // file.
    const Case cases[] = {
        {[] { ReadString("Roadster", "soundType"); },
         R"(vehicleconfig.json: vehicle "Roadster": key "soundType": expected a string, found null)"},
        {[] { ReadFloat("Roadster", "type"); },
         R"(vehicleconfig.json: vehicle "Roadster": key "type": expected a number, found string)"},
        {[] { ReadFloatAt("Roadster", "attachOffsets", 5); },
         R"(vehicleconfig.json: vehicle "Roadster": key "attachOffsets": expected at least 6 elements, found 5)"},
        {[] { ReadFloatAt("Roadster", "topSpeed", 0); },
         R"(vehicleconfig.json: vehicle "Roadster": key "topSpeed": expected an array, found number)"},
        {[] { ReadOffsetAt("Roadster", "frontWheelOffsets", 1, "x"); },
         R"(vehicleconfig.json: vehicle "Roadster": key "frontWheelOffsets"[1].x: expected a number, found null)"},
        {[] { ReadString("Broken", "type"); },
         R"(vehicleconfig.json: vehicle "Broken": key (the entry itself): expected an object, found string)"},
        {[] {
             VehicleConfig["Config"]["Vehicles"]["Roadster"];
             ReadConfigBool("Vehicles");
         },
         R"(vehicleconfig.json: "Config" -> "Vehicles": expected a boolean, found object)"},
        {[] { ReadConfigBool("AltHandling"); },
         R"(vehicleconfig.json: "Config" -> "AltHandling": expected a boolean, found number)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf(c.read), c.message);
    }
}

TEST_F(ConfigRead, AbsentKeysAreLeftBehindAsNull) {
    // The library's non-const lookup by key inserts a null for a key that isn't there, so even a
    // failed read alters the document. Code that calls contains() after such a read finds the key
    // present and must test for null as well. ErrorOf is used here only to swallow the error.
    ErrorOf([] { ReadString("Roadster", "weaponType"); });
    EXPECT_TRUE(VehicleConfig["Config"]["Vehicles"]["Roadster"].contains("weaponType"));
    EXPECT_TRUE(VehicleConfig["Config"]["Vehicles"]["Roadster"]["weaponType"].is_null());
}

TEST_F(ConfigRead, AFailedOperationIsReportedOnceAndAbandoned) {
    int readsAfterTheMistake = 0;
    auto operation = [&] {
        // Throws on the missing key, so the increment after it is never reached; the counter still
        // being 0 shows that the operation is given up at the first mistake.
        ReadFloat("Roadster", "frontDistanceToGrnd");
        ++readsAfterTheMistake;
    };
    ::testing::internal::CaptureStderr();
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(TryConfigRead(operation));
    }
    EXPECT_TRUE(TryConfigRead([] { ReadFloat("Roadster", "topSpeed"); }));
    // The comparison is with everything written during the four calls: one line for three failing
    // frames, and nothing for the good read. The false result comes back on each frame all the
    // same, so a caller can't take silence for success.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "vehicleconfig.json: vehicle \"Roadster\": key \"frontDistanceToGrnd\": expected a "
              "number, found null\n");
    EXPECT_EQ(readsAfterTheMistake, 0);
}

TEST_F(ConfigRead, NullDocumentBehavesAsEmpty) {
    // Makes the document a JSON null, not an empty object. Looking for vehicles finds none, and
    // reading a key ends in the same message as an absent key, not in an error about the
    // document's type.
    VehicleConfig = nullptr;
    EXPECT_TRUE(ConfiguredVehicles().empty());
    EXPECT_EQ(
        ErrorOf([] { ReadString("Roadster", "type"); }),
        R"(vehicleconfig.json: vehicle "Roadster": key "type": expected a string, found null)");
}

TEST_F(ConfigRead, NumbersBeyondTheFloatRangeAreMistakesOfTheFile) {
    // The values sit on both sides of the limits: 3.4028234663852886e38 is the largest float and
    // must read, 3.5e38 is just beyond it. Converting a double outside the range to float is
    // undefined in C++, so the range has to be checked on the double first. 1e-50 is too small for
    // a float to hold but is no mistake, and 18446744073709551615 is only about 1.8e19.
    VehicleConfig = nlohmann::json::parse(R"({"Config": {"Vehicles": {"Comet": {
        "topSpeed": 1e39, "accelMultiplier": -1e39, "frontDistanceToGrnd": 3.5e38,
        "rearDistanceToGrnd": 3.4028234663852886e38, "rearSuspensionLowerLimit": -3.4028234663852886e38,
        "frontSuspensionLowerLimit": 18446744073709551615, "frontSuspensionUpperLimit": 1e-50,
        "attachOffsets": [0, 0, 0, 1e300],
        "cloneOffsets": {"x": 0, "rz": 4e38},
        "exhaustOffsets": [{"x": 0}, {"x": 0, "y": -5e38}]}}}})");
    struct Case {
        std::function<void()> read;
        const char* message;  // "": reads without an error
    };
    const Case cases[] = {
        {[] { ReadFloat("Comet", "topSpeed"); },
         R"(vehicleconfig.json: vehicle "Comet": key "topSpeed": expected a number within the float range, found 1e+39)"},
        {[] { ReadFloat("Comet", "accelMultiplier"); },
         R"(vehicleconfig.json: vehicle "Comet": key "accelMultiplier": expected a number within the float range, found -1e+39)"},
        {[] { ReadFloat("Comet", "frontDistanceToGrnd"); },
         R"(vehicleconfig.json: vehicle "Comet": key "frontDistanceToGrnd": expected a number within the float range, found 3.5e+38)"},
        {[] { ReadFloatAt("Comet", "attachOffsets", 3); },
         R"(vehicleconfig.json: vehicle "Comet": key "attachOffsets"[3]: expected a number within the float range, found 1e+300)"},
        {[] { ReadOffset("Comet", "cloneOffsets", "rz"); },
         R"(vehicleconfig.json: vehicle "Comet": key "cloneOffsets".rz: expected a number within the float range, found 4e+38)"},
        {[] { ReadOffsetAt("Comet", "exhaustOffsets", 1, "y"); },
         R"(vehicleconfig.json: vehicle "Comet": key "exhaustOffsets"[1].y: expected a number within the float range, found -5e+38)"},
        // The edges of the range, the largest integer and a tiny number still read.
        {[] { ReadFloat("Comet", "rearDistanceToGrnd"); }, ""},
        {[] { ReadFloat("Comet", "rearSuspensionLowerLimit"); }, ""},
        {[] { ReadFloat("Comet", "frontSuspensionLowerLimit"); }, ""},
        {[] { ReadFloat("Comet", "frontSuspensionUpperLimit"); }, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf(c.read), c.message);
    }
    // Reading without an error is not enough at the edges: the value must also arrive exactly,
    // neither rounded to infinity nor pulled inwards.
    EXPECT_EQ(ReadFloat("Comet", "rearDistanceToGrnd"), std::numeric_limits<float>::max());
    EXPECT_EQ(ReadFloat("Comet", "rearSuspensionLowerLimit"), std::numeric_limits<float>::lowest());
}

}  // namespace unit_config_read
