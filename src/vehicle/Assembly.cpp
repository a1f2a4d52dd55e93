#include "vehicle/Assembly.h"

#include <algorithm>

#include "runtime/Routines.h"
#include "runtime/Wrappers.h"
#include "vehicle/VehicleState.h"

namespace {

std::string ModelLine(const std::string& vehicle, const std::string& key, const std::string& model,
                      const std::string& what) {
    return std::string(kVehicleConfigFile) + ": vehicle \"" + vehicle + "\": key \"" + key +
           "\": " + what + " \"" + model + "\"";
}

// What the game says of a model before it is requested, in one line when it is not what the
// spawn needs. A name the game says it lacks refuses nothing: whether the game lists an
// add-on's streamed props before they load is not known, so the wait still gives it its time.
// A model of the other kind is still handed to the game, which most likely makes nothing of
// it; the line is kept so that the refusal ends the spawn with it rather than with another.
void AskAboutModel(const std::string& vehicle, const ModelUse& use, Hash hash) {
    std::string line;
    if (!CallNative<Native::IS_MODEL_IN_CDIMAGE>(hash)) {
        line = ModelLine(vehicle, use.key, use.name, "the game has no model") +
               ": if it is one of your own, are its files installed?";
        ReportConfigError(line);
        return;
    }
    if (use.role == ModelRole::Base) {
        if (!CallNative<Native::IS_MODEL_A_VEHICLE>(hash)) {
            line = ModelLine(vehicle, use.key, use.name, "model") +
                   " is not one of the game's vehicles: the game most likely makes no vehicle of "
                   "it";
        }
    } else if (!CallNative<Native::IS_MODEL_AN_OBJECT>(hash)) {
        line = ModelLine(vehicle, use.key, use.name, "model") +
               (CallNative<Native::IS_MODEL_A_VEHICLE>(hash) ? " is one of the game's vehicles"
                                                             : " is not one of the game's props") +
               ", not a prop: the game most likely makes nothing of it";
    }
    if (!line.empty()) {
        ReportConfigError(line);
        ActiveVehicle.kindWarnings[hash] = line;
    }
}

}  // namespace

ModelWaitExpired::ModelWaitExpired(const std::string& vehicle, const std::string& key,
                                   const std::string& model)
    : ConfigReadError(ModelLine(vehicle, key, model, "model") + " did not load within " +
                      std::to_string(kModelWaitLimitMs) +
                      " ms of game time; the spawn is abandoned") {}

void WaitForModels(const std::string& vehicle, const std::vector<ModelUse>& models) {
    std::vector<Hash> hashes;
    for (const ModelUse& use : models) {
        hashes.push_back(HashName(use.name.c_str()));
        // A model named twice in one wait (the same prop for both wheels) is asked about once.
        if (std::find(hashes.begin(), hashes.end() - 1, hashes.back()) == hashes.end() - 1) {
            AskAboutModel(vehicle, use, hashes.back());
        }
        CallNative<Native::REQUEST_MODEL>(hashes.back(), 0);
    }
    const std::int32_t start = GameTime();
    for (;;) {
        std::size_t missing = 0;
        while (missing < hashes.size() && CallNative<Native::HAS_MODEL_LOADED>(hashes[missing])) {
            ++missing;
        }
        if (missing == hashes.size()) {
            return;
        }
        if (GameTimeSince(start) >= static_cast<std::uint32_t>(kModelWaitLimitMs)) {
            throw ModelWaitExpired(vehicle, models[missing].key, models[missing].name);
        }
        StepWait(kModelWaitStepMs);
    }
}

void WaitForModel(const std::string& vehicle, const ModelUse& model) {
    WaitForModels(vehicle, {model});
}

CreateRefused::CreateRefused(const std::string& vehicle, const std::string& model)
    : ConfigReadError(std::string(kVehicleConfigFile) + ": vehicle \"" + vehicle +
                      "\": the game made nothing of model \"" + model +
                      "\" though it had loaded; the spawn is abandoned") {}

CreateRefused::CreateRefused(const std::string& line) : ConfigReadError(line) {}

namespace {

// The refusal of a model already named as of the wrong kind repeats that line, which the log
// has already: the player reads one line for the one mistake.
[[noreturn]] void Refused(const std::string& vehicle, const std::string& model, Hash hash) {
    const auto said = ActiveVehicle.kindWarnings.find(hash);
    if (said != ActiveVehicle.kindWarnings.end()) {
        throw CreateRefused(said->second);
    }
    throw CreateRefused(vehicle, model);
}

}  // namespace

Entity CreateProp(const std::string& vehicle, const std::string& model, const Vector3& at) {
    const Hash hash = HashName(model.c_str());
    const Entity prop = CallNative<Native::CREATE_OBJECT>(hash, at.x, at.y, at.z, 1, 1, 1, 0, 0);
    if (prop == 0) {
        Refused(vehicle, model, hash);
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
        Refused(vehicle, model, hash);
    }
    RecordCreated(ActiveVehicle, base, hash);
    return base;
}
