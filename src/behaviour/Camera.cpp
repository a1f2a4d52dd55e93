// The camera distance while driving: each vehicle lists the third-person distances that
// suit its size, and the camera-change control steps through them. The driver figure is
// kept out of the first-person view, where it would fill the screen.
#include <cstddef>
#include <cstdint>

#include "behaviour/Steps.h"
#include "config/VehicleConfig.h"
#include "runtime/Wrappers.h"
#include "vehicle/VehicleState.h"

namespace {

constexpr const char kDistancesKey[] = "ThirdPersonCamDistances";
constexpr std::int32_t kHeadBone = 31086;

bool FirstPerson() {
    return CallNative<Native::IS_FIRST_PERSON_CAMERA_ACTIVE>(0, 0, 0);
}

void HideCloneFromFirstPerson(Entity clone) {
    const std::int32_t bone = CallNative<Native::GET_PED_BONE_INDEX>(clone, kHeadBone);
    CallNative<Native::GET_PED_BONE_COORDS>(clone, bone, 0.0f, 0.0f, 0.0f);
    CallNative<Native::SET_GAMEPLAY_CAM_FOLLOW_PED_THIS_UPDATE>(clone);
    CallNative<Native::SET_ENTITY_VISIBLE>(clone, 0);
    CallNative<Native::CLEAR_PED_TASKS>(clone, 1, 1);
}

// The index and the distance are the manager's and outlive the vehicle: a new vehicle goes
// on from where the last one left them, and a press past the end of a shorter list wraps.
// The list is read afresh every frame, so an edit of the file shows at the next press.
void StepCameraDistance(const ActiveVehicleRecord& v, VehicleManager& m) {
    const std::size_t count = ReadArrayLength(v.name, kDistancesKey);
    if (m.cameraDistanceIndex == 1 && count > 0) {
        m.cameraDistance = ReadFloatAt(v.name, kDistancesKey, 0);
    }
    if (ControlJustPressed("INPUT_NEXT_CAMERA") && !FirstPerson()) {
        // With no distances listed a press has nothing to step to: the distance in use stays.
        if (count > 0) {
            std::int32_t next = m.cameraDistanceIndex + 1;
            if (next < 1 || static_cast<std::size_t>(next) > count) {
                next = 1;
            }
            // Read before the index moves, so a bad element leaves both as they were.
            m.cameraDistance =
                ReadFloatAt(v.name, kDistancesKey, static_cast<std::size_t>(next) - 1);
            m.cameraDistanceIndex = next;
        }
    }
    // Every frame: the game's own distance handling would take over the frame after.
    CallNative<Native::SET_THIRD_PERSON_CAM_ORBIT_DISTANCE_LIMITS_THIS_UPDATE>(1.0f,
                                                                               m.cameraDistance);
}

}  // namespace

void UpdateCameraDistance() {
    const ActiveVehicleRecord& v = ActiveVehicle;
    VehicleManager& m = vehicleManager;
    if (v.vehicle == 0 || !v.driverSeated) {
        return;
    }
    // A list that is not an array, or a distance that is not a number, is a mistake of the
    // file: reported once, and only the distance skips its frames until it is mended. The
    // figure is still kept out of the first-person view.
    TryConfigRead([&] { StepCameraDistance(v, m); });
    if (v.driverClone == 0) {
        return;  // a vehicle driven without its figure
    }
    if (FirstPerson()) {
        // Renewed every first-person frame, as the game shows the figure again by itself.
        HideCloneFromFirstPerson(v.driverClone);
        m.cloneVisible = false;
    } else if (!m.cloneVisible) {
        CallNative<Native::SET_ENTITY_VISIBLE>(v.driverClone, 1);
        PlayDriverAnimation(v.driverClone);
        m.cloneVisible = true;
    }
}
