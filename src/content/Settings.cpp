/*
 * Gives the on/off settings their starting values at load.
 */
#include "content/Settings.h"

bool spawnInVehicle = true;
bool seatbelt = true;
bool attachHorse = false;
bool playSounds = true;
bool displayUI = true;
bool hoverCar = false;
