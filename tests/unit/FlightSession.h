// A flying vehicle laid out by hand for the flight steps: a base vehicle standing free in
// the stand-in world, props to hang on it, and the player's controls set for one call of a
// step. Nothing moves between calls: no frame is run, so speeds and heights stay as set.
#pragma once

#include <string>
#include <vector>

#include "VehicleStepSession.h"
#include "runtime/Wrappers.h"

namespace test {

class FlightSession : public VehicleStepSession {
protected:
    void SetUp() override {
        VehicleStepSession::SetUp();
        ActiveVehicle.vehicle = Make(standin::EntityKind::Vehicle, "boatsteam02x");
        ActiveVehicle.driverSeated = true;
        ActiveVehicle.engineRunning = true;
    }

    Entity MakeProp() { return Make(standin::EntityKind::Object, "handcart"); }

    standin::GameEntity& Find(Entity handle) { return *World().entities.Find(handle); }
    standin::GameEntity& Base() { return Find(ActiveVehicle.vehicle); }

    // Speed in metres a second along the base's heading, and height above the ground.
    void Fly(float speed, float height) {
        Base().velocity = {0.0f, speed, 0.0f};
        Base().position.z = height;
    }

    // Exactly these controls are held this frame; `pressed` ones went down this frame.
    void Controls(const std::vector<const char*>& held,
                  const std::vector<const char*>& pressed = {}) {
        for (auto& [hash, control] : World().input.controls) {
            control.held = false;
            control.previous = false;
        }
        for (const char* name : held) {
            auto& control = World().input.Control(standin::HashOfName(name));
            control.held = true;
            control.previous = true;
        }
        for (const char* name : pressed) {
            World().input.Control(standin::HashOfName(name)).held = true;
        }
    }

    // The forces pushed on the base so far, their z components (the steps push only up).
    std::vector<float> Lifts() {
        std::vector<float> lifts;
        for (const standin::Vec3& force : Base().forces) {
            lifts.push_back(force.z);
        }
        return lifts;
    }
    // The forward speeds set on the base so far.
    std::vector<float> ForwardSpeeds() {
        std::vector<float> speeds;
        for (const auto* call : session->CallsTo(Hash(Native::SET_VEHICLE_FORWARD_SPEED))) {
            speeds.push_back(call->Arguments()[1].get<float>());
        }
        return speeds;
    }
    std::size_t CallCount(Native native) { return session->CallsTo(Hash(native)).size(); }
    static std::uint64_t Hash(Native native) { return static_cast<std::uint64_t>(native); }
};

}  // namespace test
