#include "config/VehicleConfig.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <string_view>

#include "runtime/Log.h"
#include "runtime/PluginState.h"
#include "runtime/ShortestDecimal.h"

namespace {

using nlohmann::json;

// Every location below is built only when a read fails: a frame reads dozens of values, and
// building their texts up front would allocate for each one.
std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string Location(std::string_view vehicle, const std::string& key) {
    return std::string(kVehicleConfigFile) + ": vehicle " + Quoted(vehicle) + ": key " + key;
}

[[noreturn]] void Mismatch(const std::string& where, const char* expected, const json& found) {
    throw ConfigReadError(where + ": expected " + expected + ", found " + found.type_name());
}

// An object member by inserting access; a value that is neither object nor null cannot
// hold members and is reported instead of letting the library throw. `where` makes the
// location text, asked for only on a mistake. A member that is there is found without
// building its key.
template <class Where>
json& Member(json& parent, std::string_view key, Where&& where) {
    if (!parent.is_object() && !parent.is_null()) {
        Mismatch(where(), "an object", parent);
    }
    if (parent.is_object()) {
        if (const auto found = parent.find(key); found != parent.end()) {
            return *found;
        }
    }
    return parent[std::string(key)];
}

template <class Where>
float AsFloat(const json& value, Where&& where) {
    // The library reads true and false as 1 and 0 where a number is asked for.
    if (!value.is_number() && !value.is_boolean()) {
        Mismatch(where(), "a number", value);
    }
    // Converting a number beyond the float range to float is undefined, so such a value is
    // a mistake of the file like any other. Integers beyond it cannot be written in JSON's
    // 64-bit integers, so only the stored double needs the check.
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (number > std::numeric_limits<float>::max() ||
            number < std::numeric_limits<float>::lowest()) {
            throw ConfigReadError(where() + ": expected a number within the float range, found " +
                                  ShortestDecimal(number));
        }
    }
    return value.get<float>();
}

template <class Where>
json& Element(json& array, std::size_t index, Where&& where) {
    if (!array.is_array()) {
        Mismatch(where(), "an array", array);
    }
    if (index >= array.size()) {
        throw ConfigReadError(where() + ": expected at least " + std::to_string(index + 1) +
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

namespace {

// Notepad's "Unicode" saves UTF-16, which the parser would only call an invalid literal. A
// byte-order mark tells the order; without one, JSON's first characters are ASCII, so their
// zero high bytes tell it (RFC 4627, section 3). Null when the text is not UTF-16.
const char* Utf16Encoding(const std::string& text) {
    const auto byte = [&](std::size_t at) {
        return at < text.size() ? static_cast<unsigned char>(text[at]) : -1;
    };
    if (byte(0) == 0xFF && byte(1) == 0xFE) {
        return "UTF-16 LE (with a byte-order mark)";
    }
    if (byte(0) == 0xFE && byte(1) == 0xFF) {
        return "UTF-16 BE (with a byte-order mark)";
    }
    if (byte(0) > 0 && byte(1) == 0 && byte(2) > 0 && byte(3) == 0) {
        return "UTF-16 LE (without a byte-order mark)";
    }
    if (byte(0) == 0 && byte(1) > 0 && byte(2) == 0 && byte(3) > 0) {
        return "UTF-16 BE (without a byte-order mark)";
    }
    return nullptr;
}

}  // namespace

json ParseVehicleConfig(std::istream& stream, const std::string& path) {
    const std::string text((std::istreambuf_iterator<char>(stream)),
                           std::istreambuf_iterator<char>());
    if (const char* encoding = Utf16Encoding(text)) {
        LogLine(std::cerr, "Unable to parse config file: " + path + ": it is saved as " + encoding +
                               "; save it as UTF-8");
        return json();
    }
    json document;
    try {
        // The parser itself steps over a UTF-8 byte-order mark.
        document = json::parse(text, nullptr, true, false);
    } catch (const json::exception& error) {
        // A syntax error, or a number too large to hold (reported as out of range): the
        // library's message carries the line and column, or the number.
        LogLine(std::cerr, "Unable to parse config file: " + path + ": " + error.what());
        document = json();
    }
    return document;
}

void ReportMissingVehicles(const json& document, const std::string& path) {
    // A file that could not be read (null) has had its line already; a document of another
    // kind gets its line from the first read of it.
    if (!document.is_object()) {
        return;
    }
    const auto config = document.find("Config");
    if (config == document.end() || config->is_null()) {
        LogLine(std::cerr, path + ": no \"Config\" object; no vehicle is listed");
        return;
    }
    if (config->is_object()) {
        const auto vehicles = config->find("Vehicles");
        if (vehicles == config->end() || vehicles->is_null()) {
            LogLine(std::cerr, path + ": \"Config\" has no \"Vehicles\"; no vehicle is listed");
        }
    }
}

json& ConfiguredVehicles() {
    json& config = Member(VehicleConfig, "Config",
                          [] { return std::string(kVehicleConfigFile) + ": the document"; });
    json& vehicles =
        Member(config, "Vehicles", [] { return std::string(kVehicleConfigFile) + ": \"Config\""; });
    if (!vehicles.is_object() && !vehicles.is_null()) {
        Mismatch(std::string(kVehicleConfigFile) + ": \"Config\" -> \"Vehicles\"", "an object",
                 vehicles);
    }
    return vehicles;
}

json& VehicleEntry(std::string_view vehicle) {
    return Member(ConfiguredVehicles(), vehicle,
                  [] { return std::string(kVehicleConfigFile) + ": \"Vehicles\""; });
}

namespace {

// The key's own member of the vehicle's entry.
json& KeyOf(std::string_view vehicle, std::string_view key) {
    return Member(VehicleEntry(vehicle), key,
                  [&] { return Location(vehicle, "(the entry itself)"); });
}

}  // namespace

std::string ReadString(std::string_view vehicle, std::string_view key) {
    const json& value = KeyOf(vehicle, key);
    if (!value.is_string()) {
        Mismatch(Location(vehicle, Quoted(key)), "a string", value);
    }
    return value.get<std::string>();
}

float ReadFloat(std::string_view vehicle, std::string_view key) {
    return AsFloat(KeyOf(vehicle, key), [&] { return Location(vehicle, Quoted(key)); });
}

float ReadFloatAt(std::string_view vehicle, std::string_view key, std::size_t index) {
    json& row = KeyOf(vehicle, key);
    return AsFloat(Element(row, index, [&] { return Location(vehicle, Quoted(key)); }), [&] {
        return Location(vehicle, Quoted(key) + "[" + std::to_string(index) + "]");
    });
}

float ReadOffset(std::string_view vehicle, std::string_view key, const char* member) {
    json& offset = KeyOf(vehicle, key);
    return AsFloat(Member(offset, member, [&] { return Location(vehicle, Quoted(key)); }),
                   [&] { return Location(vehicle, Quoted(key) + "." + member); });
}

float ReadOffsetAt(std::string_view vehicle, std::string_view key, std::size_t index,
                   const char* member) {
    json& array = KeyOf(vehicle, key);
    auto element = [&] { return Quoted(key) + "[" + std::to_string(index) + "]"; };
    json& offset = Element(array, index, [&] { return Location(vehicle, Quoted(key)); });
    return AsFloat(Member(offset, member, [&] { return Location(vehicle, element()); }),
                   [&] { return Location(vehicle, element() + "." + member); });
}

Vector3 ReadPoint(const std::string& vehicle, const std::string& key) {
    const float x = ReadOffset(vehicle, key, "x");
    const float y = ReadOffset(vehicle, key, "y");
    const float z = ReadOffset(vehicle, key, "z");
    return MakeVector(x, y, z);
}

Vector3 ReadRotation(const std::string& vehicle, const std::string& key) {
    const float x = ReadOffset(vehicle, key, "rx");
    const float y = ReadOffset(vehicle, key, "ry");
    const float z = ReadOffset(vehicle, key, "rz");
    return MakeVector(x, y, z);
}

Vector3 ReadPointAt(const std::string& vehicle, const std::string& key, std::size_t index) {
    const float x = ReadOffsetAt(vehicle, key, index, "x");
    const float y = ReadOffsetAt(vehicle, key, index, "y");
    const float z = ReadOffsetAt(vehicle, key, index, "z");
    return MakeVector(x, y, z);
}

Vector3 ReadRotationAt(const std::string& vehicle, const std::string& key, std::size_t index) {
    const float x = ReadOffsetAt(vehicle, key, index, "rx");
    const float y = ReadOffsetAt(vehicle, key, index, "ry");
    const float z = ReadOffsetAt(vehicle, key, index, "rz");
    return MakeVector(x, y, z);
}

bool ReadConfigBool(std::string_view key) {
    json& config = Member(VehicleConfig, "Config",
                          [] { return std::string(kVehicleConfigFile) + ": the document"; });
    json& value =
        Member(config, key, [] { return std::string(kVehicleConfigFile) + ": \"Config\""; });
    if (!value.is_boolean()) {
        Mismatch(std::string(kVehicleConfigFile) + ": \"Config\" -> " + Quoted(key), "a boolean",
                 value);
    }
    return value.get<bool>();
}

bool HasKey(std::string_view vehicle, std::string_view key) {
    const json& entry = VehicleEntry(vehicle);
    return entry.is_object() && entry.contains(key);
}

std::size_t ReadArrayLength(std::string_view vehicle, std::string_view key) {
    const json& value = KeyOf(vehicle, key);
    if (value.is_null()) {
        return 0;
    }
    if (!value.is_array()) {
        Mismatch(Location(vehicle, Quoted(key)), "an array", value);
    }
    return value.size();
}

void ReportConfigError(const std::string& line) {
    if (Plugin().reported.configErrors.insert(line).second) {
        LogLine(std::cerr, line);
    }
}
