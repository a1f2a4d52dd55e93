#include "runtime/Routines.h"

#include <exception>
#include <iostream>
#include <string>

#include "audio/EngineSound.h"
#include "behaviour/Steps.h"
#include "config/VehicleConfig.h"
#include "content/MenuTree.h"
#include "content/Settings.h"
#include "menu/MenuController.h"
#include "platform/Host.h"
#include "platform/Native.h"
#include "runtime/Log.h"
#include "runtime/PluginState.h"
#include "vehicle/VehicleState.h"

namespace {

void ReportStepError(const char* step, const char* error) noexcept {
    // Reporting must not throw from inside the guard's handler; a line lost to a failed
    // allocation is the lesser harm.
    try {
        std::string line = std::string("AddonVehicles: step ") + step + " failed: " + error;
        if (Plugin().reported.stepErrors.insert(line).second) {
            LogLine(std::cerr, line);
        }
    } catch (...) {
    }
}

}  // namespace

void RunRoutineStep(const char* step, void (*body)()) {
    try {
        body();
    } catch (...) {
        // Set while an exception unwinds out of the host's wait inside a step: that is the
        // host ending the routine, which the guard must let through. Both routines share it,
        // but only one runs at a time and the guard reads it before anything else can run.
        bool& hostUnwinding = Plugin().hostUnwinding;
        if (hostUnwinding) {
            hostUnwinding = false;
            throw;
        }
        // Sorted out by rethrowing here, so that the host's unwind is recognised first
        // whatever its type.
        try {
            throw;
        } catch (const ConfigReadError& error) {
            // Its text already names the file, the vehicle and the key.
            try {
                ReportConfigError(error.what());
            } catch (...) {
            }
        } catch (const std::exception& error) {
            ReportStepError(step, error.what());
        } catch (...) {
            ReportStepError(step, "an exception of unknown type");
        }
    }
}

void StepWait(std::uint32_t milliseconds) {
    // Only the host's ending of the routine leaves a wait by an exception. It is caught and
    // passed on rather than watched through std::uncaught_exceptions(): on Windows the host
    // throws it from its own copy of the C++ runtime, whose count of exceptions in flight
    // this library's copy never sees.
    try {
        host::scriptWait(milliseconds);
    } catch (...) {
        Plugin().hostUnwinding = true;
        throw;
    }
}

std::int32_t GameTime() {
    return CallNative<Native::GET_GAME_TIMER>();
}

std::uint32_t GameTimeSince(std::int32_t start) {
    return static_cast<std::uint32_t>(GameTime()) - static_cast<std::uint32_t>(start);
}

AssetWait WaitForAsset(const std::function<bool()>& ready, const std::function<bool()>& wanted) {
    const std::int32_t start = GameTime();
    while (!ready()) {
        if (GameTimeSince(start) >= static_cast<std::uint32_t>(kAssetWaitLimitMs)) {
            return AssetWait::TimedOut;
        }
        StepWait(0);
        if (!wanted()) {
            return AssetWait::NoLongerWanted;
        }
    }
    return AssetWait::Loaded;
}

void MeasureGameWindow() {
    host::WindowHandle window = host::FindWindowA(nullptr, "Red Dead Redemption 2");
    host::Rect rect{};
    if (window != nullptr && host::GetWindowRect(window, &rect) != 0) {
        gameWindowWidth = rect.right - rect.left;
    }
}

// The guard sits around each step and never around scriptWait: the host ends a routine by
// unwinding it out of its wait, and that unwind must reach the host.
void MainRoutine() {
    RunRoutineStep("MenuController", [] { menuController = std::make_unique<MenuController>(); });
    RunRoutineStep("InitializeMenu", [] { InitializeMenu(); });
    RunRoutineStep("GoToRootPage", [] {
        if (menuController) {
            menuController->GoToRootPage();
        }
    });
    RunRoutineStep("MeasureGameWindow", MeasureGameWindow);
    RunRoutineStep("StartAudio", StartAudio);
    for (;;) {
        RunRoutineStep("RemoveLostVehicle", RemoveLostVehicle);
        RunRoutineStep("MenuTick", [] {
            if (menuController) {
                menuController->Tick();
            }
        });
        host::scriptWait(0);
    }
}

namespace {

struct VehicleStep {
    const char* name;
    void (*body)();
};

// The vehicle routine's steps, in the order they run each frame.
constexpr VehicleStep kVehicleSteps[] = {
    {"UpdateWheels", UpdateWheels},
    {"UpdateDriverSeat", UpdateDriverSeat},
    {"UpdateGroundVehicle", UpdateGroundVehicle},
    {"UpdatePlane", UpdatePlane},
    {"UpdateHelicopter", [] { UpdateHelicopter(vehicleManager); }},
    {"UpdateOsprey", [] { UpdateOsprey(vehicleManager); }},
    {"UpdateTankTurret", UpdateTankTurret},
    {"UpdateEngineSwitch", UpdateEngineSwitch},
    {"UpdateSpeedometer", UpdateSpeedometer},
    {"UpdateCameraDistance", UpdateCameraDistance},
    {"UpdateHorseAttach",
     [] {
         if (attachHorse) {
             UpdateHorseAttach();
         }
     }},
    {"UpdateVehicleWeapons", UpdateVehicleWeapons},
    {"UpdateWheelVisibility", UpdateWheelVisibility},
    {"UpdateEngineSound", UpdateEngineSound},
};

}  // namespace

void VehicleRoutine() {
    for (;;) {
        RunRoutineStep("ForgetLostEntities", ForgetLostEntities);
        for (const VehicleStep& step : kVehicleSteps) {
            // A vehicle the game took apart waits for the menu routine's removal at its next
            // frame: no step acts on what is left of it meanwhile, nor after a step whose
            // wait woke to find it so.
            if (ActiveVehicle.lost != LostPart::None) {
                break;
            }
            RunRoutineStep(step.name, step.body);
        }
        host::scriptWait(0);
    }
}
