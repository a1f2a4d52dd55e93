#include "runtime/Log.h"

#include <fstream>

namespace {

// The entry and the two routines write lines, and never at the same time, so one plain
// record serves them all.
struct LogFileState {
    std::ofstream file;
    std::size_t written = 0;
    bool full = false;
};
LogFileState logFile;

constexpr char kFullNote[] =
    "AddonVehicles.log is full (1 MiB); later lines go only to standard output and error";

void WriteToFile(const std::string& text) {
    if (!logFile.file.is_open() || logFile.full) {
        return;
    }
    // Room is kept for the note, so the file never grows past the limit.
    const std::size_t noteBytes = sizeof kFullNote;  // its end of line in place of the nul
    if (logFile.written + text.size() + 1 + noteBytes > kLogLimitBytes) {
        logFile.file << kFullNote << '\n' << std::flush;
        logFile.full = true;
        return;
    }
    logFile.file << text << '\n' << std::flush;
    logFile.written += text.size() + 1;
}

}  // namespace

void StartLog() {
    StopLog();
    // Binary, so that the bytes counted are the bytes written on every platform.
    logFile.file.open(kLogFile, std::ios::out | std::ios::trunc | std::ios::binary);
}

void StopLog() {
    if (logFile.file.is_open()) {
        logFile.file.close();
    }
    logFile.file.clear();
    logFile.written = 0;
    logFile.full = false;
}

void LogLine(std::ostream& stream, const std::string& text) {
    stream << text << std::endl;
    WriteToFile(text);
}
