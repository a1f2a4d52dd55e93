// Input: the game's controls as the session sets them frame by frame, and whether the
// player uses keyboard and mouse or a pad.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace standin {

struct ControlState {
    bool held = false;      // this frame
    bool previous = false;  // last frame
    bool pending = false;   // what the next frame will see
    bool releaseAfterNextFrame = false;
    // Disabled for the rest of this frame, in the player's (and the camera's) group, and in
    // the frontend group: a disable holds in the group it names.
    bool disabled = false;
    bool disabledInFrontend = false;
};

// The control groups of the control natives' first argument.
constexpr int kPlayerControlGroup = 0;
constexpr int kCameraControlGroup = 1;
constexpr int kFrontendControlGroup = 2;

// The menu and frontend controls (INPUT_FRONTEND_*, INPUT_GAME_MENU_*, and the menu toggle's
// second control, known by its hash alone): the ones a pad drives through the frontend group.
bool IsFrontendControl(std::uint32_t hash);

struct Input {
    bool usingKeyboardAndMouse = true;
    std::map<std::uint32_t, ControlState> controls;
    // The input names a session gave its controls by, so logs can name them back.
    std::map<std::uint32_t, std::string> names;

    ControlState& Control(std::uint32_t hash) { return controls[hash]; }
    // Whether `group` sees the control at all. A key reaches its control in every group; a
    // pad's menu and frontend controls reach the frontend group alone, and its other controls
    // the player's and the camera's groups alone. A group the game does not have sees nothing.
    bool Answers(int group, std::uint32_t hash) const;
    bool DisabledIn(int group, std::uint32_t hash);
    void SetDisabled(int group, std::uint32_t hash, bool disabled);
    bool JustPressed(std::uint32_t hash);
    bool JustReleased(std::uint32_t hash);
    // Controls take this frame's state; last frame's disables are lifted.
    void BeginFrame();
};

}  // namespace standin
