// Guns fixed along a vehicle's nose, chosen by its "weaponType". Each shot is a line from
// just ahead of the vehicle along its heading, with explosions where the line first meets
// something; the vehicle itself is left out of the line so it never shoots itself.
#include <string>

#include "behaviour/Steps.h"
#include "runtime/Wrappers.h"
#include "vehicle/VehicleState.h"

namespace {

struct Weapon {
    const char* type;   // the "weaponType" that fits it
    bool oncePerPress;  // else it fires every frame the control is held
    bool pair;          // two explosions either side of the hit, else one at it
    int explosion;      // the game's kind of explosion
};

constexpr Weapon kWeapons[] = {
    {"a10", false, false, 27},
    {"xwing", true, true, 26},
    {"heli", false, true, 12},
};

// Ahead of the nose, so the line starts clear of the vehicle's own props.
constexpr float kMuzzleFactor = 10.0f;
constexpr float kRangeFactor = 1000.0f;
// The pair lies along the world's x axis, whichever way the vehicle points.
constexpr float kPairOffset = 4.0f;

const Weapon* FindWeapon(const std::string& type) {
    for (const Weapon& weapon : kWeapons) {
        if (EqualsCString(type, weapon.type)) {
            return &weapon;
        }
    }
    return nullptr;
}

}  // namespace

// Any vehicle with one of the weapon types fires, whatever its own type. A shot that meets
// nothing is still spent: the latch is set before the line is traced.
void UpdateVehicleWeapons() {
    const ActiveVehicleRecord& v = ActiveVehicle;
    if (!v.driverSeated) {
        return;
    }
    const Weapon* weapon = FindWeapon(v.weaponType);
    if (weapon == nullptr) {
        return;
    }
    if (!ControlPressed("INPUT_ATTACK")) {
        weaponLatch = false;
        return;
    }
    if (weapon->oncePerPress && weaponLatch) {
        return;
    }
    weaponLatch = true;

    const Vector3 position = GetEntityPosition(v.vehicle, 1);
    const Vector3 forward = CallNative<Native::GET_ENTITY_FORWARD_VECTOR>(v.vehicle);
    const Vector3 start = AddVectors(position, ScaleVector(forward, kMuzzleFactor));
    const Vector3 end = AddVectors(start, ScaleVector(forward, kRangeFactor));
    const LineTestResult result = ReadLineTest(StartLineTest(start, end, v.vehicle));
    if (result.hit == 0) {
        return;
    }
    const Vector3& at = result.position;
    if (weapon->pair) {
        AddExplosion(at.x + kPairOffset, at.y, at.z, weapon->explosion);
        AddExplosion(at.x - kPairOffset, at.y, at.z, weapon->explosion);
    } else {
        AddExplosion(at.x, at.y, at.z, weapon->explosion);
    }
}
