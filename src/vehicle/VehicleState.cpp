#include "vehicle/VehicleState.h"

ActiveVehicleRecord ActiveVehicle;
VehicleManager vehicleManager;
