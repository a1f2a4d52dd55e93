#include "world/Drag.h"

#include <algorithm>
#include <cmath>

#include "world/Transform.h"

namespace standin {

Medium MediumAt(const Vec3& at, const Ground& ground, const Water& water) {
    if (at.z > FloorHeight(ground, water, at.x, at.y)) {
        return Medium::Air;
    }
    return WaterCovers(ground, water, at.x, at.y) ? Medium::Water : Medium::Ground;
}

namespace {

// The floor's part of the deceleration at a horizontal speed of `across` m/s.
double FloorDeceleration(Medium medium, double across) {
    switch (medium) {
        case Medium::Air:
            return 0.0;
        case Medium::Ground:
            return kRollingResistance * kGravity;
        case Medium::Water:
            return kWaterResistance * kGravity + kWaterDrag * across * across;
    }
    return 0.0;
}

}  // namespace

double Deceleration(Medium medium, double speed) {
    return kAirDrag * speed * speed + FloorDeceleration(medium, speed);
}

void SlowVehicle(GameEntity& vehicle, Medium medium, double seconds) {
    glm::dvec3 velocity = ToGlm(vehicle.velocity);
    // Square roots only: the same bits on every platform the stand-in runs on.
    const double speed = std::sqrt(glm::dot(velocity, velocity));
    if (speed == 0.0) {
        return;
    }
    // The part of the velocity each loses this step, the air's along the whole of it.
    const double airLoss = kAirDrag * speed * seconds;
    const double vertical = std::max(0.0, 1.0 - airLoss);
    double horizontal = vertical;
    const double across = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
    if (across > 0.0) {
        const double floorLoss = FloorDeceleration(medium, across) * seconds / across;
        horizontal = std::max(0.0, 1.0 - airLoss - floorLoss);
    }
    velocity.x *= horizontal;
    velocity.y *= horizontal;
    velocity.z *= vertical;
    vehicle.velocity = ToVec3(velocity);
}

}  // namespace standin
