// Small configuration files, good and bad: the plug-in never stops, and each mistake is
// reported once on one line.
#include <gtest/gtest.h>

#include "PluginSession.h"

namespace test {
namespace {

// Configuration text goes in through Start, and the menu is then walked to a vehicle page, where
// the rows show what was read and stderr shows what was reported. One table covers missing,
// malformed and incomplete JSON; a second test feeds the same JSON in five encodings; the last
// opens nine type pages with the example configuration. The example is the default, so a test with
// its own file, or none, clears useExampleConfig_ before Start. Stderr is captured from before
// Start until the Car page is open, so a report repeated on the way is seen.
struct ConfigCase {
    const char* name;
    const char* file;  // null: no file at all
    std::vector<std::string> carRows;
    const char* errorLine;  // a fragment of the one error line; null: no line
};

void PrintTo(const ConfigCase& c, std::ostream* out) {
    *out << c.name;
}

class Configurations : public PluginSession, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(Configurations, ListCarsAndReportMistakesOnce) {
    const ConfigCase& c = GetParam();
    useExampleConfig_ = false;
    // Start takes the text by address, so it needs a named string; for a missing file the empty
    // one goes unused and null is passed.
    const std::string file = c.file != nullptr ? c.file : "";
    ::testing::internal::CaptureStderr();
    Start({}, c.file != nullptr ? &file : nullptr);
    PressF7();
    Select();
    Select();  // "Car"
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(Title(), "CAR") << "the menu stays usable";
    // Rows come in byte order, not file order: the keys b, A, a give A, a, b, since A is 0x41, a
    // is 0x61 and b is 0x62. A bad entry costs only its own row: "good" is still listed beside
    // "bad": 7.
    EXPECT_EQ(RowLabels(), c.carRows);
    const auto lines = std::count(err.begin(), err.end(), '\n');
    if (c.errorLine == nullptr) {
        // Silence is expected for an empty "Vehicles" and for a type that is not exactly "car",
        // whether "Car", 1 or absent.
        EXPECT_EQ(err, "");
    } else {
        EXPECT_EQ(lines, 1) << err;
        EXPECT_NE(err.find(c.errorLine), std::string::npos) << err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, Configurations,
    ::testing::Values(
        ConfigCase{"Missing", nullptr, {}, "Unable to open config file: vehicleconfig.json"},
        ConfigCase{"ParseError",
                   "{\"Config\": {\n  \"Vehicles\": {,}\n}}",
                   {},
                   "vehicleconfig.json: [json.exception.parse_error.101] parse error at line 2, "
                   "column 16"},
        ConfigCase{"CommentsAreNotJson",
                   "// cars\n{\"Config\": {\"Vehicles\": {\"a\": {\"type\": \"car\"}}}}",
                   {},
                   "parse error at line 1, column 1"},
        ConfigCase{"NumberTooLarge",
                   R"({"Config": {"Vehicles": {"a": {"type": "car",
                       "topSpeed": 1e500}}}})",
                   {},
                   "vehicleconfig.json: [json.exception.out_of_range.406] number overflow"},
        ConfigCase{"ConfigNotAnObject",
                   R"({"Config": 5})",
                   {},
                   "vehicleconfig.json: \"Config\": expected an object, found number"},
        ConfigCase{"VehiclesNotAnObject",
                   R"({"Config": {"Vehicles": ["a"]}})",
                   {},
                   "\"Config\" -> \"Vehicles\": expected an object, found array"},
        ConfigCase{"NoConfig",
                   R"({"Vehicles": {"a": {"type": "car"}}})",
                   {},
                   "vehicleconfig.json: no \"Config\" object; no vehicle is listed"},
        ConfigCase{"ConfigNull", R"({"Config": null})", {}, "no \"Config\" object"},
        ConfigCase{"ConfigWithoutVehicles",
                   R"({"Config": {"AltHandling": true}})",
                   {},
                   "vehicleconfig.json: \"Config\" has no \"Vehicles\"; no vehicle is listed"},
        ConfigCase{"VehiclesNull", R"({"Config": {"Vehicles": null}})", {}, "has no \"Vehicles\""},
        ConfigCase{"VehiclesEmpty", R"({"Config": {"Vehicles": {}}})", {}, nullptr},
        ConfigCase{"ByteOrder",
                   R"({"Config": {"Vehicles": {"b": {"type": "car"}, "A": {"type": "car"},
                       "a": {"type": "car"}}}})",
                   {"A", "a", "b"},
                   nullptr},
        ConfigCase{"TypeIsCaseSensitive",
                   R"({"Config": {"Vehicles": {"x": {"type": "Car"}, "y": {"type": 1},
                       "z": {}}}})",
                   {},
                   nullptr},
        ConfigCase{"EntryNotAnObject",
                   R"({"Config": {"Vehicles": {"bad": 7, "good": {"type": "car"}}}})",
                   {"good"},
                   "vehicle \"bad\": expected an object, found number"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same small file as an editor may save it: UTF-16 (Notepad's "Unicode") in either byte
// order, with or without a byte-order mark, is named as such with what to do; a UTF-8
// byte-order mark is read through.
TEST_F(PluginSession, AFileInAnotherEncodingIsNamedOrReadThrough) {
    const std::string json = R"({"Config": {"Vehicles": {"a": {"type": "car"}}}})";
    // Widens each character to two bytes by adding a zero byte, which is right only because the
    // JSON is plain ASCII: { becomes 7B 00 in little-endian order and 00 7B in big-endian.
    const auto utf16 = [&](bool bigEndian, bool mark) {
        std::string bytes = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
        for (char c : json) {
            // The braces build a two-character string that keeps the zero byte; a C string would
            // end at it.
            bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        }
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> carRows;
        const char* errorLine;  // null: no line
    };
    const Case cases[] = {
        {"UTF-16 LE with BOM",
         utf16(false, true),
         {},
         ": it is saved as UTF-16 LE (with a byte-order mark); save it as UTF-8"},
        {"UTF-16 BE with BOM",
         utf16(true, true),
         {},
         ": it is saved as UTF-16 BE (with a byte-order mark); save it as UTF-8"},
        {"UTF-16 LE",
         utf16(false, false),
         {},
         ": it is saved as UTF-16 LE (without a byte-order mark); save it as UTF-8"},
        {"UTF-16 BE",
         utf16(true, false),
         {},
         ": it is saved as UTF-16 BE (without a byte-order mark); save it as UTF-8"},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + json, {"a"}, nullptr},
    };
    useExampleConfig_ = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        Start({}, &c.bytes);
        PressF7();
        Select();
        Select();  // "Car"
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(Title(), "CAR") << "the menu stays usable";
        EXPECT_EQ(RowLabels(), c.carRows);
        if (c.errorLine == nullptr) {
            EXPECT_EQ(err, "");
        } else {
            // Compared whole, so the message has to name the right byte order and whether a mark
            // was there, and appear once.
            EXPECT_EQ(err, std::string("Unable to parse config file: vehicleconfig.json") +
                               c.errorLine + "\n");
        }
        // Ends this session before the next Start, so that each encoding gets a plug-in and menu
        // of its own.
        session.reset();
    }
}

TEST_F(PluginSession, EveryTypePageListsItsOwnVehicles) {
    Start();
    PressF7();
    Select();
    // In the order of the rows on the type page, because the loop moves one row down for each
    // title.
    const std::vector<std::string> titles = {"CAR",    "BIKE",     "PLANE", "JET", "HELI",
                                             "OSPREY", "CARGOBOB", "BOAT",  "TANK"};
    for (const std::string& title : titles) {
        Select();
        EXPECT_EQ(Title(), title);
        EXPECT_FALSE(RowLabels().empty()) << title << " has a vehicle in the example";
        if (title == "OSPREY") {
            EXPECT_EQ(Description().rfind("Spawn ", 0), std::string::npos)
                << "osprey rows share one description";
        } else {
            // A page opens with its first row highlighted, and the description belongs to that
            // row.
            EXPECT_EQ(Description(), "Spawn " + RowLabels()[0]);
        }
        // Back has to return to the row just left, so that one Down reaches the next type; after
        // TANK the move is not followed by a check.
        Back();
        Down();
    }
}

}  // namespace
}  // namespace test
