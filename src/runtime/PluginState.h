// Everything the plug-in changes while it runs, in one record: a load of the library starts
// from a fresh one, and ResetPluginState puts it back as a fresh load leaves it. The names the
// code has always used (ActiveVehicle, vehicleManager, EngineSound, hoverCar, turretYaw, ...)
// are references into it, declared beside their record's type; what one file keeps to itself
// (the warp's grace, the log file, the lines already reported) is reached through Plugin().
#pragma once

#include <array>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "audio/EngineSound.h"
#include "behaviour/Steps.h"
#include "content/Settings.h"
#include "runtime/Drawing.h"
#include "runtime/Keyboard.h"
#include "runtime/Log.h"
#include "vehicle/VehicleState.h"

class MenuController;

// Lines written once however often they come up: a per-frame reader meets the same mistake
// every frame.
struct ReportedLines {
    std::set<std::string> configErrors;  // ReportConfigError
    std::set<std::string> stepErrors;    // a routine step that failed (RunRoutineStep)
};

struct PluginState {
    PluginState();
    ~PluginState();
    PluginState(const PluginState&) = delete;
    PluginState& operator=(const PluginState&) = delete;
    PluginState& operator=(PluginState&&) noexcept;

    nlohmann::json config;  // vehicleconfig.json as the menu routine loaded it (VehicleConfig)
    Settings settings;
    std::unique_ptr<MenuController> menu;  // menuController: none until the menu routine starts
    ActiveVehicleRecord vehicle;           // ActiveVehicle
    VehicleManager manager;                // vehicleManager
    StepMemory steps;
    EngineSoundState sound;  // EngineSound
    // Measured from the host as the record is made, as a load measures them.
    ScreenMetrics screen;
    TextureDictionaryWaits textureWaits;
    std::array<KeyRecord, kKeyCount> keyboard{};  // KeyboardState, written by the keyboard handler
    LogFileState log;
    ReportedLines reported;
    // Set while the host's unwind of a routine passes through a step (RunRoutineStep).
    bool hostUnwinding = false;
};

// The plug-in's one record.
PluginState& Plugin();

// Puts every record back as a fresh load of the library leaves it: the vehicle and its
// memories forgotten (nothing is deleted in the game), the settings at their defaults, no menu,
// no sound engine, the log file closed, the screen measured again. For tests, which run one
// vehicle after another in one process; a load of the library needs none.
void ResetPluginState();
