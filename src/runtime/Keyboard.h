#pragma once

#include <cstdint>

// The last message seen for one key. Every message overwrites the whole record; a reader
// may zero a record to consume the message it holds.
struct KeyRecord {
    std::uint32_t time;          // GetTickCount when the message arrived
    std::int32_t withAlt;        // Alt was held
    std::int32_t wasDownBefore;  // the key was already down
    std::int32_t isUpNow;        // non-zero for a release
};
static_assert(sizeof(KeyRecord) == 16, "KeyRecord is four 32-bit fields");

constexpr int kKeyCount = 255;
constexpr std::uint32_t VK_SHIFT = 16;
constexpr std::uint32_t VK_F7 = 118;

extern KeyRecord KeyboardState[kKeyCount];

void OnKeyboardMessage(std::uint32_t key, std::uint16_t repeats, std::uint8_t scanCode,
                       std::int32_t isExtended, std::int32_t isWithAlt, std::int32_t wasDownBefore,
                       std::int32_t isUpNow);
