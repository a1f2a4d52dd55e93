// What each vehicle type means to the steps that spawn, drive, fly, fire and sound it. The
// entry's "type" string becomes a kind once, at spawn (the turret and osprey steps turn the
// entry's string into a kind every frame, as they read it every frame); every step asks the
// kind's row, never the string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class VehicleKind { Unknown, Car, Bike, Plane, Jet, Heli, Cargobob, Osprey, Boat, Tank };

// The hidden game vehicle that carries the body. A land vehicle (the coach, or the buggy with
// the alternative handling) for what drives on the ground; the steam boat, whose handling the
// flight and boat steps replace, for everything else.
enum class BaseVehicle { None, Land, SteamBoat };

// What the ground step does each frame: our acceleration, braking and reversing on a land
// vehicle, or the boat's forward push.
enum class Handling { None, Ground, Boat };

// How close the player must stand for the warp key: a car or bike only from right beside it
// (closer still with the horse along, so the horse stays in reach), anything else from further.
enum class WarpReach { Wheeled, Other };

// How the engine is heard: road vehicles fade over a short distance and rev towards a target of
// their own below their rev limit; boats and tanks (on the surface too) fade as soon but rev
// steadily; aircraft are heard from further away.
enum class SoundClass { Road, Surface, Air };

// Which flight step flies it: the plane step (with or without propellers), the helicopter step
// (one rotor and a tail rotor, or the cargobob's two rotors and door), or the osprey's.
enum class Flight { None, Plane, Jet, Heli, Cargobob, Osprey };

// Which parts a spawn makes on the base (vehicle/Assembly.h builds each set).
enum class PartSet { None, Ground, Propeller, HelicopterRotors, Cargobob, Osprey, TankTurret };

// When a spawn seats the player (if Spawn In Vehicle is on): before the type's parts are
// made, after them, or never, whatever the setting says.
enum class SeatAtSpawn { BeforeParts, AfterParts, Never };

// How the menu offers a type: its page (its number, the page's title and subtitle) and the row
// leading to it on the spawn page. The spawn page lists the types in the order of their pages.
struct MenuLabels {
    std::int32_t page;
    const char* title;
    const char* subtitle;
    const char* row;
    const char* rowDescription;
    // The description every vehicle's row on the page shares; null: "Spawn " and its name.
    const char* vehicleDescription;
};

struct VehicleKindRow {
    VehicleKind kind;
    const char* type;  // the entry's "type", compared exactly; null for Unknown
    BaseVehicle base;
    // With the alternative handling the body rides a little higher on the buggy.
    bool bodyLiftOnAltBase;
    Handling handling;
    WarpReach warpReach;
    bool wheels;          // wheel props turned, steered and sprung every frame
    bool smokeAndLights;  // exhaust smoke and headlights follow the engine switch
    SoundClass sound;
    Flight flight;
    bool cannonTurret;  // the turret follows the camera and its cannon fires
    // The type's parts, made once the base vehicle carries the body.
    PartSet parts;
    SeatAtSpawn seat;
    bool needsWater;  // spawned only with the player in water
    MenuLabels menu;
};

// The rows of the types the entry may name, in the order authors are told them; Unknown has
// none.
struct KnownKindRows {
    const VehicleKindRow* first;
    const VehicleKindRow* last;
    const VehicleKindRow* begin() const { return first; }
    const VehicleKindRow* end() const { return last; }
    std::size_t size() const { return static_cast<std::size_t>(last - first); }
};
KnownKindRows KnownKinds();

// The kind a "type" names: Unknown for anything that is not exactly one of the nine names
// (a wrongly cased one too), which spawns the body alone and has no step of its own.
VehicleKind KindOfType(const std::string& type);
const VehicleKindRow& KindRow(VehicleKind kind);
