// Every diagnostic line the plug-in writes: to its stream as ever, and to AddonVehicles.log in
// the game folder, where a player who never sees the console can find it and send it on.
#pragma once

#include <cstddef>
#include <fstream>
#include <ostream>
#include <string>

constexpr char kLogFile[] = "AddonVehicles.log";
// A plug-in that reports the same mistake every frame must not fill the player's disk.
constexpr std::size_t kLogLimitBytes = std::size_t{1024} * 1024;

// The log file of this load, a member of the plug-in's one record (runtime/PluginState.h).
// The entry and the two routines write lines, and never at the same time, so one plain
// record serves them all.
struct LogFileState {
    std::ofstream file;
    std::size_t written = 0;
    bool full = false;
};

// Empties the log file in the current directory and keeps it open for this load's lines. A
// file that cannot be opened leaves the lines to their streams alone.
void StartLog();
void StopLog();

// Writes `text` and an end of line to `stream` (flushed), and the same line to the log file.
void LogLine(std::ostream& stream, const std::string& text);
