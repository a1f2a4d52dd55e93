/*
 * Turns presses of the pause and map controls into at most one menu change a frame and logs it. It
 * relies on the input still holding this frame's presses and disables.
 */
#include "world/Frontend.h"

#include "world/Input.h"
#include "world/World.h"

namespace standin {

void ReadFrontendControls(Frontend& frontend, Input& input, int frame) {
    static const std::uint32_t kPause = HashOfName("INPUT_FRONTEND_PAUSE");
    static const std::uint32_t kPauseAlternate = HashOfName("INPUT_FRONTEND_PAUSE_ALTERNATE");
    static const std::uint32_t kMap = HashOfName("INPUT_MAP");
    const auto read = [&](std::uint32_t control) {
        return input.JustPressed(control) && !input.Control(control).disabled;
    };
    const FrontendMenu before = frontend.open;
    if (read(kPause) || read(kPauseAlternate)) {
        frontend.open = frontend.Active() ? FrontendMenu::None : FrontendMenu::Pause;
    } else if (read(kMap)) {
        // A map press leaves an open pause menu alone, and is ignored when a pause control was
        // read in the same frame.
        frontend.open = frontend.open == FrontendMenu::Map ? FrontendMenu::None
                        : frontend.Active()                ? frontend.open
                                                           : FrontendMenu::Map;
    }
    if (frontend.open != before) {
        frontend.changes.push_back({frame, frontend.open});
    }
}

}  // namespace standin
