// The single menu: its pages, the page shown, the cursor, the history for Back, input and
// sounds. The menu routine creates it and calls Tick once per frame.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "menu/Option.h"

class MenuController {
public:
    MenuController();
    MenuController(const MenuController&) = delete;
    MenuController& operator=(const MenuController&) = delete;

    void AddSubmenu(const std::string& title, const std::string& subtitle, std::int32_t id,
                    SubmenuBuilder builder);
    void GoToRootPage();
    void Tick();

    void SampleInput();
    void HandleInput();
    void SetOpen(bool state);
    void Select();
    void Back();
    void MoveUp();
    void MoveDown();

    std::unordered_map<std::int32_t, Submenu> pages;
    Submenu* current = nullptr;
    std::int32_t cursor = 0;
    bool open = false;
    std::vector<std::int32_t> history;
    std::unordered_map<std::int32_t, std::int32_t> savedCursor;
    std::int32_t controlGroup = 0;
    bool toggleRequested = false;
    bool backPressed = false;
    bool selectPressed = false;
    bool upPressed = false;
    bool downPressed = false;
    std::int32_t selectPrompt = 0;
    std::int32_t backPrompt = 0;

private:
    Option* OptionAtCursor() const;
    Submenu* FindPage(std::int32_t id);
    std::int32_t SavedCursorOf(std::int32_t id) const;
};

// Draws the open menu: panel, header, scroller, highlight, rows, counter and description.
void DrawMenu(const MenuController& menu);
