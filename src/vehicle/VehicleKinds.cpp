#include "vehicle/VehicleKinds.h"

#include "vehicle/Assembly.h"

namespace {
// The short names are the table's own: a unity build merges this file with others.
namespace kind_table {

using B = BaseVehicle;
using H = Handling;
using W = WarpReach;
using S = SoundClass;
using F = Flight;
using Seat = SeatAtSpawn;

// clang-format off
constexpr VehicleKindRow kKinds[] = {
    // kind                 type        base          lift   handling   warp        wheels smoke  sound       flight       turret parts                  seat               water
    {VehicleKind::Car,      "car",      B::Land,      true,  H::Ground, W::Wheeled, true,  true,  S::Road,    F::None,     false, BuildGroundParts,      Seat::AfterParts,  false},
    {VehicleKind::Bike,     "bike",     B::Land,      true,  H::Ground, W::Wheeled, true,  true,  S::Road,    F::None,     false, BuildGroundParts,      Seat::AfterParts,  false},
    {VehicleKind::Plane,    "plane",    B::SteamBoat, false, H::None,   W::Other,   false, false, S::Air,     F::Plane,    false, BuildPropeller,        Seat::BeforeParts, false},
    {VehicleKind::Jet,      "jet",      B::SteamBoat, false, H::None,   W::Other,   false, false, S::Air,     F::Jet,      false, nullptr,               Seat::BeforeParts, false},
    {VehicleKind::Heli,     "heli",     B::SteamBoat, false, H::None,   W::Other,   false, false, S::Air,     F::Heli,     false, BuildHelicopterRotors, Seat::BeforeParts, false},
    {VehicleKind::Cargobob, "cargobob", B::SteamBoat, false, H::None,   W::Other,   false, false, S::Air,     F::Cargobob, false, BuildCargobobParts,    Seat::Never,       false},
    {VehicleKind::Osprey,   "osprey",   B::SteamBoat, false, H::None,   W::Other,   false, false, S::Air,     F::Osprey,   false, BuildOspreyParts,      Seat::BeforeParts, false},
    {VehicleKind::Boat,     "boat",     B::SteamBoat, false, H::Boat,   W::Other,   false, false, S::Surface, F::None,     false, nullptr,               Seat::BeforeParts, true},
    {VehicleKind::Tank,     "tank",     B::Land,      false, H::Ground, W::Other,   false, false, S::Surface, F::None,     true,  BuildTankTurret,       Seat::AfterParts,  false},
};
// Any other type: the body stands alone, and no step has anything to do for it.
constexpr VehicleKindRow kUnknown =
    {VehicleKind::Unknown,  nullptr,    B::None,      false, H::None,   W::Other,   false, false, S::Air,     F::None,     false, nullptr,               Seat::Never,       false};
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

const VehicleKindRow& KindRow(VehicleKind kind) {
    for (const VehicleKindRow& row : kind_table::kKinds) {
        if (row.kind == kind) {
            return row;
        }
    }
    return kind_table::kUnknown;
}
