#include "vehicle/Assembly.h"

#include "runtime/Routines.h"
#include "runtime/Wrappers.h"
#include "vehicle/VehicleState.h"

ModelWaitExpired::ModelWaitExpired(const std::string& vehicle, const std::string& model)
    : ConfigReadError(std::string(kVehicleConfigFile) + ": vehicle \"" + vehicle + "\": model \"" +
                      model + "\" did not load within " + std::to_string(kModelWaitLimit) +
                      " waits; the spawn is abandoned") {}

void WaitForModels(const std::string& vehicle, const std::vector<std::string>& models) {
    std::vector<Hash> hashes;
    for (const std::string& model : models) {
        hashes.push_back(HashName(model.c_str()));
        CallNative<Native::REQUEST_MODEL>(hashes.back(), 0);
    }
    for (int waits = 0;; ++waits) {
        std::size_t missing = 0;
        while (missing < hashes.size() && CallNative<Native::HAS_MODEL_LOADED>(hashes[missing])) {
            ++missing;
        }
        if (missing == hashes.size()) {
            return;
        }
        if (waits == kModelWaitLimit) {
            throw ModelWaitExpired(vehicle, models[missing]);
        }
        StepWait(kModelWaitStepMs);
    }
}

void WaitForModel(const std::string& vehicle, const std::string& model) {
    WaitForModels(vehicle, {model});
}

CreateRefused::CreateRefused(const std::string& vehicle, const std::string& model)
    : ConfigReadError(std::string(kVehicleConfigFile) + ": vehicle \"" + vehicle +
                      "\": the game made nothing of model \"" + model +
                      "\" though it had loaded; the spawn is abandoned") {}

Entity CreateProp(const std::string& vehicle, const std::string& model, const Vector3& at) {
    const Hash hash = HashName(model.c_str());
    const Entity prop = CallNative<Native::CREATE_OBJECT>(hash, at.x, at.y, at.z, 1, 1, 1, 0, 0);
    if (prop == 0) {
        throw CreateRefused(vehicle, model);
    }
    RecordCreated(ActiveVehicle, prop, hash);
    return prop;
}

Entity CreateBaseVehicle(const std::string& vehicle, const std::string& model, const Vector3& at,
                         float heading) {
    const Hash hash = HashName(model.c_str());
    const Entity base =
        CallNative<Native::CREATE_VEHICLE>(hash, at.x, at.y, at.z, heading, 1, 1, 0, 0);
    if (base == 0) {
        throw CreateRefused(vehicle, model);
    }
    RecordCreated(ActiveVehicle, base, hash);
    return base;
}
