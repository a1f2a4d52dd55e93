#include "vehicle/VehicleState.h"

VehicleManager vehicleManager;

// Vehicle assembly is not built yet: selecting a vehicle is reported by the menu and
// deleting finds nothing to delete.
void SpawnVehicle(VehicleManager& /*manager*/, const std::string& /*name*/) {}
void RemoveVehicle(VehicleManager& /*manager*/) {}
