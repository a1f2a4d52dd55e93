// The session language's verbs, by family (*Verbs.cpp): each verb's grammar (checked when the
// script is parsed, so a typo names its line before anything runs) beside what it does. A verb
// cannot be known to the parser without being played, nor played unchecked. ScriptRunner.cpp
// puts the families together in the order the README lists the verbs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "script/ScriptRunner.h"

namespace standin::verbs {

struct Context {
    Session& session;
    ScriptRun& run;
    std::ostream& log;
    World& world;
    std::string where;  // "line N: "
};

// Answers an error text, or an empty one when the line is well formed.
using Check = std::function<std::string(const ScriptCommand&)>;
// Answers false when the session must stop (a contract was broken).
using Play = std::function<bool(const ScriptCommand&, Context&)>;

struct Verb {
    const char* name;
    std::size_t minWords;
    std::size_t maxWords;  // kFreeText: the rest of the line is one text
    Check check;
    Play play;
};

constexpr std::size_t kFreeText = static_cast<std::size_t>(-1);

// The families, each in the README's order.
std::vector<Verb> TimeAndInputVerbs();      // frames, wait, step, key, control, prompt, input
std::vector<Verb> PlayerVerbs();            // player, leave-vehicle, enter-vehicle
std::vector<Verb> GameEventVerbs();         // game-deletes ... create-fails
std::vector<Verb> CameraAndPictureVerbs();  // camera, camera-at, picture, vehicle-picture
std::vector<Verb> PlaceVerbs();             // object, ground, water
std::vector<Verb> SessionVerbs();           // echo, expect, unload, load
Verb ExpectVerb();                          // expect, with its table (Expectations.cpp)

// Grammar: each answers an error text, or an empty one.
std::string NoCheck(const ScriptCommand& c);
std::string NeedIntegers(const ScriptCommand& c);  // every word a whole number of 0 or more
std::string NeedNumbers(const ScriptCommand& c);
std::string OneOf(const std::string& word, const std::vector<std::string>& choices,
                  const char* what);
bool IsInteger(const std::string& word);
bool IsNumber(const std::string& word);

// A word the grammar checked, as a number.
float Number(const std::string& word);
int Integer(const std::string& word);
Vec3 Point(const ScriptCommand& c, std::size_t first = 0);  // words first..first+2

// The session's vehicleconfig.json, or null when it cannot be read: the roles of an add-on
// vehicle's parts come from its entry.
std::optional<nlohmann::json> ReadSessionConfig(const Session& session);
// The player's ped, or null.
GameEntity* Player(World& world);
// The vehicle the player sits in, if any.
const GameEntity* PlayersVehicle(World& world);
std::string HandleText(std::int32_t handle);

}  // namespace standin::verbs
