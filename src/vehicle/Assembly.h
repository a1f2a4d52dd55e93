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

// How long a spawn waits for its models, in game time: far longer than any model the game has
// takes, and short enough that a name the game does not know (which never loads) gives the
// menu back while the player is still looking at it. By the clock rather than by counting
// waits, as a wait lasts a frame, and frames are shorter the faster the machine.
constexpr std::int32_t kModelWaitLimitMs = 5000;
constexpr std::uint32_t kModelWaitStepMs = 5;

// A model that did not load within kModelWaitLimitMs; reported like an error of the entry, as
// a wrong model name is one.
class ModelWaitExpired : public ConfigReadError {
public:
    ModelWaitExpired(const std::string& vehicle, const std::string& key, const std::string& model);
};

// A creation the game answered with 0 though the model had loaded (its entity pools full,
// say): the spawn is abandoned there, like a model that never loads.
class CreateRefused : public ConfigReadError {
public:
    CreateRefused(const std::string& vehicle, const std::string& model);
    explicit CreateRefused(const std::string& line);
};

// A model a spawn makes something of, and the key of the entry that asked for it: a prop
// (CREATE_OBJECT) or the base vehicle (CREATE_VEHICLE).
enum class ModelRole { Prop, Base };
struct ModelUse {
    const char* key;
    std::string name;
    ModelRole role = ModelRole::Prop;
};

// Asks the game what each model is and says at once what is wrong with it (a name it does not
// have, a model of the other kind), then requests every model and waits until all have loaded.
void WaitForModels(const std::string& vehicle, const std::vector<ModelUse>& models);
void WaitForModel(const std::string& vehicle, const ModelUse& model);

// Both throw CreateRefused when the game makes nothing; for a model already named as of the
// wrong kind, with that line.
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
