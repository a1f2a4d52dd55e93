#include "world/Transform.h"

#include <algorithm>
#include <cmath>

namespace standin {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadians = kPi / 180.0;

// The axes turned about, in the order they are applied (first, second, third), for each
// rotation order: 0 XYZ, 1 XZY, 2 YXZ, 3 YZX, 4 ZXY, 5 ZYX.
constexpr int kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

const int* AxesOf(int order) {
    return kOrders[order >= 0 && order < 6 ? order : kRotationOrder];
}

// glm keeps columns: m[column][row]. These read and write by (row, column).
double& At(glm::dmat3& m, int row, int column) {
    return m[column][row];
}
double At(const glm::dmat3& m, int row, int column) {
    return m[column][row];
}

// A right-handed turn about one axis.
glm::dmat3 AxisRotation(int axis, double degrees) {
    const double c = std::cos(degrees * kRadians), s = std::sin(degrees * kRadians);
    const int b = (axis + 1) % 3, d = (axis + 2) % 3;
    glm::dmat3 m(1.0);
    At(m, b, b) = c;
    At(m, b, d) = -s;
    At(m, d, b) = s;
    At(m, d, d) = c;
    return m;
}

double Component(const Vec3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// atan2 in degrees, within (-180, 180].
double Degrees(double y, double x) {
    const double angle = std::atan2(y, x) / kRadians;
    return angle <= -180.0 ? angle + 360.0 : angle;
}

}  // namespace

glm::dvec3 ToGlm(const Vec3& v) {
    return glm::dvec3(v.x, v.y, v.z);
}

Vec3 ToVec3(const glm::dvec3& v) {
    return Vec3{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

glm::dmat3 RotationMatrix(const Vec3& degrees, int order) {
    const int* axes = AxesOf(order);
    glm::dmat3 m(1.0);
    for (int n = 0; n < 3; ++n) {
        // Each later turn is about the fixed world axis, so it multiplies from the left.
        m = AxisRotation(axes[n], Component(degrees, axes[n])) * m;
    }
    return m;
}

Vec3 RotationDegrees(const glm::dmat3& r, int order) {
    // R = Ri(a1) · Rj(a2) · Rk(a3) with k the first turn applied and i the last.
    const int* axes = AxesOf(order);
    const int k = axes[0], j = axes[1], i = axes[2];
    // +1 when (i, j, k) is a cyclic turn of (x, y, z), -1 otherwise.
    const double s = (j - i + 3) % 3 == 1 ? 1.0 : -1.0;
    const double sine = std::clamp(s * At(r, i, k), -1.0, 1.0);
    double a1, a2, a3;
    a2 = std::asin(sine) / kRadians;
    if (std::abs(sine) < 1.0 - 1e-9) {
        a1 = Degrees(-s * At(r, j, k), At(r, k, k));
        a3 = Degrees(-s * At(r, i, j), At(r, i, i));
    } else {
        // Gimbal lock: the first and last turns are about the same line; put it all in the last.
        a3 = 0.0;
        a1 = Degrees(s * At(r, k, j), At(r, j, j));
    }
    double angles[3];
    angles[i] = a1;
    angles[j] = a2;
    angles[k] = a3;
    return Vec3{static_cast<float>(angles[0]), static_cast<float>(angles[1]),
                static_cast<float>(angles[2])};
}

Pose Pose::Compose(const Vec3& offset, const Vec3& degrees) const {
    Pose child;
    child.position = ToWorld(ToGlm(offset));
    child.rotation = rotation * RotationMatrix(degrees);
    return child;
}

float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace standin
