#include "runtime/Log.h"

#include "runtime/PluginState.h"

namespace {

constexpr char kFullNote[] =
    "AddonVehicles.log is full (1 MiB); later lines go only to standard output and error";

void WriteToFile(const std::string& text) {
    LogFileState& logFile = Plugin().log;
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
    LogFileState& logFile = Plugin().log;
    // Binary, so that the bytes counted are the bytes written on every platform.
    logFile.file.open(kLogFile, std::ios::out | std::ios::trunc | std::ios::binary);
}

void StopLog() {
    LogFileState& logFile = Plugin().log;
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
