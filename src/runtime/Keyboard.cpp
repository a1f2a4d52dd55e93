#include "runtime/Keyboard.h"

#include "platform/Host.h"

KeyRecord KeyboardState[kKeyCount] = {};

void OnKeyboardMessage(std::uint32_t key, std::uint16_t /*repeats*/, std::uint8_t /*scanCode*/,
                       std::int32_t /*isExtended*/, std::int32_t isWithAlt,
                       std::int32_t wasDownBefore, std::int32_t isUpNow) {
    if (key >= static_cast<std::uint32_t>(kKeyCount)) {
        return;
    }
    // Plain field stores: the menu reads these from another routine without a lock and
    // may see a record half overwritten, which at worst delays one toggle by a frame.
    KeyRecord& record = KeyboardState[key];
    record.time = host::GetTickCount();
    record.withAlt = isWithAlt;
    record.wasDownBefore = wasDownBefore;
    record.isUpNow = isUpNow;
}
