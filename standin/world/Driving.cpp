/*
 * Turns the vehicle the player drives by rotating its heading and its horizontal velocity through
 * one shared angle per call. Everything is read afresh from the world, and only the two control
 * hashes outlive a call. Any check that fails returns before the first write, leaving the vehicle
 * untouched.
 */
#include "world/Driving.h"

#include <algorithm>
#include <cmath>

#include "world/Transform.h"
#include "world/World.h"

namespace standin {

namespace {

// Resting on the floor, within what one frame of gravity moves a thing.
constexpr double kOnFloor = 0.05;

}  // namespace

void SteerDrivenVehicles(World& world, double seconds) {
    const GameEntity* player = world.entities.Find(world.entities.playerPed);
    // Vehicle handle 0 means on foot, and seat -1 is the driver's.
    if (player == nullptr || player->inVehicle == 0 || player->vehicleSeat != -1) {
        return;
    }
    GameEntity* vehicle = world.entities.Find(player->inVehicle);
    if (vehicle == nullptr || vehicle->kind != EntityKind::Vehicle || vehicle->attachedTo != 0 ||
        vehicle->position.z >
            FloorHeight(world.ground, world.water, vehicle->position.x, vehicle->position.y) +
                kOnFloor) {
        return;
    }
    static const std::uint32_t left = HashOfName("INPUT_MOVE_LEFT_ONLY");
    static const std::uint32_t right = HashOfName("INPUT_MOVE_RIGHT_ONLY");
    const bool steerLeft = world.input.Control(left).held;
    const bool steerRight = world.input.Control(right).held;
    if (!steerLeft && !steerRight) {
        return;
    }
    const glm::dvec3 velocity = ToGlm(vehicle->velocity);
    const double speed = std::hypot(velocity.x, velocity.y);
    if (speed == 0.0) {
        return;
    }
    const glm::dvec3 forward = RotationMatrix(vehicle->rotation) * glm::dvec3(0.0, 1.0, 0.0);
    // A purely sideways slide gives a dot product of 0 and counts as forwards.
    const double rolling = glm::dot(velocity, forward) >= 0.0 ? 1.0 : -1.0;
    const double direction = steerLeft ? 1.0 : -1.0;
    // Left held, rolling forwards at 4 m/s for 0.016 s: 40 * 0.5 * 0.016 = 0.32 degrees.
    const double degrees =
        kSteerRate * std::min(speed / kFullSteerSpeed, 1.0) * seconds * direction * rolling;
    const double radians = glm::radians(degrees);
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // Both lines use the velocity copied earlier, since y needs the old x; the rotation keeps the
    // speed and leaves z alone.
    vehicle->velocity.x = static_cast<float>(velocity.x * c - velocity.y * s);
    vehicle->velocity.y = static_cast<float>(velocity.x * s + velocity.y * c);
    // Kept within [-180, 180], as the game reports rotations.
    vehicle->rotation.z = static_cast<float>(std::remainder(vehicle->rotation.z + degrees, 360.0));
}

}  // namespace standin
