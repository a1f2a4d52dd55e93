// The test programs' main: GoogleTest's, with a sanitizer's report made to reach the log.
//
// A test that captures standard error (testing::internal::CaptureStderr) points descriptor 2
// at a temporary file until it reads it back; a sanitizer that stops the process inside such a
// test would write its report into that file, which nobody reads, and ctest would show only
// the shard's failure. So a sanitizer reports to a copy of standard error taken before any
// test runs, and as the process dies it names the test it was in.
//
// The sanitizer runtime's entry points are weak: a build without a sanitizer has none, and
// this main is then GoogleTest's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

extern "C" {
void __sanitizer_set_report_fd(void* fd) __attribute__((weak));
void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));
}

namespace {

int gReportFd = -1;

void WriteReportLine(const char* text) {
    const size_t length = std::strlen(text);
    for (size_t written = 0; written < length;) {
        const ssize_t n = write(gReportFd, text + written, length - written);
        if (n <= 0)
            return;
        written += static_cast<size_t>(n);
    }
}

// Runs as the sanitizer ends the process, after its report: no allocation, only writes.
void NameTheTest() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    WriteReportLine("The sanitizer's report above came from ");
    if (test) {
        WriteReportLine(test->test_suite_name());
        WriteReportLine(".");
        WriteReportLine(test->name());
    } else {
        WriteReportLine("outside any test");
    }
    WriteReportLine("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (__sanitizer_set_report_fd && __sanitizer_set_death_callback) {
        gReportFd = dup(STDERR_FILENO);
        if (gReportFd >= 0) {
            __sanitizer_set_report_fd(
                reinterpret_cast<void*>(static_cast<std::uintptr_t>(gReportFd)));
            __sanitizer_set_death_callback(NameTheTest);
        }
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
