#pragma once

#include <cstdint>
#include <memory>

class MenuController;

// The menu routine: builds the menu once, then ticks it every frame.
void MainRoutine();
// The vehicle routine: runs the per-frame steps of the active vehicle in a fixed order.
void VehicleRoutine();

// Runs one step of a routine's frame. Whatever escapes the step is reported on standard
// error, once per distinct line, and the routine goes on: nothing may reach the host.
// A configuration error is reported by its own line, naming the file, vehicle and key.
void RunRoutineStep(const char* step, void (*body)());

// The wait for a step that must wait inside its routine's frame (never host::scriptWait
// there): the host ends routines by unwinding them out of their wait, and this lets that
// unwind through RunRoutineStep.
void StepWait(std::uint32_t milliseconds);

// Finds the game window and keeps its width in gameWindowWidth.
void MeasureGameWindow();

// Game window width in pixels: the primary screen width until the window is measured.
extern std::int32_t gameWindowWidth;

// The single menu, empty until the menu routine starts.
extern std::unique_ptr<MenuController> menuController;
