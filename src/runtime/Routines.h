#pragma once

#include <cstdint>
#include <functional>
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

// How long a step waits for something the game streams in (an animation dictionary, a
// particle asset), in game time: far longer than anything the game has takes, and short
// enough that a player hidden for the wait sees themselves again soon.
constexpr std::int32_t kAssetWaitLimitMs = 5000;

// The game's clock in milliseconds, and how long ago by it `start` was; the difference stays
// right across the clock's wrap.
std::int32_t GameTime();
std::uint32_t GameTimeSince(std::int32_t start);

// Waits frame by frame (StepWait) until `ready` answers true, for at most kAssetWaitLimitMs
// of game time (the game's clock: a paused game waits with it), and no longer than `wanted`
// answers true: what the asset was for may go meanwhile.
enum class AssetWait { Loaded, TimedOut, NoLongerWanted };
AssetWait WaitForAsset(const std::function<bool()>& ready, const std::function<bool()>& wanted);

// Finds the game window and keeps its width in gameWindowWidth.
void MeasureGameWindow();

// Game window width in pixels: the primary screen width until the window is measured. A
// member of the plug-in's one record (runtime/PluginState.h), as is the menu.
extern std::int32_t& gameWindowWidth;

// The single menu, empty until the menu routine starts.
extern std::unique_ptr<MenuController>& menuController;
