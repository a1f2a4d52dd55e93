// A per-frame step of the vehicle routine called straight from a test, on a vehicle laid out
// by hand: the active vehicle's record and the configuration start empty and are emptied
// again after, props are made and set out in the world, and the explosions a step placed are
// read back.
#pragma once

#include <vector>

#include "UnitSession.h"
#include "config/VehicleConfig.h"
#include "platform/Host.h"
#include "runtime/PluginState.h"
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

    // Removal as the menu routine makes it: on a script routine of its own, which it yields
    // in. True once it has finished within a few frames.
    bool RemoveOnARoutine() {
        static int module;
        static bool done;
        done = false;
        host::scriptRegister(&module, [] {
            RemoveVehicle(vehicleManager);
            done = true;
            for (;;) {
                host::scriptWait(0);
            }
        });
        const bool ran = session->RunFrames(3);
        host::scriptUnregister(&module);
        return ran && done;
    }
};

}  // namespace test
