#include "content/MenuTree.h"

#include <iostream>
#include <string>

#include "config/VehicleConfig.h"
#include "content/Settings.h"
#include "menu/MenuController.h"
#include "runtime/Log.h"
#include "runtime/Routines.h"
#include "vehicle/VehicleState.h"

namespace {

struct VehicleTypePage {
    std::int32_t id;
    const char* type;
    const char* title;
    const char* subtitle;
    const char* rowLabel;
    const char* rowDescription;
    // The description every vehicle's row on the page shares; null: "Spawn " and its name.
    const char* vehicleDescription = nullptr;
};

constexpr VehicleTypePage kVehicleTypePages[] = {
    {5, "car", "CAR", "Spawn a car", "Car", "Spawn a car"},
    {6, "bike", "BIKE", "Spawn a bike", "Bike", "Spawn a bike"},
    {7, "plane", "PLANE", "Spawn a plane", "Plane", "Spawn a plane"},
    {8, "jet", "JET", "Spawn a jet", "Jet", "Spawn a jet"},
    {9, "heli", "HELI", "Spawn a helicopter", "Heli", "Spawn a helicopter"},
    {10, "osprey", "OSPREY", "Brambleton Approved", "Osprey", "Spawn an osprey",
     "Tilt-rotor: hovers, then swings into forward flight"},
    {11, "cargobob", "CARGOBOB", "Spawn a cargobob", "Cargobob", "Spawn a cargobob"},
    {12, "boat", "BOAT", "Spawn a boat", "Boat", "Spawn a boat"},
    {13, "tank", "TANK", "Spawn a tank", "Tank", "Spawn a tank"},
};

void SelectVehicle(const std::string& name) {
    LogLine(std::cout, "Vehicle selected: " + name);
    SpawnVehicle(vehicleManager, name);
}

void BuildRootPage(Submenu* page) {
    page->AddSubmenuOption("Spawn Vehicle", "Choose a vehicle to spawn", 1);
    page->AddSubmenuOption("Vehicle Options", "Edit options for vehicles", 2);
    page->AddOption("Delete Vehicle", "Delete ride", [] { RemoveVehicle(vehicleManager); });
}

void BuildOptionsPage(Submenu* page) {
    page->AddBoolOption("Spawn In Vehicle", "Enable or disable auto warp into vehicle",
                        &spawnInVehicle, nullptr);
    page->AddBoolOption("Seatbelt", "Enable or disable seatbelt", &seatbelt, nullptr);
    page->AddBoolOption("Attach Horse", "Attaches LAST mount to vehicle", &attachHorse, nullptr);
    page->AddBoolOption("Play Sounds", "Turn vehicle sounds on or off", &playSounds, nullptr);
    page->AddBoolOption("Display UI", "Turn vehicle UI on or off", &displayUI, nullptr);
    page->AddBoolOption("Hover Car", "Turn vehicle wheels on or off", &hoverCar, nullptr);
}

void BuildSpawnPage(Submenu* page) {
    for (const VehicleTypePage& type : kVehicleTypePages) {
        page->AddSubmenuOption(type.rowLabel, type.rowDescription, type.id);
    }
}

void BuildVehicleTypePage(Submenu* page, const VehicleTypePage& type) {
    // A malformed "Config" or "Vehicles" leaves this page empty; the line is written once
    // however many pages meet it.
    TryConfigRead([&] {
        for (auto& [name, entry] : ConfiguredVehicles().items()) {
            if (!entry.is_object() && !entry.is_null()) {
                ReportConfigError(std::string(kVehicleConfigFile) + ": vehicle \"" + name +
                                  "\": expected an object, found " + entry.type_name() +
                                  "; it is not listed");
                continue;
            }
            if (entry["type"] != type.type) {
                continue;
            }
            const std::string description =
                type.vehicleDescription != nullptr ? type.vehicleDescription : "Spawn " + name;
            page->AddOption(name, description, [name = name] { SelectVehicle(name); });
        }
    });
}

}  // namespace

void InitializeMenu() {
    VehicleConfig = LoadVehicleConfig(kVehicleConfigFile);
    ReportMissingVehicles(VehicleConfig, kVehicleConfigFile);

    MenuController& menu = *menuController;
    menu.AddSubmenu("ADDON VEHICLES", "Quillrun", 0, BuildRootPage);
    menu.AddSubmenu("VEHICLE OPTIONS", "Edit options for vehicles", 2, BuildOptionsPage);
    menu.AddSubmenu("SPAWN VEHICLE", "Choose a vehicle type", 1, BuildSpawnPage);
    for (const VehicleTypePage& type : kVehicleTypePages) {
        menu.AddSubmenu(type.title, type.subtitle, type.id,
                        [&type](Submenu* page) { BuildVehicleTypePage(page, type); });
    }
}
