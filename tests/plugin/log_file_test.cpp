// AddonVehicles.log in the game folder: the lines the plug-in writes to standard output and
// error, in the order written, started afresh at each load, bounded, and never in the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "PluginSession.h"
#include "TextFiles.h"

namespace test {
namespace {

// True when `log` is `out` and `err` interleaved, each in its own order, and nothing else.
bool Interleaves(const std::vector<std::string>& log, const std::vector<std::string>& out,
                 const std::vector<std::string>& err) {
    std::size_t o = 0;
    std::size_t e = 0;
    for (const std::string& line : log) {
        if (o < out.size() && out[o] == line) {
            ++o;
        } else if (e < err.size() && err[e] == line) {
            ++e;
        } else {
            return false;
        }
    }
    return o == out.size() && e == err.size();
}

std::string Show(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += "\n  " + (line.size() > 120 ? line.substr(0, 120) + "..." : line);
    }
    return text;
}

const std::string kBrokenCar =
    R"({"Config": {"AltHandling": false, "Vehicles": {"Broken": {"type": "car"}}}})";

class LogFile : public PluginSession {
protected:
    void SetUp() override { useExampleConfig_ = false; }

    std::string LogPath() const { return session->GameFolder() + "/AddonVehicles.log"; }
    std::vector<std::string> LogLines() const { return Lines(ReadFile(LogPath())); }

    void StartCapture() {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
    }
    void EndCapture() {
        out = Lines(::testing::internal::GetCapturedStdout());
        err = Lines(::testing::internal::GetCapturedStderr());
    }

    std::vector<std::string> out, err;
};

struct LogCase {
    const char* name;
    const char* file;     // null: no configuration file
    const char* vehicle;  // selected from the "Car" page; null: none
    std::size_t outLines, errLines;
};

void PrintTo(const LogCase& c, std::ostream* os) {
    *os << c.name;
}

class LogFileCases : public LogFile, public ::testing::WithParamInterface<LogCase> {};

TEST_P(LogFileCases, HoldsExactlyTheLinesWritten) {
    const LogCase& c = GetParam();
    const std::string file = c.file != nullptr ? c.file : "";
    StartCapture();
    Start({}, c.file != nullptr ? &file : nullptr);
    if (c.vehicle != nullptr) {
        SpawnFromMenu(0, c.vehicle);
    } else {
        PressF7();
    }
    EndCapture();

    EXPECT_EQ(out.size(), c.outLines) << Show(out);
    EXPECT_EQ(err.size(), c.errLines) << Show(err);
    const auto log = LogLines();
    EXPECT_TRUE(Interleaves(log, out, err))
        << "log:" << Show(log) << "\nstdout:" << Show(out) << "\nstderr:" << Show(err);
    EXPECT_EQ(ReadFile(LogPath()).back(), '\n') << "the last line is complete";
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, LogFileCases,
    ::testing::Values(LogCase{"NoFile", nullptr, nullptr, 0, 1},
                      LogCase{"ParseError", "{\"Config\": {,}}", nullptr, 0, 1},
                      LogCase{"MissingKeyOnSpawn", kBrokenCar.c_str(), "Broken", 1, 1},
                      LogCase{"WrongKindOnSpawn",
                              R"({"Config": {"AltHandling": false, "Vehicles": {"Odd": {
                                  "type": "car", "objectModel": 7}}}})",
                              "Odd", 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The engine sound's messages come from the vehicle routine, with a car spawned and driven.
TEST_F(LogFile, HoldsTheEngineSoundsLinesToo) {
    useExampleConfig_ = true;
    StartCapture();
    Start();
    SpawnFromMenu(0, "Steam Roadster");
    Frames(60);
    EndCapture();

    EXPECT_NE(std::find(out.begin(), out.end(), "Vehicle detected. Starting engine idle sound."),
              out.end())
        << Show(out);
    const auto log = LogLines();
    EXPECT_TRUE(Interleaves(log, out, err))
        << "log:" << Show(log) << "\nstdout:" << Show(out) << "\nstderr:" << Show(err);
}

TEST_F(LogFile, StartsAfreshAtEachLoad) {
    Start({}, &kBrokenCar);
    SpawnFromMenu(0, "Broken");
    ASSERT_EQ(LogLines().size(), 2u) << Show(LogLines());

    session->Unload();
    ASSERT_TRUE(session->Load(ADDON_PLUGIN_PATH));
    Frames(2);
    EXPECT_TRUE(std::filesystem::exists(LogPath()));
    EXPECT_EQ(ReadFile(LogPath()), "") << "the previous load's lines are gone";
}

// A log that cannot be opened (here a folder in its place) leaves the streams' lines and
// the menu as they are.
TEST_F(LogFile, UnwritableLogChangesNothingElse) {
    StartCapture();
    Start({}, &kBrokenCar);
    SpawnFromMenu(0, "Broken");
    EndCapture();
    const auto writableOut = out;
    const auto writableErr = err;
    const std::string writableTitle = Title();
    ASSERT_EQ(writableErr.size(), 1u);

    session->Unload();
    std::filesystem::remove(LogPath());
    std::filesystem::create_directory(LogPath());
    StartCapture();
    ASSERT_TRUE(session->Load(ADDON_PLUGIN_PATH));
    Frames(1);
    SpawnFromMenu(0, "Broken");
    EndCapture();

    EXPECT_EQ(out, writableOut);
    EXPECT_EQ(err, writableErr);
    EXPECT_TRUE(std::filesystem::is_directory(LogPath()));
    EXPECT_EQ(Title(), writableTitle) << "the menu goes on";
}

// A name long enough that a few selections pass the log's 1 MiB: the file stops short of it
// with a last line saying so, while standard output keeps every line.
TEST_F(LogFile, StopsAtItsLimitWithALastLineSayingSo) {
    const std::string name(250000, 'W');
    const std::string config =
        R"({"Config": {"AltHandling": false, "Vehicles": {")" + name + R"(": {"type": "car"}}}})";
    constexpr std::size_t kLimit = 1024 * 1024;
    standin::Options options;
    options.recording = standin::Recording::None;  // the long name is in every drawn row
    StartCapture();
    Start(options, &config);
    SpawnFromMenu(0, name);
    for (int i = 0; i < 3; ++i) {
        SelectAndFinish();  // an abandoned spawn leaves the cursor on its row
    }
    EndCapture();

    ASSERT_EQ(out.size(), 4u) << Show(out);
    ASSERT_EQ(err.size(), 1u);
    const std::string text = ReadFile(LogPath());
    EXPECT_LE(text.size(), kLimit);
    auto log = LogLines();
    ASSERT_EQ(log.size(), 5u) << Show(log);
    EXPECT_EQ(log.back(),
              "AddonVehicles.log is full (1 MiB); later lines go only to standard output and "
              "error");
    log.pop_back();
    EXPECT_TRUE(Interleaves(log, {out.begin(), out.begin() + 3}, err)) << Show(log);
}

}  // namespace
}  // namespace test
