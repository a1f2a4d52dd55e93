#pragma once

#include <cstdint>
#include <memory>

class MenuController;

// The menu routine: builds the menu once, then ticks it every frame.
void MainRoutine();
// The vehicle routine: runs the per-frame steps of the active vehicle in a fixed order.
void VehicleRoutine();

// Finds the game window and keeps its width in gameWindowWidth.
void MeasureGameWindow();

// Game window width in pixels: the primary screen width until the window is measured.
extern std::int32_t gameWindowWidth;

// The single menu, empty until the menu routine starts.
extern std::unique_ptr<MenuController> menuController;
