#pragma once

#include <string>
#include <vector>

struct VehicleKindRow;

// Loads the vehicle configuration and registers every page of the menu.
void InitializeMenu();

// One row of the spawn page: its type, and the vehicles the type's page lists for the
// configuration loaded, in the page's order.
struct SpawnPageRow {
    const VehicleKindRow* type;
    std::vector<std::string> vehicles;
};

// The spawn page's rows in the menu's order, as the pages would list them now: what a tool
// that drives the menu needs to find a vehicle's row without a copy of the menu's rules.
std::vector<SpawnPageRow> SpawnPageRows();
