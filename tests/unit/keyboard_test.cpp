/*
 * Passes key messages to the handler by hand and reads back the table it fills, where each key's
 * record holds its latest message and the tick of its arrival.
 */
#include "runtime/Keyboard.h"
#include "UnitSession.h"

namespace test {
namespace unit_keyboard {

class Keyboard : public UnitSession {};

TEST_F(Keyboard, ReleaseAfterPressLeavesOnlyTheRelease) {
    session->world().tick = 5000;
    OnKeyboardMessage(VK_F7, 1, 0x41, 0, 1, 0, 0);
    session->world().tick = 5040;
    // Alt is 1 in the press and 0 here, so a record that merged both messages would still show it
    // set.
    OnKeyboardMessage(VK_F7, 1, 0x41, 1, 0, 1, 1);
    const KeyRecord& f7 = KeyboardState[VK_F7];
    EXPECT_EQ(f7.time, 5040u);
    EXPECT_EQ(f7.withAlt, 0);
    EXPECT_EQ(f7.wasDownBefore, 1);
    EXPECT_NE(f7.isUpNow, 0);
}

TEST_F(Keyboard, CodesFrom255OnAreIgnored) {
    for (std::uint32_t code : {255u, 256u, 0xFFFFFFFFu}) {
        OnKeyboardMessage(code, 1, 0, 0, 1, 1, 1);
    }
    for (const KeyRecord& record : KeyboardState) {
        EXPECT_EQ(record.time, 0u);
        EXPECT_EQ(record.isUpNow, 0);
    }
    OnKeyboardMessage(254, 1, 0, 0, 1, 0, 0);
    EXPECT_EQ(KeyboardState[254].withAlt, 1) << "254 is the last key kept";
}

}  // namespace unit_keyboard
}  // namespace test
