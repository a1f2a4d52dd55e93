// Every diagnostic line the plug-in writes: to its stream as ever, and to AddonVehicles.log in
// the game folder, where a player who never sees the console can find it and send it on.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

constexpr char kLogFile[] = "AddonVehicles.log";
// A plug-in that reports the same mistake every frame must not fill the player's disk.
constexpr std::size_t kLogLimitBytes = std::size_t{1024} * 1024;

// Empties the log file in the current directory and keeps it open for this load's lines. A
// file that cannot be opened leaves the lines to their streams alone.
void StartLog();
void StopLog();

// Writes `text` and an end of line to `stream` (flushed), and the same line to the log file.
void LogLine(std::ostream& stream, const std::string& text);
