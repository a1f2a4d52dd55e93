// The menu as a player drives it: F7, the pad's Select, Back, Up and Down, and Shift.
#include <gtest/gtest.h>

#include <sstream>

#include "PluginSession.h"

namespace test {
namespace {

class Menu : public PluginSession {
protected:
    void SetUp() override { Start(); }
};

TEST_F(Menu, F7ReleaseTogglesOnceWithItsSounds) {
    EXPECT_FALSE(MenuShown());
    PressF7();
    EXPECT_TRUE(MenuShown());
    EXPECT_EQ(Title(), "ADDON VEHICLES");
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"MENU_ENTER"});
    Frames(10);
    EXPECT_TRUE(MenuShown()) << "one release toggles once";
    EXPECT_TRUE(TakeSounds().empty());
    PressF7();
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"MENU_CLOSE"});
}

TEST_F(Menu, HoldingF7DoesNothingUntilItIsReleased) {
    session->QueueKey(kF7, true);
    Frames(20);
    EXPECT_FALSE(MenuShown());
    session->QueueKey(kF7, false);
    Frames(1);
    EXPECT_TRUE(MenuShown());
}

TEST_F(Menu, F7ReleaseOlderThan100msAtTheNextTickIsIgnored) {
    // Released while the routines wait; the next tick comes 100 ms later: exactly 100 ms is
    // already too old.
    session->SetFrameStep(100);
    session->SendKeyNow(kF7, true);
    session->SendKeyNow(kF7, false);
    Frames(1);
    EXPECT_FALSE(MenuShown());
    session->SetFrameStep(99);
    session->SendKeyNow(kF7, true);
    session->SendKeyNow(kF7, false);
    Frames(1);
    EXPECT_TRUE(MenuShown());
}

TEST_F(Menu, PadComboTogglesTheMenu) {
    session->SetControl(0x17BEC168, true);  // held
    session->TapControl(0xE3BF959B);        // pressed, then released while the first is held
    Frames(2);
    EXPECT_TRUE(MenuShown());
}

TEST_F(Menu, SelectAndBackAreIgnoredInTheToggleFrame) {
    session->TapControl(kAccept);
    Frames(1);  // Select is released in the next frame, the one F7 opens the menu in
    PressF7();
    EXPECT_TRUE(MenuShown());
    EXPECT_EQ(Title(), "ADDON VEHICLES");
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"MENU_ENTER"});

    session->TapControl(kCancel);
    Frames(1);
    PressF7();
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"MENU_CLOSE"});
}

TEST_F(Menu, UpOrDownInTheOpeningFrameMovesAtOnce) {
    session->TapControl(kDown);
    PressF7();
    EXPECT_EQ(Description(), "Edit options for vehicles");
    EXPECT_EQ(TakeSounds(), (std::vector<std::string>{"MENU_ENTER", "NAV_DOWN"}));
}

TEST_F(Menu, UpAndDownWrapAround) {
    PressF7();
    Up();
    EXPECT_EQ(Description(), "Delete ride");
    EXPECT_EQ(HighlightRow(), 2);
    Down();
    EXPECT_EQ(Description(), "Choose a vehicle to spawn");
    EXPECT_EQ(HighlightRow(), 0);
}

TEST_F(Menu, BackWalksTheHistoryAndRestoresCursors) {
    PressF7();
    Select();  // "Spawn Vehicle"
    ASSERT_EQ(Title(), "SPAWN VEHICLE");
    Down();
    Down();
    Select();  // "Plane"
    ASSERT_EQ(Title(), "PLANE");
    Back();
    EXPECT_EQ(Title(), "SPAWN VEHICLE");
    EXPECT_EQ(Description(), "Spawn a plane");
    Back();
    EXPECT_EQ(Title(), "ADDON VEHICLES");
    EXPECT_EQ(Description(), "Choose a vehicle to spawn");
    EXPECT_EQ(TakeSounds(), (std::vector<std::string>{"MENU_ENTER", "SELECT", "NAV_DOWN",
                                                      "NAV_DOWN", "SELECT", "BACK", "BACK"}));
}

TEST_F(Menu, BackOnTheRootClosesAndReopensWhereItWas) {
    PressF7();
    Down();
    TakeSounds();
    Back();
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(TakeSounds(), (std::vector<std::string>{"BACK", "MENU_CLOSE"}));
    EXPECT_TRUE(session->world().hud.radarShown);
    PressF7();
    EXPECT_EQ(Title(), "ADDON VEHICLES");
    EXPECT_EQ(Description(), "Edit options for vehicles");
}

TEST_F(Menu, SettingsFlipOnSelectAndOnlyThatOne) {
    PressF7();
    Down();
    Select();
    ASSERT_EQ(Title(), "VEHICLE OPTIONS");
    EXPECT_EQ(RowLabels(), (std::vector<std::string>{"Spawn In Vehicle", "Seatbelt", "Attach Horse",
                                                     "Play Sounds", "Display UI", "Hover Car"}));
    // Ticks drawn for the flags on at load: every row but "Attach Horse" and "Hover Car".
    auto ticked = [&] {
        std::vector<int> rows;
        for (const auto& tick : Sprites("tick")) {
            rows.push_back(static_cast<int>((tick.y * 1080.0f - 269.0f) / 54.0f + 0.5f));
        }
        return rows;
    };
    EXPECT_EQ(ticked(), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(CountSprites("tick_box"), 6);
    Down();
    Select();
    EXPECT_EQ(ticked(), (std::vector<int>{0, 3, 4}));
    Select();
    EXPECT_EQ(ticked(), (std::vector<int>{0, 1, 3, 4}));
}

TEST_F(Menu, WhileOpenGameControlsAreDisabledAndPromptsShown) {
    PressF7();
    Frames(1);
    const auto& world = session->world();
    EXPECT_TRUE(world.input.controls.at(0x0F39B3D4).disabled);
    EXPECT_TRUE(world.input.controls.at(0x580C4473).disabled);
    EXPECT_FALSE(world.hud.radarShown);
    ASSERT_EQ(world.hud.prompts.size(), 2u);
    for (const auto& [handle, prompt] : world.hud.prompts) {
        EXPECT_TRUE(prompt.visible && prompt.enabled) << prompt.text;
    }
    EXPECT_EQ(world.hud.prompts.at(1).text, "Select");
    EXPECT_EQ(world.hud.prompts.at(2).text, "Back");
    EXPECT_EQ(world.globals.count(1900699), 0u) << "the pad global is for pad players only";

    session->world().input.usingKeyboardAndMouse = false;
    Frames(1);
    EXPECT_EQ(session->world().globals.at(1900699), 2u);
    EXPECT_TRUE(session->world().input.controls.at(0x24978A28).disabledInFrontend);

    PressF7();
    for (const auto& [handle, prompt] : session->world().hud.prompts) {
        EXPECT_FALSE(prompt.visible || prompt.enabled) << prompt.text;
    }
}

TEST_F(Menu, F7ClosingShowsTheMinimapAgain) {
    PressF7();
    Frames(1);
    EXPECT_FALSE(session->world().hud.radarShown);
    PressF7();
    Frames(1);
    EXPECT_FALSE(MenuShown());
    EXPECT_TRUE(session->world().hud.radarShown) << "the minimap is back once the menu closes";
}

// A pad player's menu controls reach the frontend group alone: Up, Down, Select and Back
// must be read there, and with keyboard and mouse through the player's group as before.
TEST_F(Menu, APadMovesAndChoosesThroughTheFrontendGroup) {
    session->world().input.usingKeyboardAndMouse = false;
    PressF7();
    ASSERT_EQ(Title(), "ADDON VEHICLES");
    Down();
    EXPECT_EQ(Description(), "Edit options for vehicles");
    Up();
    EXPECT_EQ(Description(), "Choose a vehicle to spawn");
    // The raw controls, not the prompts, decide: the game holds both prompts' controls.
    auto& completion = session->world().hud.promptCompletion;
    completion[kAccept] = standin::PromptCompletion::TakenByGame;
    completion[kCancel] = standin::PromptCompletion::TakenByGame;
    Select();
    EXPECT_EQ(Title(), "SPAWN VEHICLE");
    Back();
    EXPECT_EQ(Title(), "ADDON VEHICLES");
}

// A prompt of the game's own wins Select: ours is valid but not active, so the released
// control chooses, as it does with no prompt at all.
TEST_F(Menu, APromptTheGameHoldsLeavesEnterToChoose) {
    PressF7();
    ASSERT_EQ(Title(), "ADDON VEHICLES");
    session->world().hud.promptCompletion[kAccept] = standin::PromptCompletion::TakenByGame;
    Select();
    EXPECT_EQ(Title(), "SPAWN VEHICLE");
}

TEST_F(Menu, DeleteVehicleKeepsTheRootPage) {
    PressF7();
    Up();
    TakeSounds();
    Select();
    Frames(1);  // removal gives the vehicle routine one frame before it deletes
    EXPECT_EQ(Title(), "ADDON VEHICLES");
    EXPECT_EQ(Description(), "Delete ride");
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"SELECT"});
}

// While the prompts are live they, not the raw controls, decide Select and Back: the game
// may complete a prompt without the control's release, or keep it active through one.
TEST_F(Menu, LivePromptsDecideSelectAndBack) {
    PressF7();
    ASSERT_EQ(Title(), "ADDON VEHICLES");
    auto& completion = session->world().hud.promptCompletion;

    completion[kAccept] = standin::PromptCompletion::Once;  // the control is never touched
    Frames(1);
    EXPECT_EQ(Title(), "SPAWN VEHICLE") << "a completed prompt selects";

    completion[kCancel] = standin::PromptCompletion::Never;
    Back();
    EXPECT_EQ(Title(), "SPAWN VEHICLE") << "an active prompt that never completes holds Back";
    completion[kCancel] = standin::PromptCompletion::OnRelease;
    Back();
    EXPECT_EQ(Title(), "ADDON VEHICLES");
}

TEST_F(Menu, SelectingAVehiclePrintsItsNameAndReturnsToTheRootPage) {
    PressF7();
    ::testing::internal::CaptureStdout();
    std::string first;
    // Twice: the same vehicle is handed to spawning every time.
    for (int time = 0; time < 2; ++time) {
        Select();  // "Spawn Vehicle"
        Select();  // "Car"
        EXPECT_EQ(Title(), "CAR");
        const auto rows = RowLabels();
        first = rows.empty() ? "" : rows[0];
        Select();
        FramesUntil([&] { return Title() == "ADDON VEHICLES"; }, 200, "the root page");
    }
    // The car's engine starting has lines of its own.
    std::istringstream out(::testing::internal::GetCapturedStdout());
    std::string selected;
    for (std::string line; std::getline(out, line);) {
        if (line.rfind("Vehicle selected: ", 0) == 0) {
            selected += line + "\n";
        }
    }
    EXPECT_EQ(selected, "Vehicle selected: " + first + "\nVehicle selected: " + first + "\n");
}

class ShiftSteps : public PluginSession {
protected:
    void SetUp() override {
        const std::string config = ManyCars(20);
        Start({}, &config);
        PressF7();
        Select();
        Select();
        ASSERT_EQ(Title(), "CAR");
    }
    void MoveTo(int index) {
        for (int step = 0; step < 20 && Description() != "Spawn " + Name(index); ++step) {
            Down();
        }
        ASSERT_EQ(Description(), "Spawn " + Name(index));
    }
    static std::string Name(int index) {
        char name[16];
        std::snprintf(name, sizeof name, "Car %02d", index + 1);
        return name;
    }
};

TEST_F(ShiftSteps, MoveTenRowsWithoutWrapping) {
    MoveTo(3);
    session->QueueKey(kShift, true);
    Up();
    EXPECT_EQ(Description(), "Spawn " + Name(0));
    Up();
    EXPECT_EQ(Description(), "Spawn " + Name(0)) << "no wrap with Shift";
    session->QueueKey(kShift, false);
    MoveTo(15);
    session->QueueKey(kShift, true);
    Down();
    EXPECT_EQ(Description(), "Spawn " + Name(19));
    session->QueueKey(kShift, false);
    Down();
    EXPECT_EQ(Description(), "Spawn " + Name(0)) << "released Shift steps by one and wraps";
}

TEST_F(ShiftSteps, ShiftHeldLongerThan30sNoLongerCounts) {
    session->QueueKey(kShift, true);
    Frames(1);
    session->SetFrameStep(30000);
    Frames(1);
    session->SetFrameStep(16);
    Down();
    EXPECT_EQ(Description(), "Spawn " + Name(1));
}

}  // namespace
}  // namespace test
