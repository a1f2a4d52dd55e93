/*
 * Turns the loaded vehicle configuration and the known vehicle types into menu pages. The
 * configuration has to be loaded before the pages are registered, because AddSubmenu runs each
 * builder at once and the type pages read their vehicles there. From then on a page keeps the
 * options it was built with, until its id is registered again. SpawnPageRows goes through the same
 * ordering and filtering as the pages, so both follow one set of rules.
 */
#include "content/MenuTree.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "config/VehicleConfig.h"
#include "content/Settings.h"
#include "menu/MenuController.h"
#include "runtime/Log.h"
#include "runtime/Routines.h"
#include "vehicle/VehicleKinds.h"
#include "vehicle/VehicleState.h"

namespace {

// The types' rows in the order of their menu pages.
std::vector<const VehicleKindRow*> MenuOrder() {
    // Holds pointers into the table from KnownKinds(), so that table must outlive the result and
    // the page builders that capture these pointers.
    std::vector<const VehicleKindRow*> rows;
    for (const VehicleKindRow& row : KnownKinds()) {
        rows.push_back(&row);
    }
    // Page numbers must differ between types and stay clear of 0, 1 and 2: pages are stored by id,
    // so a repeated number would replace a page registered earlier.
    std::sort(rows.begin(), rows.end(), [](const VehicleKindRow* a, const VehicleKindRow* b) {
        return a->menu.page < b->menu.page;
    });
    return rows;
}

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
    // Each option gets the address of its setting, which MenuController::Select flips in place;
    // the null action adds nothing to that.
    page->AddBoolOption("Spawn In Vehicle", "Enable or disable auto warp into vehicle",
                        &spawnInVehicle, nullptr);
    page->AddBoolOption("Seatbelt", "Enable or disable seatbelt", &seatbelt, nullptr);
    page->AddBoolOption("Attach Horse", "Attaches LAST mount to vehicle", &attachHorse, nullptr);
    page->AddBoolOption("Play Sounds", "Turn vehicle sounds on or off", &playSounds, nullptr);
    page->AddBoolOption("Display UI", "Turn vehicle UI on or off", &displayUI, nullptr);
    page->AddBoolOption("Hover Car", "Turn vehicle wheels on or off", &hoverCar, nullptr);
}

void BuildSpawnPage(Submenu* page) {
    for (const VehicleKindRow* type : MenuOrder()) {
        page->AddSubmenuOption(type->menu.row, type->menu.rowDescription, type->menu.page);
    }
}

// The vehicles a type's page lists, in its order; an entry that is not an object is named once
// and left out. A malformed "Config" or "Vehicles" lists none; the line is written once
// however many pages meet it.
std::vector<std::string> ListedVehicles(const VehicleKindRow& type) {
    std::vector<std::string> names;
    TryConfigRead([&] {
        for (auto& [name, entry] : ConfiguredVehicles().items()) {
            if (!entry.is_object() && !entry.is_null()) {
                ReportConfigError(std::string(kVehicleConfigFile) + ": vehicle \"" + name +
                                  "\": expected an object, found " + entry.type_name() +
                                  "; it is not listed");
                continue;
            }
            // Indexing anything but an object or null throws a library error that TryConfigRead
            // does not catch, hence the check above. A null entry turns into an object here, with
            // a null "type".
            if (entry["type"] == type.type) {
                names.push_back(name);
            }
        }
    });
    return names;
}

void BuildVehicleTypePage(Submenu* page, const VehicleKindRow& type) {
    for (const std::string& name : ListedVehicles(type)) {
        const std::string description = type.menu.vehicleDescription != nullptr
                                            ? type.menu.vehicleDescription
                                            : "Spawn " + name;
        // The name is captured by value, since the list it comes from is gone by the time the
        // player selects the row.
        page->AddOption(name, description, [name] { SelectVehicle(name); });
    }
}

}  // namespace

void InitializeMenu() {
    VehicleConfig = LoadVehicleConfig(kVehicleConfigFile);
    ReportMissingVehicles(VehicleConfig, kVehicleConfigFile);

    MenuController& menu = *menuController;
    // Ids 1 and 2 are the targets BuildRootPage links to, and 0 is the page that GoToRootPage and
    // Back look up.
    menu.AddSubmenu("ADDON VEHICLES", "Quillrun", 0, BuildRootPage);
    menu.AddSubmenu("VEHICLE OPTIONS", "Edit options for vehicles", 2, BuildOptionsPage);
    menu.AddSubmenu("SPAWN VEHICLE", "Choose a vehicle type", 1, BuildSpawnPage);
    for (const VehicleKindRow* type : MenuOrder()) {
        menu.AddSubmenu(type->menu.title, type->menu.subtitle, type->menu.page,
                        [type](Submenu* page) { BuildVehicleTypePage(page, *type); });
    }
}

std::vector<SpawnPageRow> SpawnPageRows() {
    std::vector<SpawnPageRow> rows;
    for (const VehicleKindRow* type : MenuOrder()) {
        rows.push_back({type, ListedVehicles(*type)});
    }
    return rows;
}
