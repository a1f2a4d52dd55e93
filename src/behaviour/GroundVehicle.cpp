#include "behaviour/Steps.h"

// No vehicle can be driven yet, so there is nothing to do each frame.
void UpdateGroundVehicle() {}
