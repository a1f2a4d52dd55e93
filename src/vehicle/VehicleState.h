#pragma once

#include <string>

// State that outlives any one vehicle; created at load and never replaced. Its fields
// arrive with vehicle assembly.
struct VehicleManager {};

extern VehicleManager vehicleManager;

// Builds the named vehicle from the configuration beside the player.
void SpawnVehicle(VehicleManager& manager, const std::string& name);
// Deletes the add-on vehicle and everything recorded for it.
void RemoveVehicle(VehicleManager& manager);
