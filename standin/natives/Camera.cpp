// The gameplay camera's view as scripts read and override it (world/World.h, Camera).
#include "host/NativeRegistry.h"
#include "world/World.h"

namespace standin {

void AddCameraNatives(NativeHandlers& handlers) {
    // Every rotation order answers the session's angles: they are kept in order 2, the only
    // one the plug-in asks for.
    handlers[HashOf<Native::GET_GAMEPLAY_CAM_ROT>()] = [](NativeContext& call) {
        const Camera& camera = TheWorld().camera;
        Vector3 rotation;
        rotation.x = camera.pitch;
        rotation.y = camera.roll;
        rotation.z = camera.yaw;
        call.ReturnVector(rotation);
    };
    handlers[HashOf<Native::GET_GAMEPLAY_CAM_COORD>()] = [](NativeContext& call) {
        const Vec3 at = CameraPosition(TheWorld());
        Vector3 position;
        position.x = at.x;
        position.y = at.y;
        position.z = at.z;
        call.ReturnVector(position);
    };
    handlers[HashOf<Native::IS_FIRST_PERSON_CAMERA_ACTIVE>()] = [](NativeContext& call) {
        call.ReturnBool(TheWorld().camera.firstPerson);
    };
    // The database names the values "p0" and "p1"; read as the lower and upper limits, which
    // the next camera update, at the end of the frame, holds its distance within.
    handlers[HashOf<Native::SET_THIRD_PERSON_CAM_ORBIT_DISTANCE_LIMITS_THIS_UPDATE>()] =
        [](NativeContext& call) {
            World& world = TheWorld();
            world.camera.orbitMinimum = call.Float(0);
            world.camera.orbitDistance = call.Float(1);
            world.camera.orbitDistanceFrame = world.frame;
            world.camera.orbitLimitsPending = true;
        };
    handlers[HashOf<Native::SET_GAMEPLAY_CAM_FOLLOW_PED_THIS_UPDATE>()] = [](NativeContext& call) {
        World& world = TheWorld();
        world.camera.followedPed = call.Int(0);
        world.camera.followedPedFrame = world.frame;
    };
}

}  // namespace standin
