// Building a vehicle: the model waits and creations that spawning and the part builders share,
// and the part builders themselves.
// Every function here may throw ConfigReadError: a mistake in the vehicle's entry, or a
// model that does not load in time, abandons the spawn at that point.
#pragma once

#include <string>
#include <vector>

#include "config/VehicleConfig.h"
#include "platform/Native.h"
#include "vehicle/VehicleKinds.h"

// How many 5-millisecond waits a spawn gives its models. Each wait yields at least one
// frame, so this is about five seconds at 60 frames a second: far longer than any model
// the game has takes, and short enough that a name the game does not know (which never
// loads) gives the menu back while the player is still looking at it.
constexpr int kModelWaitLimit = 300;
constexpr std::uint32_t kModelWaitStepMs = 5;

// A model that did not load within kModelWaitLimit waits; reported like an error of the
// entry, as a wrong model name is one.
class ModelWaitExpired : public ConfigReadError {
public:
    ModelWaitExpired(const std::string& vehicle, const std::string& model);
};

// A creation the game answered with 0 though the model had loaded (its entity pools full,
// say): the spawn is abandoned there, like a model that never loads.
class CreateRefused : public ConfigReadError {
public:
    CreateRefused(const std::string& vehicle, const std::string& model);
};

// Requests every model, then waits until all have loaded.
void WaitForModels(const std::string& vehicle, const std::vector<std::string>& models);
void WaitForModel(const std::string& vehicle, const std::string& model);

// Both throw CreateRefused when the game makes nothing.
Entity CreateProp(const std::string& vehicle, const std::string& model, const Vector3& at);
Entity CreateBaseVehicle(const std::string& vehicle, const std::string& model, const Vector3& at,
                         float heading);

// The type-specific parts, each made once `vehicle` and `bodyObject` are set; BuildParts makes
// the set a kind's row names.
void BuildParts(PartSet parts, const std::string& vehicle);
void BuildGroundParts(const std::string& vehicle);
void BuildPropeller(const std::string& vehicle);
void BuildHelicopterRotors(const std::string& vehicle);
void BuildCargobobParts(const std::string& vehicle);
void BuildOspreyParts(const std::string& vehicle);
void BuildTankTurret(const std::string& vehicle);
