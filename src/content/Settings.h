// The player's on/off settings. They live in memory only: every load starts from these.
#pragma once

extern bool spawnInVehicle;  // put the player in the driver's seat after a spawn
extern bool seatbelt;        // the player stays on the vehicle
extern bool attachHorse;     // the last mount rides along
extern bool playSounds;      // engine sounds
extern bool displayUI;       // speedometer
extern bool hoverCar;        // wheel props hidden
