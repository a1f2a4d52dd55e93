// The tank's turret and cannon. The turret follows the way the player looks, easing toward
// it rather than snapping; the cannon fires along the camera's line of sight, so the shot
// lands where the player aims, whichever way the hull points.
#include <cmath>
#include <string>

#include "behaviour/Steps.h"
#include "config/VehicleConfig.h"
#include "runtime/Wrappers.h"
#include "vehicle/VehicleState.h"

namespace {

constexpr float kTurretSmoothing = 0.088f;  // of the remaining angle, each frame
constexpr float kRadiansPerDegree = 0.017453292f;
// The line starts this far ahead of the camera, clear of the tank itself, so nothing
// closer than that to the camera can be hit.
constexpr float kMuzzleDistance = 20.0f;
constexpr float kRange = 1000.0f;
constexpr int kShellExplosion = 27;

float SmoothTowards(float current, float target) {
    return current + kTurretSmoothing * (target - current);
}

Vector3 CameraRotation() {
    return CallNative<Native::GET_GAMEPLAY_CAM_ROT>(2);
}

// The unit vector the camera looks along: heading about the vertical, tilt up or down.
Vector3 ViewDirection(const Vector3& cameraRotation) {
    const float tilt = cameraRotation.x * kRadiansPerDegree;
    const float heading = cameraRotation.z * kRadiansPerDegree;
    const float level = std::fabs(std::cos(tilt));
    Vector3 d;
    d.x = -std::sin(heading) * level;
    d.y = std::cos(heading) * level;
    d.z = std::sin(tilt);
    return d;
}

void FireCannon() {
    const Vector3 d = ViewDirection(CameraRotation());
    const Vector3 camera = CallNative<Native::GET_GAMEPLAY_CAM_COORD>();
    const Vector3 start = AddVectors(camera, ScaleVector(d, kMuzzleDistance));
    const Vector3 end = AddVectors(start, ScaleVector(d, kRange));
    const LineTestResult result = ReadLineTest(StartLineTest(start, end, 0));
    if (result.hit != 0) {
        AddExplosion(result.position.x, result.position.y, result.position.z, kShellExplosion);
    }
}

}  // namespace

// The turret angle is the camera's heading less the hull's, taken as it comes: across the
// ±180 seam the target jumps by a full turn and the turret swings the long way round.
// turretYaw and cannonLatch outlive the tank, so the next one starts where this one left.
void UpdateTankTurret() {
    const ActiveVehicleRecord& v = ActiveVehicle;
    if (!v.driverSeated) {
        return;
    }
    // Read every frame, as the configuration is the word on what this vehicle is. A missing
    // or mistyped type skips the whole frame before the turret moves or the cannon fires.
    if (!KindRow(KindOfType(ReadString(v.name, "type"))).cannonTurret) {
        return;
    }

    const Vector3 camera = CameraRotation();
    const Vector3 hull = CallNative<Native::GET_ENTITY_ROTATION>(v.vehicle, 2);
    turretYaw = SmoothTowards(turretYaw, camera.z - hull.z);
    AttachEntity(v.tankTop, v.vehicle, v.tankTopOffset.x, v.tankTopOffset.y, v.tankTopOffset.z,
                 0.0f, 0.0f, turretYaw);

    // One shot per press: the latch holds until a frame without a fresh press.
    if (ControlJustPressed("INPUT_JUMP")) {
        if (!cannonLatch) {
            cannonLatch = true;
            FireCannon();
        }
    } else {
        cannonLatch = false;
    }
}
