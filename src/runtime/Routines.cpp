#include "runtime/Routines.h"

#include "audio/EngineSound.h"
#include "behaviour/Steps.h"
#include "content/MenuTree.h"
#include "content/Settings.h"
#include "menu/MenuController.h"
#include "platform/Host.h"
#include "vehicle/VehicleState.h"

std::int32_t gameWindowWidth = host::GetSystemMetrics(host::kMetricScreenWidth);
std::unique_ptr<MenuController> menuController;

void MeasureGameWindow() {
    host::WindowHandle window = host::FindWindowA(nullptr, "Red Dead Redemption 2");
    host::Rect rect{};
    if (window != nullptr && host::GetWindowRect(window, &rect) != 0) {
        gameWindowWidth = rect.right - rect.left;
    }
}

void MainRoutine() {
    menuController = std::make_unique<MenuController>();
    InitializeMenu();
    menuController->GoToRootPage();
    MeasureGameWindow();
    StartAudio();
    for (;;) {
        menuController->Tick();
        host::scriptWait(0);
    }
}

void VehicleRoutine() {
    for (;;) {
        UpdateWheels();
        UpdateDriverSeat();
        UpdateGroundVehicle();
        UpdatePlane();
        UpdateHelicopter(vehicleManager);
        UpdateOsprey(vehicleManager);
        UpdateTankTurret();
        UpdateEngineSwitch();
        UpdateSpeedometer();
        UpdateCameraDistance();
        if (attachHorse) {
            UpdateHorseAttach();
        }
        UpdateVehicleWeapons();
        UpdateWheelVisibility();
        UpdateEngineSound();
        host::scriptWait(0);
    }
}
