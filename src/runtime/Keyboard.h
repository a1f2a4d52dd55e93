#pragma once

#include <array>
#include <atomic>
#include <cstdint>

// The last message seen for one key. Every message overwrites the whole record; a reader
// may zero a record to consume the message it holds.
//
// The keyboard handler (in the game: the window's thread) writes records while the menu
// routine (the game's thread) reads them, without a lock: each field is a lock-free atomic
// so no read is torn, and a record is read field by field, so it may be half overwritten.
// That is made harmless by the order: a message stores its flags first and its time last
// (release), and a reader loads the time first (acquire). A record only looks recent once
// its flags are complete; a reader that catches it half written sees the old time, which
// reads as stale or as the previous message a few milliseconds earlier, and at worst acts
// one frame late. Consuming zeroes the time first, so a record being cleared already
// reads as stale.
struct KeyRecord {
    std::atomic<std::uint32_t> time{0};          // GetTickCount when the message arrived
    std::atomic<std::int32_t> withAlt{0};        // Alt was held
    std::atomic<std::int32_t> wasDownBefore{0};  // the key was already down
    std::atomic<std::int32_t> isUpNow{0};        // non-zero for a release

    // Stored field by field as a message is: the flags first, the time last. The plug-in's
    // reset assigns fresh records this way.
    KeyRecord& operator=(const KeyRecord& other) noexcept {
        time.store(0, std::memory_order_release);
        withAlt.store(other.withAlt.load());
        wasDownBefore.store(other.wasDownBefore.load());
        isUpNow.store(other.isUpNow.load());
        time.store(other.time.load(), std::memory_order_release);
        return *this;
    }
};
static_assert(std::atomic<std::uint32_t>::is_always_lock_free &&
                  std::atomic<std::int32_t>::is_always_lock_free,
              "the keyboard handler and the menu share records without a lock");
static_assert(sizeof(KeyRecord) == 16, "KeyRecord is four 32-bit fields");

constexpr int kKeyCount = 255;
constexpr std::uint32_t VK_SHIFT = 16;
constexpr std::uint32_t VK_F7 = 118;

// A member of the plug-in's one record (runtime/PluginState.h).
extern std::array<KeyRecord, kKeyCount>& KeyboardState;

void OnKeyboardMessage(std::uint32_t key, std::uint16_t repeats, std::uint8_t scanCode,
                       std::int32_t isExtended, std::int32_t isWithAlt, std::int32_t wasDownBefore,
                       std::int32_t isUpNow);

// Zeroes a record: consumes the message it holds.
void ClearKeyRecord(KeyRecord& record);
