// The control natives by group, as the game answers them: keys reach every group, a pad's
// menu controls the frontend group alone and its other controls the player's, and a disable
// holds in the group it names.
#include <gtest/gtest.h>

#include <string>

#include "StandinSession.h"
#include "platform/Native.h"
#include "world/World.h"

namespace standin_controls {

constexpr int kPlayer = 0;
constexpr int kCamera = 1;
constexpr int kFrontend = 2;

class Controls : public test::StandinSession {
protected:
    // Every control of the table held from the next frame on, by the device given.
    void HoldAll(bool keyboard) {
        session->world().input.usingKeyboardAndMouse = keyboard;
        for (const char* name : {"INPUT_GAME_MENU_DOWN", "INPUT_FRONTEND_RB", "INPUT_ATTACK"}) {
            session->SetControl(standin::HashOfName(name), true);
        }
        session->SetControl(0xE3BF959B, true);
        ASSERT_TRUE(session->RunFrames(1));
    }
    static bool Pressed(int group, std::uint32_t control) {
        return CallNative<Native::IS_CONTROL_PRESSED>(group, control);
    }
    static bool JustPressed(int group, std::uint32_t control) {
        return CallNative<Native::IS_CONTROL_JUST_PRESSED>(group, control);
    }
};

struct GroupCase {
    const char* control;  // a name, or the toggle's hash as "0x..."
    bool keyboard;
    bool player, camera, frontend;  // whether the group sees it held
};

std::uint32_t ControlOf(const char* control) {
    return control[0] == '0' ? static_cast<std::uint32_t>(std::stoul(control, nullptr, 16))
                             : standin::HashOfName(control);
}

TEST_F(Controls, EachGroupSeesTheControlsTheGameGivesIt) {
    const GroupCase cases[] = {
        {"INPUT_GAME_MENU_DOWN", true, true, true, true},
        {"INPUT_ATTACK", true, true, true, true},
        {"INPUT_GAME_MENU_DOWN", false, false, false, true},
        {"INPUT_FRONTEND_RB", false, false, false, true},
        {"0xE3BF959B", false, false, false, true},
        {"INPUT_ATTACK", false, true, true, false},
    };
    for (const bool keyboard : {true, false}) {
        HoldAll(keyboard);
        for (const GroupCase& c : cases) {
            if (c.keyboard != keyboard) {
                continue;
            }
            const std::uint32_t control = ControlOf(c.control);
            SCOPED_TRACE(std::string(c.control) + (keyboard ? " by keyboard" : " by pad"));
            EXPECT_EQ(Pressed(kPlayer, control), c.player);
            EXPECT_EQ(Pressed(kCamera, control), c.camera);
            EXPECT_EQ(Pressed(kFrontend, control), c.frontend);
            EXPECT_FALSE(Pressed(3, control)) << "no such group";
            EXPECT_EQ(CallNative<Native::IS_DISABLED_CONTROL_PRESSED>(kFrontend, control),
                      c.frontend);
        }
    }
}

TEST_F(Controls, ADisableHoldsInTheGroupItNames) {
    const std::uint32_t down = standin::HashOfName("INPUT_GAME_MENU_DOWN");
    session->SetControl(down, true);
    ASSERT_TRUE(session->RunFrames(1));
    CallNative<Native::DISABLE_CONTROL_ACTION>(kPlayer, down, 0);
    EXPECT_FALSE(JustPressed(kPlayer, down));
    EXPECT_TRUE(JustPressed(kFrontend, down)) << "the frontend's stays live";
    EXPECT_TRUE(CallNative<Native::IS_DISABLED_CONTROL_PRESSED>(kPlayer, down));

    CallNative<Native::DISABLE_CONTROL_ACTION>(kFrontend, down, 0);
    EXPECT_FALSE(Pressed(kFrontend, down));
    CallNative<Native::ENABLE_CONTROL_ACTION>(kPlayer, down, 0);
    EXPECT_TRUE(Pressed(kPlayer, down));
    EXPECT_FALSE(Pressed(kFrontend, down)) << "still disabled there";

    // The next frame lifts both.
    ASSERT_TRUE(session->RunFrames(1));
    EXPECT_TRUE(Pressed(kPlayer, down));
    EXPECT_TRUE(Pressed(kFrontend, down));
}

}  // namespace standin_controls
