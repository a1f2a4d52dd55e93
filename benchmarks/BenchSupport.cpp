/*
 * Builds the inputs the benchmarks run on: a scratch folder per process and name, files written
 * whole, a synthesised WAV clip and a large vehicle configuration. The clip and the configuration
 * are returned as strings in memory, and callers pass them to the file writer themselves.
 */
#include "BenchSupport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

namespace bench {

std::string ScratchFolder(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("addon-bench-" + std::to_string(getpid()) + "-" + name);
    // A second call with the same name in one process empties the folder the first one returned.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the caller opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

namespace {

std::string U16(std::uint32_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}
std::string U32(std::uint32_t value) {
    // Low half first, so the bytes are little-endian, as RIFF needs: 44100 (0xAC44) gives 44 AC 00
    // 00.
    return U16(value & 0xFFFF) + U16(value >> 16);
}

}  // namespace

std::string ToneWav(double seconds, std::uint32_t rate, std::uint16_t channels) {
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::string samples;
    samples.reserve(std::size_t{frames} * channels * 2);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double value = 0.5 * std::sin(2.0 * 3.14159265358979 * 220.0 * i / rate);
        // Half amplitude peaks at 16383, clear of the 16-bit limit.
        const auto sample = static_cast<std::int16_t>(value * 32767.0);
        for (std::uint16_t c = 0; c < channels; ++c) {
            samples += U16(static_cast<std::uint16_t>(sample));
        }
    }
    const std::uint32_t align = channels * 2u;
    const std::string format =
        U16(1) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(16);
    const std::string chunks = "fmt " + U32(static_cast<std::uint32_t>(format.size())) + format +
                               "data" + U32(static_cast<std::uint32_t>(samples.size())) + samples;
    // The RIFF size counts "WAVE" and the chunks but not its own eight bytes: one second of 44100
    // Hz stereo has 176400 sample bytes, so 176436.
    return "RIFF" + U32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

std::string ManyVehicles(int count) {
    std::ifstream in(ADDON_EXAMPLE_CONFIG);
    const nlohmann::json example = nlohmann::json::parse(in);
    const nlohmann::json& entries = example["Config"]["Vehicles"];
    std::vector<nlohmann::json> kinds;
    for (const auto& [name, entry] : entries.items()) {
        kinds.push_back(entry);
    }
    nlohmann::json vehicles = nlohmann::json::object();
    for (int i = 0; i < count; ++i) {
        char name[32];
        // Zero padding keeps the names in numeric order when sorted as text, up to 9999.
        std::snprintf(name, sizeof name, "Vehicle %04d", i + 1);
        vehicles[name] = kinds[static_cast<std::size_t>(i) % kinds.size()];
    }
    nlohmann::json config;
    config["Config"]["AltHandling"] = false;
    config["Config"]["Vehicles"] = vehicles;
    return config.dump(2);
}

}  // namespace bench
