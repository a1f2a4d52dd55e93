// A per-frame step of the vehicle routine called straight from a test, on a vehicle laid out
// by hand: the active vehicle's record and the configuration start empty and are emptied
// again after, props are made and set out in the world, and the explosions a step placed are
// read back.
#pragma once

#include <vector>

#include "UnitSession.h"
#include "config/VehicleConfig.h"
#include "vehicle/VehicleState.h"

namespace test {

constexpr float kDegrees = 0.017453292519943295f;

class VehicleStepSession : public UnitSession {
protected:
    // UnitSession puts the plug-in's state back as a fresh load leaves it, before and after.

    Entity Make(standin::EntityKind kind, const char* model, standin::Vec3 at = {}) {
        return World().entities.Create(kind, standin::HashOfName(model), at).handle;
    }
    // Something of the world's, not the plug-in's, standing where a shot should land.
    Entity Place(standin::Vec3 at) { return Make(standin::EntityKind::Object, "p_pebble04x", at); }
    const std::vector<standin::Explosion>& Explosions() { return World().entities.explosions; }

    standin::World& World() { return session->world(); }
};

}  // namespace test
