#include "runtime/Keyboard.h"

#include "platform/Host.h"

void OnKeyboardMessage(std::uint32_t key, std::uint16_t /*repeats*/, std::uint8_t /*scanCode*/,
                       std::int32_t /*isExtended*/, std::int32_t isWithAlt,
                       std::int32_t wasDownBefore, std::int32_t isUpNow) {
    if (key >= static_cast<std::uint32_t>(kKeyCount)) {
        return;
    }
    // Called on the window's thread while the menu routine may be reading this record;
    // the store order is why that is safe (see KeyRecord).
    KeyRecord& record = KeyboardState[key];
    const std::uint32_t now = host::GetTickCount();
    record.withAlt.store(isWithAlt, std::memory_order_relaxed);
    record.wasDownBefore.store(wasDownBefore, std::memory_order_relaxed);
    record.isUpNow.store(isUpNow, std::memory_order_relaxed);
    record.time.store(now, std::memory_order_release);
}

void ClearKeyRecord(KeyRecord& record) {
    record.time.store(0, std::memory_order_relaxed);
    record.withAlt.store(0, std::memory_order_relaxed);
    record.wasDownBefore.store(0, std::memory_order_relaxed);
    record.isUpNow.store(0, std::memory_order_relaxed);
}
