/*
 * Runs the menu from input to screen. Each Tick samples the keyboard, pad and prompts into flags,
 * lets HandleInput act on them, and then draws the result, so a key press shows in the same frame.
 * Navigation rests on four pieces of state that must change together: the page shown, its cursor,
 * the history of page ids and the cursor saved for each page left behind. Pages live in a map
 * whose elements stay put as others are added, which keeps the pointer to the page shown valid.
 */
#include "menu/MenuController.h"

#include <algorithm>

#include "platform/Host.h"
#include "platform/Native.h"
#include "runtime/Keyboard.h"

namespace {

constexpr Hash kControlSelect = 0x43DBF61F;  // INPUT_GAME_MENU_ACCEPT
constexpr Hash kControlBack = 0x308588E6;    // INPUT_GAME_MENU_CANCEL
constexpr Hash kControlUp = 0x911CB09E;
constexpr Hash kControlDown = 0x4403F97F;
constexpr Hash kControlToggleFirst = 0x17BEC168;  // INPUT_FRONTEND_RB
constexpr Hash kControlToggleSecond = 0xE3BF959B;
constexpr std::int32_t kFrontendGroup = 2;

// Script global that keeps the game's own menus from opening under ours while a pad is used.
constexpr std::int32_t kPadMenuGlobal = 1900699;

// How long after its time stamp a key record still counts. An F7 release stamped 5000 toggles the
// menu up to tick 5099, and a Shift record stamped 1000 counts as held up to tick 30999 unless a
// release is recorded.
constexpr std::uint32_t kToggleWindowMs = 100;
constexpr std::uint32_t kShiftWindowMs = 30000;

// Game controls that would act in the world while the menu is open.
constexpr Hash kControlsBlockedWhileOpen[] = {
    0x0F39B3D4, 0xCF8A4ECA, 0x80F28E95, 0xF3830D8E, 0x4CC0E2FE, 0x5966D52A,
    0x734C6E39, 0xE2B557A3, 0xAC4BD4F1, 0xCF0B11DE, 0xCC510E59, 0x580C4473,
};
constexpr Hash kPadControlsBlockedWhileOpen[] = {0x24978A28, 0xE7EB9185};

// Stops the same sound before starting it, so that quick steps through the menu do not pile up
// copies of it.
void PlayMenuSound(const char* sound, const char* soundSet) {
    CallNative<Native::STOP_SOUND_WITH_NAME>(sound, soundSet);
    CallNative<Native::PLAY_SOUND_FRONTEND>(sound, soundSet, 1, 0);
}

// The prompt starts hidden and disabled; Tick then shows or hides it to match the menu's open
// state on each frame that reaches its last loop.
std::int32_t CreatePrompt(const char* text, Hash control) {
    const std::int32_t prompt = CallNative<Native::UI_PROMPT_REGISTER_BEGIN>();
    CallNative<Native::UI_PROMPT_SET_CONTROL_ACTION>(prompt, control);
    CallNative<Native::UI_PROMPT_SET_PRIORITY>(prompt, 2);
    const char* label = CallNative<Native::VAR_STRING>(10, "LITERAL_STRING", text);
    CallNative<Native::UI_PROMPT_SET_TEXT>(prompt, label);
    CallNative<Native::UI_PROMPT_SET_STANDARD_MODE>(prompt, 1);
    CallNative<Native::UI_PROMPT_SET_ATTRIBUTE>(prompt, 34, 1);
    CallNative<Native::UI_PROMPT_REGISTER_END>(prompt);
    CallNative<Native::UI_PROMPT_SET_VISIBLE>(prompt, 0);
    CallNative<Native::UI_PROMPT_SET_ENABLED>(prompt, 0);
    return prompt;
}

// A completed prompt press counts as the control press; without a live prompt, the raw
// control does.
bool PromptOrControl(std::int32_t prompt, bool rawPress) {
    if (CallNative<Native::UI_PROMPT_IS_VALID>(prompt) &&
        CallNative<Native::UI_PROMPT_IS_ACTIVE>(prompt)) {
        return CallNative<Native::UI_PROMPT_HAS_STANDARD_MODE_COMPLETED>(prompt, 0);
    }
    return rawPress;
}

bool IsShiftHeld() {
    const KeyRecord& shift = KeyboardState[VK_SHIFT];
    // The time is read first, with acquire order, so that the key state read after it is at least
    // as new, provided the writer stores the time last with release order.
    const std::uint32_t time = shift.time.load(std::memory_order_acquire);
    return host::GetTickCount() < time + kShiftWindowMs &&
           shift.isUpNow.load(std::memory_order_relaxed) == 0;
}

}  // namespace

MenuController::MenuController() {
    // Creating a prompt calls natives, so the controller must be constructed where natives can
    // run.
    selectPrompt = CreatePrompt("Select", kControlSelect);
    backPrompt = CreatePrompt("Back", kControlBack);
}

void MenuController::AddSubmenu(const std::string& title, const std::string& subtitle,
                                std::int32_t id, SubmenuBuilder builder) {
    Submenu page;
    page.title = title;
    page.subtitle = subtitle;
    page.id = id;
    page.builder = std::move(builder);
    // The builder fills a local page before it is stored, so FindPage cannot yet return the new
    // version while the builder runs. An empty builder registers a page without options.
    if (page.builder) {
        page.builder(&page);
    }
    // Assigning in place keeps `current` valid when the replaced page is the one shown.
    pages[id] = std::move(page);
}

Submenu* MenuController::FindPage(std::int32_t id) {
    const auto found = pages.find(id);
    return found == pages.end() ? nullptr : &found->second;
}

std::int32_t MenuController::SavedCursorOf(std::int32_t id) const {
    const auto found = savedCursor.find(id);
    return found == savedCursor.end() ? 0 : found->second;
}

Option* MenuController::OptionAtCursor() const {
    // Also covers a page without options, where even cursor 0 is out of range. Select, MoveUp and
    // MoveDown rely on the null result to leave such a page alone.
    if (current == nullptr || cursor < 0 ||
        static_cast<std::size_t>(cursor) >= current->options.size()) {
        return nullptr;
    }
    return current->options[static_cast<std::size_t>(cursor)].get();
}

void MenuController::GoToRootPage() {
    Submenu* root = FindPage(0);
    if (root == nullptr) {
        return;
    }
    if (current == nullptr) {
        current = root;
        return;
    }
    const std::int32_t leaving = current->id;
    if (leaving > 0) {
        // Nothing under the root page can be gone back to: the whole history goes, or every
        // spawn (two pages deep) would leave one page id behind for the life of the game.
        history.clear();
        savedCursor.erase(leaving);
    }
    current = root;
    // Coming from another page restores the root's saved row; if the root was already shown, the
    // cursor returns to the top.
    cursor = leaving > 0 ? SavedCursorOf(0) : 0;
}

void MenuController::Tick() {
    SampleInput();
    HandleInput();
    if (open) {
        if (controlGroup == kFrontendGroup) {
            if (std::uint64_t* global = host::getGlobalPtr(kPadMenuGlobal)) {
                *global = 2;
            }
            for (Hash control : kPadControlsBlockedWhileOpen) {
                CallNative<Native::DISABLE_CONTROL_ACTION>(kFrontendGroup, control, 0);
            }
        }
        for (Hash control : kControlsBlockedWhileOpen) {
            CallNative<Native::DISABLE_CONTROL_ACTION>(controlGroup, control, 0);
        }
        if (current == nullptr) {
            return;
        }
        DrawMenu(*this);
        CallNative<Native::DISPLAY_RADAR>(0);
    }
    // Reached while the menu is closed too, which is what hides the prompts again after closing.
    for (std::int32_t prompt : {selectPrompt, backPrompt}) {
        CallNative<Native::UI_PROMPT_SET_VISIBLE>(prompt, open);
        CallNative<Native::UI_PROMPT_SET_ENABLED>(prompt, open);
    }
}

void MenuController::SampleInput() {
    controlGroup = CallNative<Native::IS_USING_KEYBOARD_AND_MOUSE>(0) ? 0 : kFrontendGroup;

    const std::uint32_t now = host::GetTickCount();
    KeyRecord& f7 = KeyboardState[VK_F7];
    const std::uint32_t f7Time = f7.time.load(std::memory_order_acquire);
    // Only a recent release counts, not the press. The pad combination below is tested only when
    // this fails: one control held while the other is released.
    if (now < f7Time + kToggleWindowMs && f7.isUpNow.load(std::memory_order_relaxed) != 0) {
        ClearKeyRecord(f7);  // consume the release so it toggles once
        toggleRequested = true;
    } else {
        toggleRequested =
            CallNative<Native::IS_DISABLED_CONTROL_PRESSED>(kFrontendGroup, kControlToggleFirst) &&
            CallNative<Native::IS_CONTROL_JUST_RELEASED>(kFrontendGroup, kControlToggleSecond);
    }

    const bool rawSelect =
        CallNative<Native::IS_CONTROL_JUST_RELEASED>(controlGroup, kControlSelect);
    const bool rawBack = CallNative<Native::IS_CONTROL_JUST_RELEASED>(controlGroup, kControlBack);
    upPressed = CallNative<Native::IS_CONTROL_JUST_PRESSED>(controlGroup, kControlUp);
    downPressed = CallNative<Native::IS_CONTROL_JUST_PRESSED>(controlGroup, kControlDown);
    selectPressed = PromptOrControl(selectPrompt, rawSelect);
    backPressed = PromptOrControl(backPrompt, rawBack);
}

void MenuController::HandleInput() {
    if (toggleRequested) {
        SetOpen(!open);
    }
    if (!open) {
        return;
    }
    // On the frame that toggles the menu, select and back are ignored, so the input that opens it
    // cannot also pick a row or close it again.
    if (selectPressed && !toggleRequested) {
        Select();
    }
    if (backPressed && !toggleRequested) {
        Back();
    }
    if (upPressed) {
        MoveUp();
    }
    if (downPressed) {
        MoveDown();
    }
}

void MenuController::SetOpen(bool state) {
    // Page, cursor and history are left as they are, so the menu reopens where it was closed.
    open = state;
    PlayMenuSound(state ? "MENU_ENTER" : "MENU_CLOSE", "HUD_PLAYER_MENU");
    CallNative<Native::DISPLAY_RADAR>(state ? 0 : 1);
}

void MenuController::Select() {
    Option* option = OptionAtCursor();
    if (option == nullptr) {
        return;
    }
    if (option->isRegular) {
        // The action may change the page shown, so nothing after it touches the option.
        if (option->action) {
            option->action();
        }
    } else if (option->isBool) {
        auto* toggle = static_cast<BoolOption*>(option);
        // The value flips before the action runs, so the action sees the new setting.
        if (toggle->value != nullptr) {
            *toggle->value = !*toggle->value;
        }
        if (toggle->action) {
            toggle->action();
        }
    } else if (option->isSubmenu) {
        Submenu* target = FindPage(static_cast<SubmenuOption*>(option)->targetId);
        if (target != nullptr) {
            // The id and cursor are stored before the page changes. Opening page 2 from row 1 of
            // the root leaves history {0} and a saved cursor of 1 for page 0, which Back uses to
            // return to that row.
            history.push_back(current->id);
            savedCursor[current->id] = cursor;
            current = target;
            cursor = 0;
        }
    }
    PlayMenuSound("SELECT", "HUD_SHOP_SOUNDSET");
}

void MenuController::Back() {
    if (current == nullptr) {
        return;
    }
    if (current->id > 0) {
        // Without history, a page other than the root falls back to the root. Otherwise the last
        // id is popped and its saved cursor is used once, then erased.
        if (history.empty()) {
            current = FindPage(0);
            cursor = SavedCursorOf(0);
        } else {
            const std::int32_t id = history.back();
            history.pop_back();
            current = FindPage(id);
            cursor = SavedCursorOf(id);
            savedCursor.erase(id);
        }
        PlayMenuSound("BACK", "HUD_SHOP_SOUNDSET");
    } else {
        PlayMenuSound("BACK", "HUD_SHOP_SOUNDSET");
        // Back on the root page closes the menu, with the same closing sound and radar call as
        // SetOpen after the back sound.
        open = false;
        PlayMenuSound("MENU_CLOSE", "HUD_PLAYER_MENU");
        CallNative<Native::DISPLAY_RADAR>(1);
    }
}

void MenuController::MoveUp() {
    if (OptionAtCursor() == nullptr) {
        return;
    }
    const auto last = static_cast<std::int32_t>(current->options.size()) - 1;
    // With Shift the cursor jumps ten rows and stops at the end; without it, it wraps. Among 12
    // options, Shift takes row 4 to 0, and a plain step up from row 0 goes to 11.
    if (IsShiftHeld()) {
        cursor = std::max(cursor - 10, 0);
    } else {
        cursor = cursor - 1 < 0 ? last : cursor - 1;
    }
    PlayMenuSound("NAV_UP", "Ledger_Sounds");
}

void MenuController::MoveDown() {
    if (OptionAtCursor() == nullptr) {
        return;
    }
    const auto last = static_cast<std::int32_t>(current->options.size()) - 1;
    // The mirror of MoveUp: among 12 options, Shift takes row 4 to 11 rather than 14, and a plain
    // step down from row 11 goes to 0.
    if (IsShiftHeld()) {
        cursor = std::min(cursor + 10, last);
    } else {
        cursor = cursor + 1 > last ? 0 : cursor + 1;
    }
    PlayMenuSound("NAV_DOWN", "Ledger_Sounds");
}
