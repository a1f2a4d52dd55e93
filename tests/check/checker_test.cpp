// The checker against the example configuration, a table of broken ones, text whose lines
// it must name, sound folders, and the files it generates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "Checker.h"
#include "config/VehicleConfig.h"

namespace {

using nlohmann::json;

// Binary mode keeps the bytes as they are, which the comparisons with the generated schema and key
// table need. A file that cannot be opened reads as an empty string, not as an error here.
std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The stream is a temporary that closes at the end of its statement, so the bytes are on disk
// before the path is handed back and a checker can read them at once. The name may hold a folder,
// as in "sounds-check/jetidle.wav", but that folder must exist already: opening a file does not
// create it.
std::string WriteTemp(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Parsed afresh on each call, so a test may change its document without touching another's. An
// unreadable or broken example makes the parse throw, which fails the test that asked.
json Example() {
    return json::parse(ReadText(ADDON_EXAMPLE_CONFIG));
}

// Gives a reference into the document, so changes through it show up in the later dump. Indexing a
// name that is not there adds it with a null value: EntryNotAnObject uses this to add "Odd", and a
// misspelt name in a new case would add an entry instead of changing the one meant.
json& Vehicle(json& document, const std::string& name) {
    return document["Config"]["Vehicles"][name];
}

// What a finding is about; the wording is pinned by the line tests further down.
using About = std::tuple<std::string, std::string, std::string, bool>;  // vehicle, key, code, error

// As a set, the result forgets the order of the findings and folds together those that share
// vehicle, key, code and severity. A test that cares about order, count or line has to compare
// formatted lines instead.
std::set<About> Abouts(const CheckResult& result) {
    std::set<About> abouts;
    for (const Finding& f : result.findings) {
        abouts.insert({f.vehicle, f.key, f.code, f.error});
    }
    return abouts;
}

// Text for failure messages only; "config" takes the place of the real path.
std::string Describe(const CheckResult& result) {
    std::string lines;
    for (const Finding& f : result.findings) {
        lines += FormatFinding("config", f) + "\n";
    }
    return lines;
}

TEST(Checker, ExampleConfigurationIsClean) {
    const CheckResult result = CheckConfigFile({ADDON_EXAMPLE_CONFIG, "", {}});
    EXPECT_EQ(result.status, 0) << Describe(result);
    EXPECT_TRUE(result.findings.empty()) << Describe(result);
    // A clean file still gets its line, so that a checker that ran is told from one that did not.
    EXPECT_EQ(CleanLine("vehicleconfig.json", result),
              "vehicleconfig.json: 10 vehicles, nothing to report");
}

// The playground's module runs the plug-in beside the checker, whose readers read the plug-in's
// own configuration: a check while the plug-in runs (the author picks a mesh) leaves the
// plug-in's configuration as it was, or its next read of an entry finds nothing.
TEST(Checker, LeavesTheRunningPluginsConfigurationAsItWas) {
    // The plug-in's configuration is one global document. It gets a small entry of its own here,
    // unlike anything in the example, so that a check that loaded the example over it would be
    // noticed.
    VehicleConfig = json::parse(R"({"Config": {"Vehicles": {"Running": {"type": "car"}}}})");
    // A deep copy, so the comparison after the check is by content and not of the document with
    // itself.
    const json before = VehicleConfig;
    CheckConfigFile({ADDON_EXAMPLE_CONFIG, "", {}});
    EXPECT_EQ(VehicleConfig, before);
    // Emptied again, because the global outlives this test and others in the same process would
    // find the "Running" entry.
    VehicleConfig = json();
}

// The models an entry names, against the game's list: the plug-in makes a prop of each. The
// author's own props, declared, are no mistake.
struct ModelCase {
    // Becomes part of the test's name and of its file's name, so it must be unique in the table
    // and made of letters and digits.
    const char* name;
    const char* key;
    const char* model;
    // The model names declared to the checker as the author's own.
    std::vector<std::string> own;
    const char* line;  // after "file:line"; empty: nothing to report
};

// GoogleTest finds this by the argument's type when it describes a parameter; without it the
// struct would be shown as raw bytes.
void PrintTo(const ModelCase& c, std::ostream* out) {
    *out << c.name;
}

// The rows cover an error (a vehicle used as a prop), a warning with a near name suggested, and a
// warning with none near enough. The two silent rows show that letter case does not count:
// "Buggy02_Wheel_LF" passes as a game model, and "Cafe_Body" declares "cafe_body".
const ModelCase kModelCases[] = {
    {"GameVehicleAsTheBody",
     "objectModel",
     "buggy02",
     {},
     ": vehicle \"Steam Roadster\": key \"objectModel\": \"buggy02\" is one of the game's "
     "vehicles, not a prop: the game most likely makes nothing of it"},
    {"MisspeltWheel",
     "frontWheelModel",
     "p_wheelbarow01x",
     {},
     ": warning: vehicle \"Steam Roadster\": key \"frontWheelModel\": \"p_wheelbarow01x\" is "
     "not a model of the base game: it must come from your own files; did you mean "
     "p_wheelbarrow01x?"},
    {"WheelInCapitals", "frontWheelModel", "Buggy02_Wheel_LF", {}, ""},
    {"UndeclaredOwnBody",
     "objectModel",
     "cafe_body",
     {},
     ": warning: vehicle \"Steam Roadster\": key \"objectModel\": \"cafe_body\" is not a "
     "model of the base game: it must come from your own files"},
    {"DeclaredOwnBody", "objectModel", "cafe_body", {"cafe_wheel", "Cafe_Body"}, ""},
};

class Models : public ::testing::TestWithParam<ModelCase> {};

// Plants one model name in the example, works out from the dumped text which line it landed on,
// and expects exactly one finding on that line, or none.
TEST_P(Models, NamedOnTheirLineWithTheNearestNames) {
    const ModelCase& c = GetParam();
    json document = Example();
    Vehicle(document, "Steam Roadster")[c.key] = c.model;
    const std::string text = document.dump(2);
    const std::string path = WriteTemp(std::string("models-") + c.name + ".json", text);
    // Has to match the way dump(2) writes a member, with one space after the colon, or the search
    // below finds nothing.
    const std::string written = "\"" + std::string(c.key) + "\": \"" + c.model + "\"";
    // Takes the first place the pair occurs, so a new row needs a key and model that no earlier
    // entry of the dump already holds together.
    const std::size_t at = text.find(written);
    ASSERT_NE(at, std::string::npos);
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
    std::vector<std::string> own;
    for (const std::string& name : c.own) {
        own.push_back(name);
    }
    const CheckResult result = CheckConfigFile({path, "", own});
    std::vector<std::string> lines;
    for (const Finding& finding : result.findings) {
        lines.push_back(FormatFinding(path, finding));
    }
    // The first character tells the two kinds of row apart: a row without text expects no finding,
    // and the whole list is compared, so an extra finding fails too.
    EXPECT_EQ(lines, *c.line ? std::vector<std::string>{path + ":" + std::to_string(line) + c.line}
                             : std::vector<std::string>{});
    // A warning alone is enough for status 1; the status does not tell warnings from errors.
    EXPECT_EQ(result.status, *c.line ? 1 : 0);
}

// Names the tests after their rows; without the function GoogleTest would number them, and adding
// a row in the middle would rename those after it.
INSTANTIATE_TEST_SUITE_P(Checker, Models, ::testing::ValuesIn(kModelCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BrokenCase {
    const char* name;
    // Changes a fresh copy of the example in place, just before it is written out and checked.
    std::function<void(json&)> plant;
    // The full set of findings, not a sample: anything the checker reports beyond it fails the
    // case.
    std::set<About> expected;
};

void PrintTo(const BrokenCase& c, std::ostream* out) {
    *out << c.name;
}

// Names for the last member of About, so that a row reads as an error or a warning and not as a
// bare true or false.
constexpr bool kError = true;
constexpr bool kWarning = false;

// Each row starts from the example, which ExampleConfigurationIsClean holds to have no findings;
// were that to break, the stray finding would turn up in the rows here as well.
const BrokenCase kBrokenCases[] = {
    {"MissingModel",
     [](json& d) { Vehicle(d, "Steam Roadster").erase("objectModel"); },
     {{"Steam Roadster", "objectModel", "kind", kError}}},
    {"PoseAsString",
     [](json& d) { Vehicle(d, "Dawn Biplane")["propellerOffsets"] = "front"; },
     {{"Dawn Biplane", "propellerOffsets", "kind", kError}}},
    {"PointMissingAMember",
     [](json& d) { Vehicle(d, "Steam Roadster")["frontWheelOffsets"][1].erase("x"); },
     {{"Steam Roadster", "frontWheelOffsets[1].x", "kind", kError}}},
    {"LightElementNotAnObject",
     [](json& d) { Vehicle(d, "Chopper Velocipede")["headlightOffsets"][0] = 3; },
     {{"Chopper Velocipede", "headlightOffsets[0]", "kind", kError}}},
    {"LightMissingRotation",
     [](json& d) { Vehicle(d, "Steam Roadster")["brakelightOffsets"][1].erase("rz"); },
     {{"Steam Roadster", "brakelightOffsets[1].rz", "kind", kError}}},
    {"ShortRowIsOneMistake",
     [](json& d) {
         // A JSON array of four numbers, too short for this row. The checker is to report the row
         // once, not once for each number that is absent.
         Vehicle(d, "Twin Lifter")["doorattachOffsets"] = {0, 1, 2, 3};
     },
     {{"Twin Lifter", "doorattachOffsets", "kind", kError}}},
    {"RowOfTheWrongKind",
     [](json& d) {
         // The library reads a list of pairs that start with a string as an object, so this plants
         // {"x": 0} where an array is expected.
         Vehicle(d, "Iron Bastion")["attachOffsets"] = {{"x", 0}};
     },
     {{"Iron Bastion", "attachOffsets", "kind", kError}}},
    {"NumberInARowAsText",
     [](json& d) { Vehicle(d, "Harbour Launch")["attachOffsets"][4] = "4"; },
     {{"Harbour Launch", "attachOffsets[4]", "kind", kError}}},
    {"NumberBeyondFloat",
     [](json& d) { Vehicle(d, "Thunderhawk Jet")["attachOffsets"][2] = 1e39; },
     {{"Thunderhawk Jet", "attachOffsets[2]", "kind", kError}}},
    {"TuningAsText",
     [](json& d) { Vehicle(d, "Iron Bastion")["topSpeed"] = "fast"; },
     {{"Iron Bastion", "topSpeed", "kind", kError}}},
    {"CameraDistanceAsNull",
     [](json& d) { Vehicle(d, "Skyhopper")["ThirdPersonCamDistances"][1] = nullptr; },
     {{"Skyhopper", "ThirdPersonCamDistances[1]", "kind", kError}}},
    {"OptionalListOfTheWrongKind",
     [](json& d) {
         // An object again, in place of a list. The key may be left out, but once present it has
         // to be of the right kind.
         Vehicle(d, "Steam Roadster")["exhaustOffsets"] = {{"x", 0}};
     },
     {{"Steam Roadster", "exhaustOffsets", "kind", kError}}},
    {"TwoMistakesInOneEntry",
     [](json& d) {
         // One key is gone and another holds a number; both must be reported, so the check cannot
         // stop at an entry's first mistake.
         Vehicle(d, "Kestrel Tiltrotor").erase("leftbladeOffsets");
         Vehicle(d, "Kestrel Tiltrotor")["rightthrusterModel"] = 7;
     },
     {{"Kestrel Tiltrotor", "leftbladeOffsets", "kind", kError},
      {"Kestrel Tiltrotor", "rightthrusterModel", "kind", kError}}},
    {"MistakesInTwoEntries",
     [](json& d) {
         // The same across entries: a mistake in one vehicle must not keep the next from being
         // checked.
         Vehicle(d, "Twin Lifter").erase("bladeModel");
         Vehicle(d, "Chopper Velocipede").erase("rearSuspensionUpperLimit");
     },
     {{"Twin Lifter", "bladeModel", "kind", kError},
      {"Chopper Velocipede", "rearSuspensionUpperLimit", "kind", kError}}},
    {"AltHandlingMisspelt",
     [](json& d) {
         // Keys are matched by exact case, so one slip gives two findings: the proper key is
         // absent, an error, and the misspelt one is unknown, a warning. Neither belongs to a
         // vehicle.
         d["Config"].erase("AltHandling");
         d["Config"]["altHandling"] = true;
     },
     {{"", "AltHandling", "kind", kError}, {"", "altHandling", "unknown-key", kWarning}}},
    {"AltHandlingNotNeededWithoutGroundVehicles",
     [](json& d) {
         d["Config"].erase("AltHandling");
         // With these four entries gone, the absent AltHandling draws no finding. A new ground
         // vehicle in the example has to be added to this list, or the case starts to report the
         // key.
         for (const char* name :
              {"Steam Roadster", "mud Buggy", "Chopper Velocipede", "Iron Bastion"}) {
             d["Config"]["Vehicles"].erase(name);
         }
     },
     {}},
    {"EntryNotAnObject", [](json& d) { Vehicle(d, "Odd") = 5; }, {{"Odd", "", "entry", kError}}},
    {"CapitalType",
     [](json& d) { Vehicle(d, "Steam Roadster")["type"] = "Car"; },
     {{"Steam Roadster", "type", "type", kWarning}}},
    {"NoType",
     [](json& d) { Vehicle(d, "Harbour Launch").erase("type"); },
     {{"Harbour Launch", "type", "type", kWarning}}},
    {"MisspeltKey",
     [](json& d) {
         json& car = Vehicle(d, "Steam Roadster");
         // The misspelt key takes over the right value before the proper key is erased, so only
         // the spelling can be at fault. Erasing first would copy a null.
         car["topspeed"] = car["topSpeed"];
         car.erase("topSpeed");
     },
     {{"Steam Roadster", "topSpeed", "kind", kError},
      {"Steam Roadster", "topspeed", "unknown-key", kWarning}}},
    {"KeyOfAnotherTypeIsHarmless",
     [](json& d) { Vehicle(d, "Steam Roadster")["propellerModel"] = "p_x"; },
     {}},
    {"UnrelatedKeyIsHarmless",
     [](json& d) { Vehicle(d, "Steam Roadster")["comment"] = "red"; },
     {}},
    {"UnknownSoundType",
     [](json& d) { Vehicle(d, "Harbour Launch")["soundType"] = "speedbot"; },
     {{"Harbour Launch", "soundType", "sound-type", kWarning}}},
    {"SuspensionLimitsCrossed",
     [](json& d) { Vehicle(d, "mud Buggy")["rearSuspensionLowerLimit"] = 0.1; },
     {{"mud Buggy", "rearSuspensionLowerLimit", "limits", kWarning}}},
    {"EmptyCameraDistances",
     [](json& d) { Vehicle(d, "Skyhopper")["ThirdPersonCamDistances"] = json::array(); },
     {{"Skyhopper", "ThirdPersonCamDistances", "empty-list", kWarning}}},
    {"NoVehicles",
     [](json& d) { d["Config"]["Vehicles"] = json::array(); },
     {{"", "", "structure", kError}}},
    {"NoConfig",
     [](json& d) {
         // The right side is built in full before it replaces the document, so reading d here is
         // fine. Everything is still present, only under a lower-case name, and that counts as
         // having no configuration.
         d = json::object({{"config", d["Config"]}});
     },
     {{"", "", "structure", kError}}},
};

class Broken : public ::testing::TestWithParam<BrokenCase> {};

// The sets must be equal, so a planted mistake that goes unreported fails just as a finding nobody
// planted does. The text of the findings appears only when the comparison fails.
TEST_P(Broken, ReportsEveryPlantedMistakeAndNothingElse) {
    json document = Example();
    GetParam().plant(document);
    const std::string path =
        WriteTemp(std::string("broken-") + GetParam().name + ".json", document.dump(2));
    const CheckResult result = CheckConfigFile({path, "", {}});
    EXPECT_EQ(Abouts(result), GetParam().expected) << Describe(result);
    EXPECT_EQ(result.status, GetParam().expected.empty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Checker, Broken, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Lines as an editor jumps to them, in the plug-in's own words.
TEST(Checker, NamesTheLineOfEachMistake) {
    const std::string text = R"({
  "Config": {
    "AltHandling": false,
    "Vehicles": {
      "Jet": {
        "type": "jet",
        "objectModel": "p_boiler01x",
        "attachOffsets": [0, 0, 0, 0, 0],
        "cloneOffsets": {"x": 0, "y": 0, "z": 0, "rx": 0, "ry": 0, "rz": 0},
        "ThirdPersonCamDistances": [
          3,
          "far",
          1e39
        ]
      },
      "Boat": {"type": "boat"},
      "Boat": {
        "type": "boat", "objectModel": "p_boatsm01x", "soundType": "speedboat",
        "attachOffsets": [0, 0, 0, 0, 0, 0],
        "cloneOffsets": {"x": 0, "y": 0,
                         "z": 0, "rx": true, "ry": 0}
      }
    }
  }
}
)";
    const std::string path = WriteTemp("lines.json", text);
    const CheckResult result = CheckConfigFile({path, "", {}});
    std::vector<std::string> lines;
    for (const Finding& finding : result.findings) {
        lines.push_back(FormatFinding(path, finding));
    }
    const std::vector<std::string> expected = {
        path + ":5: vehicle \"Jet\": key \"soundType\": expected a string, found null",
        path + ":8: vehicle \"Jet\": key \"attachOffsets\": expected at least 6 elements, found 5",
        path +
            ":12: vehicle \"Jet\": key \"ThirdPersonCamDistances\"[1]: expected a number, "
            "found string",
        path +
            ":13: vehicle \"Jet\": key \"ThirdPersonCamDistances\"[2]: expected a number "
            "within the float range, found 1e+39",
        path +
            ":17: warning: vehicle \"Boat\": named twice; only the last entry of that name is "
            "kept",
        path + ":20: vehicle \"Boat\": key \"cloneOffsets\".rz: expected a number, found null",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(result.status, 1);
}

TEST(Checker, UnreadableFilesGiveTheLoadersLine) {
    const std::string missing = ::testing::TempDir() + "/no-such-config.json";
    // Removes what an earlier run may have left, so that opening the file is sure to fail.
    std::remove(missing.c_str());
    CheckResult result = CheckConfigFile({missing, "", {}});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.unreadable, "Unable to open config file: " + missing);
    EXPECT_TRUE(result.findings.empty());

    const std::string broken = WriteTemp("unparsable.json", "{\n  \"Config\": {\n    // no\n");
    result = CheckConfigFile({broken, "", {}});
    EXPECT_EQ(result.status, 2);
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // message begins with the text; what follows it is the parser's own wording.
    EXPECT_EQ(result.unreadable.rfind("Unable to parse config file: " + broken + ": ", 0), 0u)
        << result.unreadable;
    EXPECT_NE(result.unreadable.find("line 3"), std::string::npos) << result.unreadable;
    EXPECT_EQ(result.unreadable.find('\n'), std::string::npos) << "one line";

    // Saved as Notepad's "Unicode": the encoding named, with what to do, and nothing else.
    std::string utf16 = "\xFF\xFE";
    // Widens each byte to two by adding a zero high byte, low byte first. That is true UTF-16 for
    // ASCII text, and the mark at the front is what the expected message speaks of.
    for (char c : ReadText(ADDON_EXAMPLE_CONFIG)) {
        // The braces make a string of two characters, the second a zero. Parentheses would be read
        // as a count and a fill character.
        utf16 += std::string{c, '\0'};
    }
    const std::string wide = WriteTemp("utf16-config.json", utf16);
    result = CheckConfigFile({wide, "", {}});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.unreadable, "Unable to parse config file: " + wide +
                                     ": it is saved as UTF-16 LE (with a byte-order mark); save "
                                     "it as UTF-8");
    EXPECT_TRUE(result.findings.empty());
}

// ---- Sound folders ----------------------------------------------------------------------

std::string Wav(std::uint32_t dataBytes, std::uint32_t declaredBytes) {
    // The sizes are given apart so that a file can promise more than it holds: Wav(10, 64) is 54
    // bytes long, 44 of header and 10 of samples, while its header describes a file of 108.
    std::string wav;
    // Writes the low byte first, as WAV files need, whatever the machine's own order: 22050 is
    // 0x5622 and goes out as 22 56 00 00.
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            wav.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    const auto u16 = [&](std::uint16_t v) {
        wav.push_back(static_cast<char>(v & 0xFF));
        wav.push_back(static_cast<char>(v >> 8));
    };
    wav += "RIFF";
    // Counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk with its header,
    // 8 for the data chunk's header, then the samples. With 64 declared it is 100.
    u32(36 + declaredBytes);
    // The form's name runs straight into the first chunk's id; the trailing space belongs to that
    // four-character id.
    wav += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);
    u32(22050);
    // Bytes per second: 22050 samples of 2 bytes, one channel. It has to change along with the
    // rate, channels or bits around it.
    u32(44100);
    u16(2);
    u16(16);
    wav += "data";
    u32(declaredBytes);
    wav.append(dataBytes, '\0');
    return wav;
}

TEST(Checker, SoundFilesOfUsedTypesLoadWithThePluginsReader) {
    const std::string folder = ::testing::TempDir() + "/sounds-check";
    // The folder must exist before the files below are written. Clearing old WAV files matters as
    // much: a jetstop.wav left behind would hide the "no such file" finding.
    std::system(("mkdir -p '" + folder + "' && rm -f '" + folder + "'/*.wav").c_str());
    WriteTemp("sounds-check/jetstart.wav", Wav(64, 64));
    WriteTemp("sounds-check/jetidle.wav", Wav(10, 64));  // ends early
    WriteTemp("sounds-check/planestart.wav", "not a wave at all, but long enough");
    WriteTemp("sounds-check/planeidle.wav", Wav(8, 8));
    WriteTemp("sounds-check/planestop.wav", Wav(8, 8));
    // jetstop.wav is missing; "heli" is in the example but unused here, so not looked for.
    json document = Example();
    json& vehicles = document["Config"]["Vehicles"];
    // Keeps one jet and one plane, so only those two sound types are in use. The entries are
    // copied out first, because the assignment below replaces the object they come from.
    json kept = json::object();
    kept["Thunderhawk Jet"] = vehicles["Thunderhawk Jet"];
    kept["Dawn Biplane"] = vehicles["Dawn Biplane"];
    vehicles = kept;
    const std::string path = WriteTemp("sounds.json", document.dump(2));

    const CheckResult result = CheckConfigFile({path, folder, {}});
    // A set, so the order in which types and files are visited is left open. The sound files that
    // load, such as jetstart.wav, must add nothing to it.
    std::set<std::string> messages;
    for (const Finding& finding : result.findings) {
        EXPECT_EQ(finding.code, "sound-file");
        messages.insert(finding.message);
    }
    const std::set<std::string> expected = {
        "sound type \"jet\": " + folder +
            "/jetidle.wav: the file ends before the sizes its "
            "chunks declare",
        "sound type \"jet\": " + folder + "/jetstop.wav: no such file",
        "sound type \"plane\": " + folder +
            "/planestart.wav: not a WAVE file, or its \"fmt \" or "
            "\"data\" chunk is missing",
    };
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(result.status, 1);

    // The same configuration is clean when no folder is given, which shows that the status above
    // came from the sound files alone.
    EXPECT_EQ(CheckConfigFile({path, "", {}}).status, 0)
        << "the folder is only looked at on request";
}

// ---- The command line and the generated files -------------------------------------------

struct CommandRun {
    // The command's exit status: 0 when clean, 1 with findings, 2 when an input could not be used.
    int status;
    // Standard output and standard error together, in one text.
    std::string out;
};

// The arguments go to a shell as they are, so callers put paths in single quotes.
CommandRun RunChecker(const std::string& arguments) {
    // A pipe from popen carries only standard output; the redirection brings in the error lines
    // that the tests compare.
    const std::string command = std::string(ADDON_CHECK) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char chunk[4096];
    // Reads until nothing more comes, and only then is the pipe closed: a command with more output
    // than the pipe holds could otherwise not finish writing.
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) {
        out.append(chunk, n);
    }
    const int status = pclose(pipe);
    // pclose gives the status in the form wait uses; the macro takes the exit code out of it.
    return {WEXITSTATUS(status), out};
}

// The author's own props, declared as the simulator takes them: a file of names or a folder of
// meshes named after them. Undeclared, each is a warning; declared either way, the file is clean.
TEST(CheckCommand, OwnModelsFromAFileOrAFolderOfMeshes) {
    json document = Example();
    Vehicle(document, "Steam Roadster")["objectModel"] = "cafe_body";
    Vehicle(document, "Steam Roadster")["frontWheelModel"] = "cafe_wheel";
    const std::string config = WriteTemp("command-own.json", document.dump(2));
    CommandRun run = RunChecker("'" + config + "'");
    EXPECT_EQ(run.status, 1);
    // One line for each finding, so two line ends mean the two undeclared props and nothing more.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2) << run.out;
    EXPECT_NE(run.out.find("\"cafe_wheel\" is not a model of the base game"), std::string::npos)
        << run.out;

    // The file also tries what authors may write: a comment line, spaces around a name and
    // capitals. "  Cafe_Wheel  " has to match the "cafe_wheel" of the configuration.
    const std::string names =
        WriteTemp("own-models.txt", "# the cafe racer's props\ncafe_body\n  Cafe_Wheel  \n");
    run = RunChecker("'" + config + "' --own-models '" + names + "'");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, config + ": 10 vehicles, nothing to report\n");

    const std::string folder = ::testing::TempDir() + "/own-meshes";
    std::filesystem::create_directories(folder);
    // Stubs are enough, since only the file names count here: the name without its extension is
    // the model, for .glb and .obj alike.
    std::ofstream(folder + "/cafe_body.glb") << "glTF";
    std::ofstream(folder + "/cafe_wheel.obj") << "v 0 0 0";
    run = RunChecker("'" + config + "' --own-models '" + folder + "'");
    EXPECT_EQ(run.status, 0) << run.out;

    run = RunChecker("'" + config + "' --own-models /no/such/place");
    // A path that is neither a file nor a folder gives status 2, as an unreadable configuration
    // does, and not the 1 of a finding.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("--own-models takes a file of model names or a folder of meshes"),
              std::string::npos)
        << run.out;
}

TEST(CheckCommand, ExitStatusAndOutput) {
    CommandRun run = RunChecker(ADDON_EXAMPLE_CONFIG);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, std::string(ADDON_EXAMPLE_CONFIG) + ": 10 vehicles, nothing to report\n");

    json document = Example();
    Vehicle(document, "Skyhopper").erase("topbladeModel");
    const std::string text = document.dump(2);
    const std::string broken = WriteTemp("command-broken.json", text);
    // A missing key is told at its vehicle's name.
    const std::string before = text.substr(0, text.find("\"Skyhopper\""));
    // The line ends before the vehicle's name, plus one, give its line.
    const auto line = std::count(before.begin(), before.end(), '\n') + 1;
    run = RunChecker("'" + broken + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, broken + ":" + std::to_string(line) +
                           ": vehicle \"Skyhopper\": key \"topbladeModel\": expected a model "
                           "name, found null\n");

    run = RunChecker("'" + broken + "' --json");
    EXPECT_EQ(run.status, 1);
    // Parsing takes the whole output, standard error included, so one stray line beside the JSON
    // would make it throw.
    const json findings = json::parse(run.out);
    EXPECT_EQ(findings["status"], 1);
    // Must stop the test when it fails: the document is const, and indexing an element that a
    // const array does not have is undefined.
    ASSERT_EQ(findings["findings"].size(), 1u);
    EXPECT_EQ(findings["findings"][0]["vehicle"], "Skyhopper");
    EXPECT_EQ(findings["findings"][0]["key"], "topbladeModel");
    EXPECT_EQ(findings["findings"][0]["severity"], "error");

    const std::string missing = ::testing::TempDir() + "/command-missing.json";
    std::remove(missing.c_str());
    run = RunChecker("'" + missing + "'");
    EXPECT_EQ(run.status, 2);
    // The command prints the loader's message unchanged and adds only the line end.
    EXPECT_EQ(run.out, "Unable to open config file: " + missing + "\n");
}

TEST(CheckCommand, CheckedInSchemaAndKeyTableAreWhatTheCheckerMakes) {
    // Compared byte for byte, so a changed line ending or a hand edit in the checked-in file fails
    // as surely as a changed key.
    EXPECT_EQ(ReadText(ADDON_SCHEMA), VehicleConfigSchema())
        << "regenerate: addon-check --schema > schema/vehicleconfig.schema.json";
    EXPECT_EQ(ReadText(ADDON_KEYS_MARKDOWN), KeysMarkdown())
        << "regenerate: addon-check --keys-markdown > schema/vehicle-keys.md";
    // The command must print just what the function returns; otherwise the regenerating commands
    // named above would write files that still fail the comparison.
    EXPECT_EQ(RunChecker("--schema").out, VehicleConfigSchema());
    EXPECT_EQ(RunChecker("--keys-markdown").out, KeysMarkdown());
}

}  // namespace
