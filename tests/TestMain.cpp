// The test programs' main: GoogleTest's, with a sanitizer's report made to reach the log.
//
// A test that captures standard error (testing::internal::CaptureStderr) points descriptor 2
// at a temporary file until it reads it back; a sanitizer that stops the process inside such a
// test would write its report into that file, which nobody reads, and ctest would show only
// the shard's failure. So a sanitizer reports to a copy of standard error taken before any
// test runs, and as the process dies it names the test it was in.
//
// GCC links each sanitizer's runtime as a library of its own (libasan, libubsan, libtsan), and
// each keeps its own report descriptor and death callback: every sanitizer runtime loaded is
// told, found among the process's libraries. Clang links its runtime into the program itself,
// where the weak declarations below find it. A build without a sanitizer has neither, and this
// main is then GoogleTest's own.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <link.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

// The sanitizers' own interface, declared weak: null in a program without a runtime linked in.
extern "C" {
__attribute__((weak)) void __sanitizer_set_report_fd(void* fd);
__attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)());
}

namespace {

int gReportFd = -1;
int gRuntimesTold = 0;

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

using SetReportFd = void (*)(void*);
using SetDeathCallback = void (*)(void (*)());

// Points one sanitizer runtime at the copy of standard error and has it name the test as it
// ends the process.
void TellRuntime(SetReportFd setReportFd, SetDeathCallback setDeathCallback) {
    if (!setReportFd || !setDeathCallback)
        return;
    // A copy of its own: a runtime that sets its report path again closes the one it had.
    const int fd = fcntl(gReportFd, F_DUPFD_CLOEXEC, 500);
    if (fd >= 0)
        setReportFd(reinterpret_cast<void*>(static_cast<std::uintptr_t>(fd)));
    setDeathCallback(NameTheTest);
    ++gRuntimesTold;
}

// A loaded library whose name says it is a sanitizer runtime: told.
int TellRuntimeLibrary(dl_phdr_info* info, size_t, void*) {
    const char* name = info->dlpi_name;
    if (!name || !(std::strstr(name, "libasan") || std::strstr(name, "libubsan") ||
                   std::strstr(name, "libtsan"))) {
        return 0;
    }
    void* runtime = dlopen(name, RTLD_NOW | RTLD_NOLOAD);
    if (!runtime)
        return 0;
    TellRuntime(
        reinterpret_cast<SetReportFd>(dlsym(runtime, "__sanitizer_set_report_fd")),
        reinterpret_cast<SetDeathCallback>(dlsym(runtime, "__sanitizer_set_death_callback")));
    dlclose(runtime);
    return 0;
}

// The tests write their fixtures under testing::TempDir(), by fixed names: a folder of this
// process's own, so that two runs at once on one machine (or two shards of one suite) never
// read each other's files. Removed as the program ends; a test program that dies leaves it.
std::string MakeOwnTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "addon-tests-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return {};
    setenv("TEST_TMPDIR", pattern.c_str(), 1);
    return pattern;
}

}  // namespace

int main(int argc, char** argv) {
    // High up, where no test's own descriptors (which some close by number) reach it.
    gReportFd = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 500);
    if (gReportFd >= 0) {
        dl_iterate_phdr(TellRuntimeLibrary, nullptr);
        if (gRuntimesTold == 0)
            TellRuntime(__sanitizer_set_report_fd, __sanitizer_set_death_callback);
    }
    testing::InitGoogleTest(&argc, argv);
    const std::string ownTemp = MakeOwnTempDir();
    const int result = RUN_ALL_TESTS();
    if (!ownTemp.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(ownTemp, ignored);
    }
    return result;
}
