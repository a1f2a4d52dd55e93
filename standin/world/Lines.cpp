#include "world/Lines.h"

#include <cmath>
#include <optional>

#include "world/Transform.h"

namespace standin {

float BoundRadius(EntityKind kind) {
    switch (kind) {
        case EntityKind::Vehicle:
            return 2.5f;
        case EntityKind::Ped:
        case EntityKind::Object:
            break;
    }
    return 0.5f;
}

namespace {

// The share of the line (0..1) where it crosses the level plane at `height` going from
// either side, or nothing when it does not reach it.
std::optional<double> CrossPlane(const glm::dvec3& a, const glm::dvec3& b, double height) {
    const double da = a.z - height;
    const double db = b.z - height;
    if (da == 0.0) {
        // Starting on the plane: a hit only when heading into it, so a gun level with the
        // ground it stands on shoots along it rather than into its own feet.
        return db < 0.0 ? std::optional<double>(0.0) : std::nullopt;
    }
    if ((da > 0.0) == (db > 0.0) && db != 0.0) {
        return std::nullopt;
    }
    return da / (da - db);
}

// The share of the line where it enters the sphere, or nothing when it misses it or starts
// inside it.
std::optional<double> EnterSphere(const glm::dvec3& a, const glm::dvec3& b,
                                  const glm::dvec3& centre, double radius) {
    const glm::dvec3 d = b - a;
    const glm::dvec3 m = a - centre;
    const double dd = glm::dot(d, d);
    const double c = glm::dot(m, m) - radius * radius;
    if (dd == 0.0 || c <= 0.0) {
        return std::nullopt;
    }
    const double half = glm::dot(m, d);
    const double discriminant = half * half - dd * c;
    if (half >= 0.0 || discriminant < 0.0) {
        return std::nullopt;
    }
    const double t = (-half - std::sqrt(discriminant)) / dd;
    if (t < 0.0 || t > 1.0) {
        return std::nullopt;
    }
    return t;
}

bool RidesOn(const Entities& entities, const GameEntity& entity, std::int32_t ignored) {
    const GameEntity* e = &entity;
    for (int depth = 0; e != nullptr && depth <= kMaxAttachmentDepth; ++depth) {
        if (e->handle == ignored) {
            return true;
        }
        e = entities.Parent(*e);
    }
    return false;
}

}  // namespace

LineHit TraceLine(const Entities& entities, const Ground& ground, const Water& water,
                  const Vec3& from, const Vec3& to, std::int32_t ignored) {
    const glm::dvec3 a = ToGlm(from);
    const glm::dvec3 b = ToGlm(to);
    std::optional<double> best;
    std::int32_t bestEntity = 0;
    auto consider = [&](std::optional<double> t, std::int32_t entity) {
        if (t && (!best || *t < *best)) {
            best = t;
            bestEntity = entity;
        }
    };
    consider(CrossPlane(a, b, ground.height), 0);
    // The surface only where it lies, beyond the shore of a bounded water.
    if (const auto t = CrossPlane(a, b, water.height)) {
        const glm::dvec3 at = a + (b - a) * *t;
        if (WaterCovers(ground, water, at.x, at.y)) {
            consider(t, 0);
        }
    }
    for (const auto& [handle, entity] : entities.all) {
        if (!entity.exists || (ignored != 0 && RidesOn(entities, entity, ignored))) {
            continue;
        }
        consider(EnterSphere(a, b, entities.WorldPose(entity).position, BoundRadius(entity.kind)),
                 handle);
    }
    LineHit hit;
    if (best) {
        hit.hit = true;
        hit.at = ToVec3(a + (b - a) * *best);
        hit.entity = bestEntity;
    }
    return hit;
}

}  // namespace standin
