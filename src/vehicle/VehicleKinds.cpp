#include "vehicle/VehicleKinds.h"

#include <iterator>

namespace {
// The short names are the table's own: a unity build merges this file with others.
namespace kind_table {

using B = BaseVehicle;
using H = Handling;
using W = WarpReach;
using S = SoundClass;
using F = Flight;
using P = PartSet;
using Seat = SeatAtSpawn;

// clang-format off
constexpr VehicleKindRow kKinds[] = {
    // Each row's second line: the menu's labels (page, title, subtitle, row on the spawn page,
    // its description, the description every vehicle of the type shares).
    // kind                 type        base          lift   handling   warp        wheels smoke  sound       flight       turret parts               seat               water
    {VehicleKind::Car,      "car",      B::Land,      true,  H::Ground, W::Wheeled, true,  true,  S::Road,    F::None,     false, P::Ground,            Seat::AfterParts,  false,
        {5, "CAR", "Spawn a car", "Car", "Spawn a car", nullptr}},
    {VehicleKind::Bike,     "bike",     B::Land,      true,  H::Ground, W::Wheeled, true,  true,  S::Road,    F::None,     false, P::Ground,            Seat::AfterParts,  false,
        {6, "BIKE", "Spawn a bike", "Bike", "Spawn a bike", nullptr}},
    {VehicleKind::Plane,    "plane",    B::SteamBoat, false, H::None,   W::Other,   false, false, S::Air,     F::Plane,    false, P::Propeller,         Seat::BeforeParts, false,
        {7, "PLANE", "Spawn a plane", "Plane", "Spawn a plane", nullptr}},
    {VehicleKind::Jet,      "jet",      B::SteamBoat, false, H::None,   W::Other,   false, false, S::Air,     F::Jet,      false, P::None,             Seat::BeforeParts, false,
        {8, "JET", "Spawn a jet", "Jet", "Spawn a jet", nullptr}},
    {VehicleKind::Heli,     "heli",     B::SteamBoat, false, H::None,   W::Other,   false, false, S::Air,     F::Heli,     false, P::HelicopterRotors, Seat::BeforeParts, false,
        {9, "HELI", "Spawn a helicopter", "Heli", "Spawn a helicopter", nullptr}},
    {VehicleKind::Cargobob, "cargobob", B::SteamBoat, false, H::None,   W::Other,   false, false, S::Air,     F::Cargobob, false, P::Cargobob,          Seat::Never,       false,
        {11, "CARGOBOB", "Spawn a cargobob", "Cargobob", "Spawn a cargobob", nullptr}},
    {VehicleKind::Osprey,   "osprey",   B::SteamBoat, false, H::None,   W::Other,   false, false, S::Air,     F::Osprey,   false, P::Osprey,            Seat::BeforeParts, false,
        {10, "OSPREY", "Brambleton Approved", "Osprey", "Spawn an osprey",
         "Tilt-rotor: hovers, then swings into forward flight"}},
    {VehicleKind::Boat,     "boat",     B::SteamBoat, false, H::Boat,   W::Other,   false, false, S::Surface, F::None,     false, P::None,             Seat::BeforeParts, true,
        {12, "BOAT", "Spawn a boat", "Boat", "Spawn a boat", nullptr}},
    {VehicleKind::Tank,     "tank",     B::Land,      false, H::Ground, W::Other,   false, false, S::Surface, F::None,     true,  P::TankTurret,        Seat::AfterParts,  false,
        {13, "TANK", "Spawn a tank", "Tank", "Spawn a tank", nullptr}},
};
// Any other type: the body stands alone, and no step has anything to do for it.
constexpr VehicleKindRow kUnknown =
    {VehicleKind::Unknown,  nullptr,    B::None,      false, H::None,   W::Other,   false, false, S::Air,     F::None,     false, P::None,             Seat::Never,       false, {}};
// clang-format on

}  // namespace kind_table
}  // namespace

VehicleKind KindOfType(const std::string& type) {
    for (const VehicleKindRow& row : kind_table::kKinds) {
        if (type == row.type) {
            return row.kind;
        }
    }
    return VehicleKind::Unknown;
}

KnownKindRows KnownKinds() {
    return {std::begin(kind_table::kKinds), std::end(kind_table::kKinds)};
}

const VehicleKindRow& KindRow(VehicleKind kind) {
    for (const VehicleKindRow& row : kind_table::kKinds) {
        if (row.kind == kind) {
            return row;
        }
    }
    return kind_table::kUnknown;
}
