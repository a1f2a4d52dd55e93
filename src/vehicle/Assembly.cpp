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

void Attach(Entity child, Entity parent, const Vector3& offset, const Vector3& rotation) {
    AttachEntity(child, parent, offset.x, offset.y, offset.z, rotation.x, rotation.y, rotation.z);
}

void Hide(Entity entity) {
    CallNative<Native::SET_ENTITY_VISIBLE>(entity, 0);
}

Entity PlayerPed() {
    return CallNative<Native::PLAYER_PED_ID>();
}

Vector3 PlayerPosition() {
    return GetEntityPosition(PlayerPed(), 0);
}

Vector3 BodyPosition() {
    return GetEntityPosition(ActiveVehicle.bodyObject, 0);
}

Vector3 MakeVector(float x, float y, float z) {
    Vector3 v;
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}

Vector3 ReadPoint(const std::string& vehicle, const std::string& key) {
    const float x = ReadOffset(vehicle, key, "x");
    const float y = ReadOffset(vehicle, key, "y");
    const float z = ReadOffset(vehicle, key, "z");
    return MakeVector(x, y, z);
}

Vector3 ReadRotation(const std::string& vehicle, const std::string& key) {
    const float x = ReadOffset(vehicle, key, "rx");
    const float y = ReadOffset(vehicle, key, "ry");
    const float z = ReadOffset(vehicle, key, "rz");
    return MakeVector(x, y, z);
}

Vector3 ReadPointAt(const std::string& vehicle, const std::string& key, std::size_t index) {
    const float x = ReadOffsetAt(vehicle, key, index, "x");
    const float y = ReadOffsetAt(vehicle, key, index, "y");
    const float z = ReadOffsetAt(vehicle, key, index, "z");
    return MakeVector(x, y, z);
}

Vector3 ReadRotationAt(const std::string& vehicle, const std::string& key, std::size_t index) {
    const float x = ReadOffsetAt(vehicle, key, index, "rx");
    const float y = ReadOffsetAt(vehicle, key, index, "ry");
    const float z = ReadOffsetAt(vehicle, key, index, "rz");
    return MakeVector(x, y, z);
}
