// "vehicleconfig.json": loaded once into VehicleConfig, then read by vehicle name and key.
//
// A mistake in the file never leaves the plug-in: every read below throws ConfigReadError
// with one line that names the file, the vehicle and the key, and the operation doing the
// reading is abandoned at that read (see TryConfigRead). Reads use the library's inserting
// member access, so an absent key is left behind as null in memory (never saved).
#pragma once

#include <cstddef>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/Native.h"

// A member of the plug-in's one record (runtime/PluginState.h).
extern nlohmann::json& VehicleConfig;

constexpr const char kVehicleConfigFile[] = "vehicleconfig.json";

// Reads and parses the file; a null document when it cannot be opened or parsed (each
// reported on standard error).
nlohmann::json LoadVehicleConfig(const std::string& path);
// The same from an open stream; `path` only names the file in the report.
nlohmann::json ParseVehicleConfig(std::istream& stream, const std::string& path);

// One line on standard error when a parsed document lists no vehicle because "Config", or
// its "Vehicles", is missing; `path` names the file.
void ReportMissingVehicles(const nlohmann::json& document, const std::string& path);

class ConfigReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "Config" -> "Vehicles", with a null member treated as an empty object.
nlohmann::json& ConfiguredVehicles();
// "Config" -> "Vehicles" -> vehicle.
nlohmann::json& VehicleEntry(std::string_view vehicle);

std::string ReadString(std::string_view vehicle, std::string_view key);
float ReadFloat(std::string_view vehicle, std::string_view key);
// Element `index` of a number row such as "attachOffsets".
float ReadFloatAt(std::string_view vehicle, std::string_view key, std::size_t index);
// Member ("x", "rz", ...) of an offset object, or of element `index` of an array of them.
float ReadOffset(std::string_view vehicle, std::string_view key, const char* member);
float ReadOffsetAt(std::string_view vehicle, std::string_view key, std::size_t index,
                   const char* member);
// Members "x", "y", "z" (or "rx", "ry", "rz") of an offset object, or of element `index`
// of an array of them, read in that order.
Vector3 ReadPoint(const std::string& vehicle, const std::string& key);
Vector3 ReadRotation(const std::string& vehicle, const std::string& key);
Vector3 ReadPointAt(const std::string& vehicle, const std::string& key, std::size_t index);
Vector3 ReadRotationAt(const std::string& vehicle, const std::string& key, std::size_t index);
// "Config" -> key, a boolean such as "AltHandling".
bool ReadConfigBool(std::string_view key);
// Whether the entry has `key` at all, whatever its value; never leaves a member behind.
bool HasKey(std::string_view vehicle, std::string_view key);
// How many elements the array `key` holds; an absent (or null) key holds none.
std::size_t ReadArrayLength(std::string_view vehicle, std::string_view key);

// Writes a configuration error line to standard error, once per distinct line: per-frame
// readers meet the same error every frame and must not flood the output.
void ReportConfigError(const std::string& line);

// Runs a reading operation; on a configuration error reports it and answers false.
// Only configuration errors are caught: anything else is a real fault and goes on up.
template <class Operation>
bool TryConfigRead(Operation&& operation) {
    try {
        operation();
        return true;
    } catch (const ConfigReadError& error) {
        ReportConfigError(error.what());
        return false;
    }
}
