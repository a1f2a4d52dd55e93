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
    bool disabled = false;  // disabled for the rest of this frame
};

// Controls are shared by all input groups: the group argument of the natives selects nothing.
struct Input {
    bool usingKeyboardAndMouse = true;
    std::map<std::uint32_t, ControlState> controls;
    // The input names a session gave its controls by, so logs can name them back.
    std::map<std::uint32_t, std::string> names;

    ControlState& Control(std::uint32_t hash) { return controls[hash]; }
    bool JustPressed(std::uint32_t hash);
    bool JustReleased(std::uint32_t hash);
    // Controls take this frame's state; last frame's disables are lifted.
    void BeginFrame();
};

}  // namespace standin
