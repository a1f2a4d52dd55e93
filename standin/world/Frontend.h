// The game's own frontend menus over the world: the pause menu and the map. The game reads
// their controls after the frame's scripts have run, so a script that disabled one this frame
// keeps it from them; a script that enabled it again in the same frame does not.
#pragma once

#include <cstdint>
#include <vector>

namespace standin {

struct Input;

enum class FrontendMenu { None, Pause, Map };

struct Frontend {
    FrontendMenu open = FrontendMenu::None;
    // Each opening and closing: the frame that read the control, and what was open after it.
    struct Change {
        int frame;
        FrontendMenu open;
    };
    std::vector<Change> changes;

    // Whether IS_PAUSE_MENU_ACTIVE answers true: any of them is open.
    bool Active() const { return open != FrontendMenu::None; }
};

// The game's reading of its frontend controls at the end of frame `frame`: P
// (INPUT_FRONTEND_PAUSE) and Esc (INPUT_FRONTEND_PAUSE_ALTERNATE) open the pause menu, or
// close whatever is open; M (INPUT_MAP) opens the map, or closes it. Only a press that starts
// this frame counts, and only when no script left the control disabled.
void ReadFrontendControls(Frontend& frontend, Input& input, int frame);

}  // namespace standin
