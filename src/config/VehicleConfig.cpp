#include "config/VehicleConfig.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <limits>
#include <set>

#include "runtime/Log.h"

nlohmann::json VehicleConfig;

namespace {

using nlohmann::json;

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string Location(const std::string& vehicle, const std::string& key) {
    return std::string(kVehicleConfigFile) + ": vehicle " + Quoted(vehicle) + ": key " + key;
}

[[noreturn]] void Mismatch(const std::string& where, const char* expected, const json& found) {
    throw ConfigReadError(where + ": expected " + expected + ", found " + found.type_name());
}

// An object member by inserting access; a value that is neither object nor null cannot
// hold members and is reported instead of letting the library throw.
json& Member(json& parent, const std::string& key, const std::string& where) {
    if (!parent.is_object() && !parent.is_null()) {
        Mismatch(where, "an object", parent);
    }
    return parent[key];
}

float AsFloat(const json& value, const std::string& where) {
    // The library reads true and false as 1 and 0 where a number is asked for.
    if (!value.is_number() && !value.is_boolean()) {
        Mismatch(where, "a number", value);
    }
    // Converting a number beyond the float range to float is undefined, so such a value is
    // a mistake of the file like any other. Integers beyond it cannot be written in JSON's
    // 64-bit integers, so only the stored double needs the check.
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (number > std::numeric_limits<float>::max() ||
            number < std::numeric_limits<float>::lowest()) {
            char found[32];
            char* end = std::to_chars(found, found + sizeof found, number).ptr;
            throw ConfigReadError(where + ": expected a number within the float range, found " +
                                  std::string(found, end));
        }
    }
    return value.get<float>();
}

json& Element(json& array, std::size_t index, const std::string& where) {
    if (!array.is_array()) {
        Mismatch(where, "an array", array);
    }
    if (index >= array.size()) {
        throw ConfigReadError(where + ": expected at least " + std::to_string(index + 1) +
                              " elements, found " + std::to_string(array.size()));
    }
    return array[index];
}

}  // namespace

json LoadVehicleConfig(const std::string& path) {
    std::ifstream stream(path);
    if (!stream.is_open()) {
        LogLine(std::cerr, "Unable to open config file: " + path);
        return json();
    }
    return ParseVehicleConfig(stream, path);
}

json ParseVehicleConfig(std::istream& stream, const std::string& path) {
    json document;
    try {
        document = json::parse(stream, nullptr, true, false);
    } catch (const json::exception& error) {
        // A syntax error, or a number too large to hold (reported as out of range): the
        // library's message carries the line and column, or the number.
        LogLine(std::cerr, "Unable to parse config file: " + path + ": " + error.what());
        document = json();
    }
    return document;
}

json& ConfiguredVehicles() {
    const std::string where = std::string(kVehicleConfigFile) + ": ";
    json& config = Member(VehicleConfig, "Config", where + "the document");
    json& vehicles = Member(config, "Vehicles", where + "\"Config\"");
    if (!vehicles.is_object() && !vehicles.is_null()) {
        Mismatch(where + "\"Config\" -> \"Vehicles\"", "an object", vehicles);
    }
    return vehicles;
}

json& VehicleEntry(const std::string& vehicle) {
    return Member(ConfiguredVehicles(), vehicle,
                  std::string(kVehicleConfigFile) + ": \"Vehicles\"");
}

std::string ReadString(const std::string& vehicle, const std::string& key) {
    const std::string where = Location(vehicle, Quoted(key));
    json& value = Member(VehicleEntry(vehicle), key, Location(vehicle, "(the entry itself)"));
    if (!value.is_string()) {
        Mismatch(where, "a string", value);
    }
    return value.get<std::string>();
}

float ReadFloat(const std::string& vehicle, const std::string& key) {
    json& value = Member(VehicleEntry(vehicle), key, Location(vehicle, "(the entry itself)"));
    return AsFloat(value, Location(vehicle, Quoted(key)));
}

float ReadFloatAt(const std::string& vehicle, const std::string& key, std::size_t index) {
    json& row = Member(VehicleEntry(vehicle), key, Location(vehicle, "(the entry itself)"));
    const std::string where = Location(vehicle, Quoted(key) + "[" + std::to_string(index) + "]");
    return AsFloat(Element(row, index, Location(vehicle, Quoted(key))), where);
}

float ReadOffset(const std::string& vehicle, const std::string& key, const char* member) {
    json& offset = Member(VehicleEntry(vehicle), key, Location(vehicle, "(the entry itself)"));
    const std::string where = Location(vehicle, Quoted(key) + "." + member);
    return AsFloat(Member(offset, member, Location(vehicle, Quoted(key))), where);
}

float ReadOffsetAt(const std::string& vehicle, const std::string& key, std::size_t index,
                   const char* member) {
    json& array = Member(VehicleEntry(vehicle), key, Location(vehicle, "(the entry itself)"));
    const std::string element = Quoted(key) + "[" + std::to_string(index) + "]";
    json& offset = Element(array, index, Location(vehicle, Quoted(key)));
    return AsFloat(Member(offset, member, Location(vehicle, element)),
                   Location(vehicle, element + "." + member));
}

bool ReadConfigBool(const std::string& key) {
    const std::string file = kVehicleConfigFile;
    json& config = Member(VehicleConfig, "Config", file + ": the document");
    json& value = Member(config, key, file + ": \"Config\"");
    const std::string where = file + ": \"Config\" -> " + Quoted(key);
    if (!value.is_boolean()) {
        Mismatch(where, "a boolean", value);
    }
    return value.get<bool>();
}

bool HasKey(const std::string& vehicle, const std::string& key) {
    const json& entry = VehicleEntry(vehicle);
    return entry.is_object() && entry.contains(key);
}

std::size_t ReadArrayLength(const std::string& vehicle, const std::string& key) {
    json& value = Member(VehicleEntry(vehicle), key, Location(vehicle, "(the entry itself)"));
    if (value.is_null()) {
        return 0;
    }
    if (!value.is_array()) {
        Mismatch(Location(vehicle, Quoted(key)), "an array", value);
    }
    return value.size();
}

void ReportConfigError(const std::string& line) {
    static std::set<std::string> reported;
    if (reported.insert(line).second) {
        LogLine(std::cerr, line);
    }
}
