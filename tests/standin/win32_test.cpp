// The stand-in's Win32 calls, as the plug-in makes them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "host/Session.h"
#include "platform/Host.h"

namespace standin_win32 {

TEST(Win32Files, BackslashPathsReadFromTheGameFolder) {
    standin::Session session;
    const auto folder = std::filesystem::path(::testing::TempDir()) / "win32-files";
    std::filesystem::create_directories(folder / "Kettlecoach");
    std::ofstream(folder / "Kettlecoach" / "clip.wav") << "RIFF1234WAVE";
    const std::string path = (folder / "Kettlecoach").string() + "\\clip.wav";

    host::FileHandle file = host::CreateFileA(path.c_str(), host::kGenericRead,
                                              host::kFileShareRead, host::kOpenExisting);
    ASSERT_NE(file, host::InvalidFileHandle());
    // Offset 8 skips "RIFF" and "1234", so the four bytes read next are "WAVE" and end the 12-byte
    // file.
    EXPECT_EQ(host::SetFilePointer(file, 8, host::kFileBegin), 8u);
    // The fifth byte stays zero and ends the string for the comparison below.
    char four[5] = {};
    std::uint32_t read = 0;
    EXPECT_NE(host::ReadFile(file, four, 4, &read), 0);
    EXPECT_EQ(read, 4u);
    EXPECT_STREQ(four, "WAVE");
    // End of file shows only in the count, so a read loop must stop on zero bytes, not on a failed
    // call.
    EXPECT_NE(host::ReadFile(file, four, 4, &read), 0) << "reading at the end is no error";
    EXPECT_EQ(read, 0u);
    EXPECT_NE(host::CloseHandle(file), 0);

    // The folder exists and only the file is missing, hence error 2 rather than 3, path not found.
    const std::string missing = (folder / "Kettlecoach").string() + "\\none.wav";
    EXPECT_EQ(host::CreateFileA(missing.c_str(), host::kGenericRead, host::kFileShareRead,
                                host::kOpenExisting),
              host::InvalidFileHandle());
    EXPECT_EQ(host::GetLastError(), 2u) << "ERROR_FILE_NOT_FOUND";
}

TEST(Win32Screen, MetricsAndTheGameWindowFollowTheOptions) {
    standin::Options options;
    options.screenWidth = 2560;
    options.screenHeight = 1440;
    // Half the screen's width, so a window rectangle taken from the screen metrics would fail
    // below.
    options.windowWidth = 1280;
    standin::Session session(options);
    EXPECT_EQ(host::GetSystemMetrics(host::kMetricScreenWidth), 2560);
    EXPECT_EQ(host::GetSystemMetrics(host::kMetricScreenHeight), 1440);
    EXPECT_EQ(host::FindWindowA(nullptr, "Some Other Game"), nullptr);
    host::WindowHandle window = host::FindWindowA(nullptr, "Red Dead Redemption 2");
    ASSERT_NE(window, nullptr);
    host::Rect rect{};
    ASSERT_NE(host::GetWindowRect(window, &rect), 0);
    EXPECT_EQ(rect.right - rect.left, 1280);
    // No frame has run yet, so the clock still stands at its starting tick.
    EXPECT_EQ(host::GetTickCount(), options.startTick);
}

}  // namespace standin_win32
