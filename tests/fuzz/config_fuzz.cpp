// Fuzzes "vehicleconfig.json" as the plug-in reads it: the parser over a fuzzed document,
// then every reader, for every key the plug-in reads, on a fuzzed vehicle name.
//
// An input is the vehicle name, a newline, then the document; an empty name (or an input
// without a newline) reads the document's first vehicle, so seeds that are plain documents
// with a newline in front reach well-formed entries at once.
//
// The contract under test: whatever the file holds, loading answers a document or null, and
// a read answers a value or throws ConfigReadError; any other exception, a crash, undefined
// behaviour or a leak is a fault.
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "config/VehicleConfig.h"

namespace {

// Every key a vehicle entry is read by, whatever its type.
const char* const kKeys[] = {"type",
                             "objectModel",
                             "attachOffsets",
                             "cloneOffsets",
                             "soundType",
                             "weaponType",
                             "frontWheelModel",
                             "rearWheelModel",
                             "frontWheelOffsets",
                             "rearWheelOffsets",
                             "exhaustOffsets",
                             "headlightOffsets",
                             "brakelightOffsets",
                             "ThirdPersonCamDistances",
                             "topSpeed",
                             "accelMultiplier",
                             "frontDistanceToGrnd",
                             "frontSuspensionLowerLimit",
                             "frontSuspensionUpperLimit",
                             "rearDistanceToGrnd",
                             "rearSuspensionLowerLimit",
                             "rearSuspensionUpperLimit",
                             "propellerModel",
                             "propellerOffsets",
                             "topbladeModel",
                             "topbladeOffsets",
                             "rearbladeModel",
                             "rearbladeOffsets",
                             "bladeModel",
                             "frontbladeOffsets",
                             "doorModel",
                             "doorattachOffsets",
                             "leftthrusterModel",
                             "rightthrusterModel",
                             "leftthrusterattachOffsets",
                             "rightthrusterattachOffsets",
                             "leftbladeOffsets",
                             "rightbladeOffsets",
                             "tanktopModel",
                             "tanktopOffsets"};
const char* const kMembers[] = {"x", "y", "z", "rx", "ry", "rz"};

template <class Read>
void Try(Read&& read) {
    try {
        read();
    } catch (const ConfigReadError&) {
    }
}

}  // namespace

// The plug-in reports a document it cannot parse with a line on standard error, which nearly
// every fuzzed input earns; written (and flushed) each time, the lines cost several times
// what the parse does and tell nothing. Without a buffer the stream drops them unformatted.
// libFuzzer's own output and the sanitizers' reports do not go through std::cerr.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::cerr.rdbuf(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    std::string name = newline == std::string::npos ? std::string() : input.substr(0, newline);
    const std::string document = newline == std::string::npos ? input : input.substr(newline + 1);
    const bool firstVehicle = name.empty();
    std::istringstream stream(document);
    VehicleConfig = ParseVehicleConfig(stream, kVehicleConfigFile);
    Try([&] {
        const nlohmann::json& vehicles = ConfiguredVehicles();
        if (firstVehicle && vehicles.is_object() && !vehicles.empty()) {
            name = vehicles.begin().key();
        }
    });
    Try([] { ReadConfigBool("AltHandling"); });
    // The keys the plug-in reads, and whatever else the entry holds: every reader on each.
    // A read that fails throws, which is slow; so every key costs one cheap question first,
    // and only the keys the entry has (and one it lacks) get every reader.
    std::vector<std::string> keys;
    for (const char* key : kKeys) {
        bool present = false;
        Try([&] { present = HasKey(name, key); });
        if (present) {
            keys.emplace_back(key);
        }
    }
    Try([&] {
        const nlohmann::json& entry = VehicleEntry(name);
        if (entry.is_object()) {
            for (const auto& item : entry.items()) {
                keys.push_back(item.key());
            }
        }
    });
    keys.emplace_back("topSpeed");
    for (const std::string& key : keys) {
        Try([&] { ReadString(name, key); });
        Try([&] { ReadFloat(name, key); });
        Try([&] { ReadArrayLength(name, key); });
        for (std::size_t index = 0; index < 3; ++index) {
            Try([&] { ReadFloatAt(name, key, index); });
        }
        for (const char* member : kMembers) {
            Try([&] { ReadOffset(name, key, member); });
            for (std::size_t index = 0; index < 2; ++index) {
                Try([&] { ReadOffsetAt(name, key, index, member); });
            }
        }
    }
    VehicleConfig = nlohmann::json();
    return 0;
}
