// Loading and unloading the plug-in library as the game does.
#include <gtest/gtest.h>

#include "PluginSession.h"

namespace test {
namespace {

using Entry = PluginSession;

TEST_F(Entry, AttachRegistersBothRoutinesThenTheKeyboardHandler) {
    standin::Session s;
    ASSERT_TRUE(s.Load(ADDON_PLUGIN_PATH));
    EXPECT_EQ(s.world().hostCalls,
              (std::vector<std::string>{"scriptRegister", "scriptRegisterAdditionalThread",
                                        "keyboardHandlerRegister"}));
    EXPECT_EQ(s.RegisteredRoutines(), (std::vector<std::string>{"main", "vehicle"}));
    EXPECT_TRUE(s.KeyboardHandlerRegistered());

    // Emptied so that the comparison after the unload sees only the calls the unload itself makes.
    s.world().hostCalls.clear();
    s.Unload();
    // One scriptUnregister covers both routines, and the vector comparison also fixes the order:
    // routines first, then the keyboard handler.
    EXPECT_EQ(s.world().hostCalls,
              (std::vector<std::string>{"scriptUnregister", "keyboardHandlerUnregister"}));
    EXPECT_TRUE(s.RegisteredRoutines().empty());
    EXPECT_FALSE(s.KeyboardHandlerRegistered());
    EXPECT_TRUE(s.Failures().empty());
}

TEST_F(Entry, TheMenuRoutineTicksOnceEveryFrame) {
    Start();
    Frames(3);
    int mainFrames = 0;
    for (const auto& call : session->Calls()) {
        // The menu samples the keyboard/pad choice once per tick.
        mainFrames += call.name == "IS_USING_KEYBOARD_AND_MOUSE" ? 1 : 0;
        EXPECT_TRUE(call.routine == "main" || call.routine == "vehicle") << call.routine;
    }
    // One more than the three frames asked for above, because the recorded calls also hold a tick
    // from Start.
    EXPECT_EQ(mainFrames, 4);
}

TEST_F(Entry, UnloadingMidSessionEndsTheRoutinesCleanly) {
    Start();
    PressF7();
    Frames(5);
    session->Unload();
    EXPECT_TRUE(session->RegisteredRoutines().empty());
    EXPECT_TRUE(session->Failures().empty());
}

TEST_F(Entry, ReloadStartsFromTheValuesAtLoad) {
    Start();
    // Change state the plug-in keeps in globals: a setting, the open menu, the cursor.
    PressF7();
    Down();
    Select();  // "Vehicle Options"
    // Fatal on mismatch, since the tick counts below mean nothing on another page.
    ASSERT_EQ(Title(), "VEHICLE OPTIONS");
    EXPECT_EQ(CountSprites("tick"), 4);
    Down();
    Select();  // "Seatbelt" off
    EXPECT_EQ(CountSprites("tick"), 3);

    session->Unload();
    // Loaded again into the same session rather than through Start, so the plug-in is what begins
    // anew.
    ASSERT_TRUE(session->Load(ADDON_PLUGIN_PATH));
    Frames(2);
    EXPECT_FALSE(MenuShown()) << "the menu starts closed";
    PressF7();
    EXPECT_EQ(Title(), "ADDON VEHICLES");
    Down();
    Select();
    ASSERT_EQ(Title(), "VEHICLE OPTIONS");
    // The count went from 4 to 3 when Seatbelt was switched off; a setting that outlived the
    // unload would still give 3 here.
    EXPECT_EQ(CountSprites("tick"), 4) << "Seatbelt is on again after the reload";
}

TEST_F(Entry, GameWindowWidthScalesTextSizes) {
    struct Case {
        bool windowPresent;
        int windowWidth;
        int titleSize;
    };
    // Sizes scale with width / 1920: 45 * 1280 / 1920 = 30. Without a window the 1280 is ignored
    // and the size is the one for 1920.
    for (const Case c : {Case{true, 1280, 30}, Case{false, 1280, 45}, Case{true, 1920, 45}}) {
        standin::Options options;
        options.windowPresent = c.windowPresent;
        options.windowWidth = c.windowWidth;
        Start(options);
        PressF7();
        ASSERT_FALSE(Texts().empty());
        EXPECT_EQ(Texts()[0].size, c.titleSize)
            << "window present " << c.windowPresent << ", width " << c.windowWidth;
        // Ends this case's session before the next Start. The framework calls TearDown once more
        // after the body, so it must bear a repeated call.
        TearDown();
    }
}

}  // namespace
}  // namespace test
