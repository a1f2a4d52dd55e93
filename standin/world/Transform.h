// Poses in the stand-in world, with glm: where an entity is and how it is turned.
//
// THE ROTATION CONVENTION (the only one in the stand-in: entity rotations set and read,
// the forward vector, headings and attachments all use it).
//
// Axes: x east (an entity's right), y north (its forward), z up; right-handed, so a positive
// angle turns counter-clockwise looking down its axis towards the origin.
//
// A rotation is three angles in degrees as the natives pass them: x = pitch (about x),
// y = roll (about y), z = yaw (about z). The plug-in passes rotation order 2 to
// SET_ENTITY_ROTATION and GET_ENTITY_ROTATION. The natives database leaves both comments
// empty; its camera natives point at the game's eEulerRotationOrder enum, where order 2 is
// "YXZ". We take the standard reading of that name: the turns are applied about the fixed
// world axes in the order written, roll about y first, then pitch about x, then yaw about z,
// so the matrix that carries an entity's own axes into the world's is
//
//     R = Rz(yaw) · Rx(pitch) · Ry(roll)      (column vectors: v_world = R · v_entity)
//
// (the same as: yaw, then pitch about the turned x, then roll about the turned y). Hence:
// - yaw 90 turns forward (0,1,0) into (-1,0,0): a quarter turn left;
// - pitch 90 turns forward into up (0,0,1): nose up;
// - roll 90 turns right (1,0,0) into down (0,0,-1): banked to the right;
// - the yaw of order 2 is the heading of the forward vector whatever the pitch and roll.
// The other orders (0 XYZ, 1 XZY, 3 YZX, 4 ZXY, 5 ZYX) are read the same way; entities keep
// their angles in order 2.
//
// An attached entity's pose is its parent's pose composed with the attachment:
//     position = parent.position + parent.R · offset,   R = parent.R · R(attachRotation).
#pragma once

#include <glm/glm.hpp>

#include "world/Entities.h"

namespace standin {

// The rotation order the plug-in passes and entities keep their angles in.
constexpr int kRotationOrder = 2;

struct Pose {
    glm::dvec3 position{0.0};
    // The entity's own axes in the world: columns right (x), forward (y), up (z).
    glm::dmat3 rotation{1.0};

    glm::dvec3 Right() const { return rotation[0]; }
    glm::dvec3 Forward() const { return rotation[1]; }
    glm::dvec3 Up() const { return rotation[2]; }
    // A point given in the entity's own frame, in the world.
    glm::dvec3 ToWorld(const glm::dvec3& local) const { return position + rotation * local; }
    // The pose of something riding on this one at `offset` turned by `degrees` (order 2).
    Pose Compose(const Vec3& offset, const Vec3& degrees) const;
};

glm::dvec3 ToGlm(const Vec3& v);
Vec3 ToVec3(const glm::dvec3& v);

// The matrix of rotation angles (degrees: x pitch, y roll, z yaw) in a rotation order (0..5;
// anything else is read as 2).
glm::dmat3 RotationMatrix(const Vec3& degrees, int order = kRotationOrder);
// The angles of a rotation matrix in a rotation order: the middle turn within [-90, 90], the
// others within (-180, 180]. At the middle turn's +-90 (gimbal lock) the first turn is 0.
Vec3 RotationDegrees(const glm::dmat3& rotation, int order = kRotationOrder);

// An angle in degrees brought within [0, 360).
float Wrap360(float degrees);

}  // namespace standin
