// WAV files put together byte by byte, so that a test can write the file it needs, sizes
// that lie included, into a folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace test {

inline std::string U16(std::uint16_t value) {
    return {static_cast<char>(value), static_cast<char>(value >> 8)};
}

inline std::string U32(std::uint32_t value) {
    return U16(static_cast<std::uint16_t>(value)) + U16(static_cast<std::uint16_t>(value >> 16));
}

// A chunk as the file holds it: id, declared size, body, and no pad byte.
inline std::string Chunk(const std::string& id, const std::string& body) {
    return id + U32(static_cast<std::uint32_t>(body.size())) + body;
}
inline std::string ChunkDeclaring(const std::string& id, std::uint32_t size,
                                  const std::string& body) {
    return id + U32(size) + body;
}

// The 16-byte format body of plain PCM.
inline std::string PcmFormat(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
    return U16(1) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits);
}

// The 40-byte extensible format body: 22 extra bytes, the sub-format PCM.
inline std::string ExtensibleFormat(std::uint16_t channels, std::uint32_t rate,
                                    std::uint16_t bits) {
    const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
    const std::string pcmGuid =
        U32(1) + U16(0) + U16(0x10) + std::string("\x80\x00\x00\xaa\x00\x38\x9b\x71", 8);
    return U16(0xFFFE) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits) +
           U16(22) + U16(bits) + U32(channels == 1 ? 4 : 3) + pcmGuid;
}

inline std::string Riff(const std::string& form, const std::string& chunks) {
    return Chunk("RIFF", form + chunks);
}

constexpr double kPi = 3.14159265358979323846;

// `seconds` of a sine at `frequency`, 16-bit mono.
inline std::string Tone(double seconds, std::uint32_t rate, double frequency,
                        double amplitude = 0.5) {
    std::string samples;
    const auto count = static_cast<std::uint32_t>(seconds * rate);
    for (std::uint32_t i = 0; i < count; ++i) {
        const double value = amplitude * std::sin(2.0 * kPi * frequency * i / rate);
        samples += U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(value * 32767.0)));
    }
    return samples;
}

// A 16-bit mono PCM file of the samples.
inline std::string MonoWav(std::uint32_t rate, const std::string& samples) {
    return Riff("WAVE", Chunk("fmt ", PcmFormat(1, rate, 16)) + Chunk("data", samples));
}

// A folder of the test's own, emptied first. The process id keeps tests that ctest runs side
// by side, each in a process of its own, out of each other's folders.
inline std::string TestFolder(const std::string& name) {
    const std::string folder =
        ::testing::TempDir() + "/" + name + "-" + std::to_string(static_cast<long>(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace test
