// The player's on/off settings. They live in memory only: every load starts from these.
#pragma once

struct Settings {
    bool spawnInVehicle = true;  // put the player in the driver's seat after a spawn
    bool seatbelt = true;        // the player stays on the vehicle
    bool attachHorse = false;    // the last mount rides along
    bool playSounds = true;      // engine sounds
    bool displayUI = true;       // speedometer
    bool hoverCar = false;       // wheel props hidden
};

// Each a member of the plug-in's one record (runtime/PluginState.h); the menu's options flip
// them through these.
extern bool& spawnInVehicle;
extern bool& seatbelt;
extern bool& attachHorse;
extern bool& playSounds;
extern bool& displayUI;
extern bool& hoverCar;
