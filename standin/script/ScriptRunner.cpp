// The verbs of the session language: one table holds, for each verb, its grammar (checked
// when the script is parsed, so a typo names its line before anything runs) and what it
// does. A verb cannot be known to the parser without being played, nor played unchecked.
#include "script/ScriptRunner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#include "world/Events.h"
#include "world/Seats.h"
#include "world/Transform.h"

namespace standin {

namespace {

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

// How far from the player a vehicle can be and still be entered, in metres.
constexpr float kEnterVehicleReach = 10.0f;

bool IsInteger(const std::string& word) {
    if (word.empty()) {
        return false;
    }
    char* end = nullptr;
    const long long value = std::strtoll(word.c_str(), &end, 10);
    return *end == '\0' && value >= 0 && value <= 0x7FFFFFFF;
}

bool IsNumber(const std::string& word) {
    if (word.empty()) {
        return false;
    }
    char* end = nullptr;
    std::strtof(word.c_str(), &end);
    return *end == '\0';
}

std::string NeedIntegers(const ScriptCommand& c) {
    for (const auto& word : c.words) {
        if (!IsInteger(word)) {
            return "\"" + word + "\" is not a whole number of 0 or more";
        }
    }
    return "";
}

std::string NeedNumbers(const ScriptCommand& c) {
    for (const auto& word : c.words) {
        if (!IsNumber(word)) {
            return "\"" + word + "\" is not a number";
        }
    }
    return "";
}

std::string OneOf(const std::string& word, std::initializer_list<const char*> choices,
                  const char* what) {
    std::string list;
    for (const char* choice : choices) {
        if (word == choice) {
            return "";
        }
        list += list.empty() ? "" : ", ";
        list += choice;
    }
    return "unknown " + std::string(what) + " \"" + word + "\" (expected " + list + ")";
}

float Number(const std::string& word) {
    return std::strtof(word.c_str(), nullptr);
}

int Integer(const std::string& word) {
    return static_cast<int>(std::strtol(word.c_str(), nullptr, 10));
}

// "expect WHAT VALUE": the value is everything after WHAT, as written.
std::string ExpectValue(const ScriptCommand& c) {
    std::string value = c.rest.substr(c.rest.find(c.words[0]) + c.words[0].size());
    value.erase(0, value.find_first_not_of(" \t"));
    return value;
}

bool AnySprite(const World& world, const std::string& texture) {
    return std::any_of(world.hud.last.begin(), world.hud.last.end(), [&](const HudItem& item) {
        return item.isSprite && item.sprite.texture == texture;
    });
}

bool AnyText(const World& world, const std::string& text, bool fragment) {
    return std::any_of(world.hud.last.begin(), world.hud.last.end(), [&](const HudItem& item) {
        if (item.isSprite) {
            return false;
        }
        const std::string readable = ReadableText(item.text.markup);
        return fragment ? readable.find(text) != std::string::npos : readable == text;
    });
}

// Sounds played since the previous sound check; the window then moves on.
bool SoundSinceLastCheck(const World& world, ScriptRun& run, const std::string& name) {
    const auto& sounds = world.hud.sounds;
    const std::size_t from = std::min(run.soundsChecked, sounds.size());
    run.soundsChecked = sounds.size();
    return std::any_of(sounds.begin() + static_cast<std::ptrdiff_t>(from), sounds.end(),
                       [&](const SoundEvent& e) { return !e.stop && e.name == name; });
}

// Counted whatever the session keeps of its calls.
bool AnyCall(const Session& session, const std::string& name) {
    return session.CallCount(name) > 0;
}

// Explosions of a kind placed since the previous explosion check; the window then moves on.
bool ExplosionSinceLastCheck(const World& world, ScriptRun& run, int kind) {
    const auto& explosions = world.entities.explosions;
    const std::size_t from = std::min(run.explosionsChecked, explosions.size());
    run.explosionsChecked = explosions.size();
    return std::any_of(explosions.begin() + static_cast<std::ptrdiff_t>(from), explosions.end(),
                       [&](const Explosion& e) { return e.kind == kind; });
}

// The vehicle the player sits in, if any.
const GameEntity* PlayersVehicle(World& world) {
    const GameEntity* player = world.entities.Find(world.entities.playerPed);
    return player != nullptr && player->inVehicle != 0 ? world.entities.Find(player->inVehicle)
                                                       : nullptr;
}

// The session's vehicleconfig.json, or null when it cannot be read: the roles of an add-on
// vehicle's parts come from its entry.
std::optional<nlohmann::json> ReadSessionConfig(const Session& session) {
    std::ifstream file(session.GameFolder() + "/vehicleconfig.json");
    nlohmann::json config = nlohmann::json::parse(file, nullptr, false);
    if (config.is_discarded()) {
        return std::nullopt;
    }
    return config;
}

constexpr std::initializer_list<const char*> kRoles = {
    "base",     "body",   "wheel",  "exhaust", "light",  "propeller", "rotor",  "door",
    "thruster", "turret", "driver", "part",    "barrel", "vehicle",   "object", "ped"};

// "ROLE [N]": a role, and which of the entities with it (1, the first by handle).
std::string CheckRoleWords(const ScriptCommand& c) {
    if (std::string error = OneOf(c.words[0], kRoles, "role"); !error.empty()) {
        return error;
    }
    if (c.words.size() > 1 && (!IsInteger(c.words[1]) || Integer(c.words[1]) < 1)) {
        return "\"" + c.words[1] + "\" is not a whole number of 1 or more";
    }
    return "";
}

// The entity the words name, or 0 (with a line in the log) when none has that role.
std::int32_t FindByRole(const ScriptCommand& c, Context& x) {
    const auto config = ReadSessionConfig(x.session);
    const int wanted = c.words.size() > 1 ? Integer(c.words[1]) : 1;
    int seen = 0;
    for (const auto& [handle, role] : EntityRoles(x.world, config ? &*config : nullptr)) {
        if (role == c.words[0] && ++seen == wanted) {
            return handle;
        }
    }
    x.log << x.where << c.verb << ": no " << c.words[0] << " number " << wanted
          << " in the world; nothing happens\n";
    return 0;
}

// The player out of any vehicle and off any mount, standing at the command's X Y Z.
GameEntity* MovePlayerOnFoot(const ScriptCommand& c, Context& x) {
    GameEntity* player = x.world.entities.Find(x.world.entities.playerPed);
    if (player != nullptr) {
        LeaveVehicle(x.world.entities, *player);
        player->mount = 0;
        player->position = Vec3{Number(c.words[0]), Number(c.words[1]), Number(c.words[2])};
    }
    return player;
}

std::string HandleText(std::int32_t handle) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(handle));
    return text;
}

constexpr std::initializer_list<const char*> kExpectations = {
    "sprite", "text",      "text-fragment", "sound",        "called", "routines",
    "audio",  "explosion", "speed-above",   "height-above", "player", "script-entities"};

std::string CheckExpect(const ScriptCommand& c) {
    const std::string& what = c.words[0];
    const std::string subject = what.rfind("no-", 0) == 0 ? what.substr(3) : what;
    if (std::string error = OneOf(subject, kExpectations, "expectation"); !error.empty()) {
        return error;
    }
    const std::string value = ExpectValue(c);
    if (value.empty()) {
        return "\"expect " + what + "\" needs a value";
    }
    if ((subject == "routines" || subject == "explosion" || subject == "script-entities") &&
        !IsInteger(value)) {
        return "\"" + value + "\" is not a whole number of 0 or more";
    }
    if (subject == "player") {
        return OneOf(value, {"visible", "seated", "alive"}, "player expectation");
    }
    if (subject == "audio") {
        return OneOf(value, {"engine", "mastering-voice", "source-voice", "playing", "looping"},
                     "audio expectation");
    }
    if ((subject == "speed-above" || subject == "height-above") && !IsNumber(value)) {
        return "\"" + value + "\" is not a number";
    }
    return "";
}

bool PlayExpect(const ScriptCommand& c, Context& x) {
    const std::string& what = c.words[0];
    const bool negate = what.rfind("no-", 0) == 0;
    const std::string subject = negate ? what.substr(3) : what;
    const std::string value = ExpectValue(c);
    bool holds = false;
    if (subject == "sprite") {
        holds = AnySprite(x.world, value);
    } else if (subject == "text" || subject == "text-fragment") {
        holds = AnyText(x.world, value, subject == "text-fragment");
    } else if (subject == "sound") {
        holds = SoundSinceLastCheck(x.world, x.run, value);
    } else if (subject == "called") {
        holds = AnyCall(x.session, value);
    } else if (subject == "routines") {
        holds = x.session.RegisteredRoutines().size() == static_cast<std::size_t>(Integer(value));
    } else if (subject == "audio") {
        const AudioRecord& audio = x.world.audio;
        holds = value == "engine"            ? !audio.engines.empty()
                : value == "mastering-voice" ? audio.CountMasteringVoices() > 0
                : value == "source-voice"    ? audio.LiveSourceVoices() > 0
                : value == "playing"         ? audio.PlayingSourceVoices() > 0
                                             : audio.LoopingSourceVoices() > 0;
    } else if (subject == "explosion") {
        holds = ExplosionSinceLastCheck(x.world, x.run, Integer(value));
    } else if (subject == "player") {
        const GameEntity* player = x.world.entities.Find(x.world.entities.playerPed);
        holds = player != nullptr && (value == "visible" ? player->visible
                                      : value == "alive" ? !player->dead
                                                         : PlayersVehicle(x.world) != nullptr);
    } else if (subject == "script-entities") {
        const auto made = std::count_if(
            x.world.entities.all.begin(), x.world.entities.all.end(),
            [](const auto& entry) { return entry.second.exists && entry.second.scriptMade; });
        holds = made == Integer(value);
    } else if (subject == "speed-above" || subject == "height-above") {
        if (const GameEntity* vehicle = PlayersVehicle(x.world)) {
            holds =
                subject == "speed-above"
                    ? glm::length(ToGlm(WorldVelocity(x.world.entities, *vehicle))) > Number(value)
                    : HeightAboveGround(x.world.entities, *vehicle, x.world.ground) > Number(value);
        }
    }
    holds = negate ? !holds : holds;
    (holds ? x.run.checksPassed : x.run.checksFailed) += 1;
    x.log << (holds ? "check ok: " : "CHECK FAILED: ") << x.where << c.rest << "\n";
    return true;
}

const std::vector<Verb>& Verbs() {
    static const std::vector<Verb> verbs = {
        {"frames", 1, 1, NeedIntegers,
         [](const ScriptCommand& c, Context& x) {
             return x.session.RunFrames(Integer(c.words[0]));
         }},
        {"wait", 1, 1, NeedIntegers,
         [](const ScriptCommand& c, Context& x) {
             const std::uint32_t until =
                 x.world.tick + static_cast<std::uint32_t>(Integer(c.words[0]));
             while (x.world.tick < until) {
                 if (!x.session.RunFrames(1)) {
                     return false;
                 }
             }
             return true;
         }},
        {"step", 1, 1,
         [](const ScriptCommand& c) {
             const std::string error = NeedIntegers(c);
             return !error.empty() || Integer(c.words[0]) > 0 ? error
                                                              : "a frame step must be 1 ms or more";
         },
         [](const ScriptCommand& c, Context& x) {
             x.session.SetFrameStep(static_cast<std::uint32_t>(Integer(c.words[0])));
             return true;
         }},
        {"key", 2, 2,
         [](const ScriptCommand& c) {
             if (std::string error = OneOf(c.words[0], {"down", "up", "tap"}, "key action");
                 !error.empty()) {
                 return error;
             }
             return VirtualKeyFromName(c.words[1]) ? std::string()
                                                   : "unknown key \"" + c.words[1] + "\"";
         },
         [](const ScriptCommand& c, Context& x) {
             const std::uint32_t key = *VirtualKeyFromName(c.words[1]);
             if (c.words[0] != "up") {
                 x.session.QueueKey(key, true);
             }
             if (c.words[0] != "down") {
                 x.session.QueueKey(key, false);
             }
             return true;
         }},
        {"control", 2, 2,
         [](const ScriptCommand& c) {
             return OneOf(c.words[0], {"hold", "release", "tap"}, "control action");
         },
         [](const ScriptCommand& c, Context& x) {
             const std::uint32_t control = ControlFromName(c.words[1]);
             x.world.input.names.emplace(control, c.words[1]);
             if (c.words[0] == "tap") {
                 x.session.TapControl(control);
             } else {
                 x.session.SetControl(control, c.words[0] == "hold");
             }
             return true;
         }},
        {"prompt", 2, 2,
         [](const ScriptCommand& c) {
             return OneOf(c.words[0], {"complete", "never", "normal"}, "prompt action");
         },
         [](const ScriptCommand& c, Context& x) {
             const std::uint32_t control = ControlFromName(c.words[1]);
             x.world.hud.promptCompletion[control] =
                 c.words[0] == "complete" ? PromptCompletion::Once
                 : c.words[0] == "never"  ? PromptCompletion::Never
                                          : PromptCompletion::OnRelease;
             return true;
         }},
        {"input", 1, 1,
         [](const ScriptCommand& c) {
             return OneOf(c.words[0], {"keyboard", "pad"}, "input");
         },
         [](const ScriptCommand& c, Context& x) {
             x.world.input.usingKeyboardAndMouse = c.words[0] == "keyboard";
             return true;
         }},
        {"player", 3, 4, NeedNumbers,
         [](const ScriptCommand& c, Context& x) {
             // Moved, the player leaves any vehicle or mount behind, as a teleport does.
             if (GameEntity* player = MovePlayerOnFoot(c, x)) {
                 if (c.words.size() > 3) {
                     player->rotation.z = Number(c.words[3]);
                 }
             }
             return true;
         }},
        {"leave-vehicle", 0, 0, [](const ScriptCommand&) { return std::string(); },
         [](const ScriptCommand&, Context& x) {
             // The player gets out as the game's own exit would, beside the door.
             if (GameEntity* player = x.world.entities.Find(x.world.entities.playerPed)) {
                 LeaveVehicle(x.world.entities, *player);
             }
             return true;
         }},
        {"enter-vehicle", 0, 0, [](const ScriptCommand&) { return std::string(); },
         [](const ScriptCommand&, Context& x) {
             // The player walks up to the nearest vehicle and takes the driver's seat, as the
             // game's own enter would: the way into a vehicle the plug-in never seats anyone
             // in (a cargobob).
             GameEntity* player = x.world.entities.Find(x.world.entities.playerPed);
             if (player == nullptr) {
                 return true;
             }
             const GameEntity* nearest = nullptr;
             double nearestDistance = kEnterVehicleReach;
             for (const auto& [handle, entity] : x.world.entities.all) {
                 if (entity.kind != EntityKind::Vehicle || !entity.exists) {
                     continue;
                 }
                 const double distance = glm::distance(
                     ToGlm(entity.position), ToGlm(x.world.entities.WorldPosition(*player)));
                 if (distance <= nearestDistance) {
                     nearest = &entity;
                     nearestDistance = distance;
                 }
             }
             if (nearest == nullptr) {
                 x.log << x.where << "enter-vehicle: no vehicle within " << kEnterVehicleReach
                       << " m of the player, who stays on foot\n";
                 return true;
             }
             SeatPed(x.world.entities, *player, nearest->handle, -1);
             return true;
         }},
        {"game-deletes", 1, 2, CheckRoleWords,
         [](const ScriptCommand& c, Context& x) {
             if (const std::int32_t handle = FindByRole(c, x)) {
                 RemoveEntity(x.world, handle);
                 x.log << "game: deleted the " << c.words[0] << " " << HandleText(handle) << "\n";
             }
             return true;
         }},
        {"game-reuses", 1, 2, CheckRoleWords,
         [](const ScriptCommand& c, Context& x) {
             if (const std::int32_t handle = FindByRole(c, x)) {
                 ReuseHandle(x.world, handle);
                 x.log << "game: deleted the " << c.words[0] << " " << HandleText(handle)
                       << " and gave its handle to a barrel of its own\n";
             }
             return true;
         }},
        {"wreck", 0, 0, [](const ScriptCommand&) { return std::string(); },
         [](const ScriptCommand& c, Context& x) {
             // The vehicle the player sits in, or else the add-on vehicle's base.
             const GameEntity* seated = PlayersVehicle(x.world);
             std::int32_t handle = seated != nullptr ? seated->handle : 0;
             if (handle == 0) {
                 ScriptCommand base = c;
                 base.words = {"base"};
                 handle = FindByRole(base, x);
             }
             if (GameEntity* vehicle = x.world.entities.Find(handle)) {
                 WreckVehicle(x.world, *vehicle);
                 x.log << "game: an explosion wrecked the vehicle " << HandleText(handle) << "\n";
             }
             return true;
         }},
        {"player-dies", 3, 3, NeedNumbers,
         [](const ScriptCommand& c, Context& x) {
             KillPlayer(x.world, Vec3{Number(c.words[0]), Number(c.words[1]), Number(c.words[2])});
             x.log << "game: the player died; respawn at " << c.rest << " in " << kRespawnDelayMs
                   << " ms\n";
             return true;
         }},
        {"mount-horse", 0, 0, [](const ScriptCommand&) { return std::string(); },
         [](const ScriptCommand&, Context& x) {
             const GameEntity& horse = MountNewHorse(x.world);
             x.log << "game: the player rides a new horse " << HandleText(horse.handle)
                   << ", now their last mount\n";
             return true;
         }},
        {"cutscene", 3, 3, NeedNumbers,
         [](const ScriptCommand& c, Context& x) {
             // The cut-scene ends with the player elsewhere, on foot.
             if (MovePlayerOnFoot(c, x) != nullptr) {
                 x.log << "game: a cut-scene moved the player to " << c.rest << "\n";
             }
             return true;
         }},
        {"refuse-next-warp", 0, 0, [](const ScriptCommand&) { return std::string(); },
         [](const ScriptCommand&, Context& x) {
             x.world.events.refuseNextWarp = true;
             return true;
         }},
        {"warp-late", 1, 1, NeedIntegers,
         [](const ScriptCommand& c, Context& x) {
             x.world.events.nextWarpLateFrames = Integer(c.words[0]);
             return true;
         }},
        {"game-clock", 1, 1,
         [](const ScriptCommand& c) {
             char* end = nullptr;
             const unsigned long long value = std::strtoull(c.words[0].c_str(), &end, 10);
             return *end == '\0' && !c.words[0].empty() && c.words[0][0] != '-' &&
                            value <= 0xFFFFFFFFull
                        ? std::string()
                        : "\"" + c.words[0] + "\" is not a game time (0 to 4294967295 ms)";
         },
         [](const ScriptCommand& c, Context& x) {
             const auto reads =
                 static_cast<std::uint32_t>(std::strtoull(c.words[0].c_str(), nullptr, 10));
             x.world.events.gameClockOffset = reads - x.world.tick;
             return true;
         }},
        {"stream", 3, 3,
         [](const ScriptCommand& c) {
             if (std::string error = OneOf(c.words[0], {"never", "normal"}, "streaming");
                 !error.empty()) {
                 return error;
             }
             return OneOf(c.words[1], {"anim-dict", "ptfx", "model"}, "asset kind");
         },
         [](const ScriptCommand& c, Context& x) {
             Streaming& streaming = x.world.streaming;
             const bool never = c.words[0] == "never";
             const std::string& name = c.words[2];
             if (c.words[1] == "anim-dict") {
                 if (never) {
                     streaming.knownAnimDictionaries.erase(name);
                     streaming.animDictionaries.erase(name);
                 } else {
                     streaming.knownAnimDictionaries.insert(name);
                 }
             } else if (c.words[1] == "ptfx") {
                 if (never) {
                     streaming.knownParticleAssets.erase(HashOfName(name));
                     streaming.particleAssets.erase(HashOfName(name));
                 } else {
                     streaming.knownParticleAssets.insert(HashOfName(name));
                 }
             } else if (never) {
                 ModelState& model = streaming.models[HashOfName(name)];
                 model.name = name;
                 model.neverLoads = true;
             } else if (const auto model = streaming.models.find(HashOfName(name));
                        model != streaming.models.end()) {
                 // A name the game never had stays one that never loads.
                 model->second.neverLoads = false;
             }
             return true;
         }},
        {"create-fails", 1, 1, [](const ScriptCommand&) { return std::string(); },
         [](const ScriptCommand& c, Context& x) {
             x.world.events.failingCreates.insert(HashOfName(c.words[0]));
             return true;
         }},
        {"camera", 3, 3, NeedNumbers,
         [](const ScriptCommand& c, Context& x) {
             x.world.camera.pitch = Number(c.words[0]);
             x.world.camera.roll = Number(c.words[1]);
             x.world.camera.yaw = Number(c.words[2]);
             return true;
         }},
        {"camera-at", 1, 3,
         [](const ScriptCommand& c) {
             if (c.words.size() == 1) {
                 return OneOf(c.words[0], {"player"}, "camera position");
             }
             return c.words.size() == 3 ? NeedNumbers(c)
                                        : std::string("camera-at takes x y z or player");
         },
         [](const ScriptCommand& c, Context& x) {
             x.world.camera.positionSet = c.words.size() == 3;
             if (x.world.camera.positionSet) {
                 x.world.camera.position =
                     Vec3{Number(c.words[0]), Number(c.words[1]), Number(c.words[2])};
             }
             return true;
         }},
        {"picture", 1, 1, [](const ScriptCommand&) { return std::string(); },
         [](const ScriptCommand& c, Context& x) {
             if (x.run.pictureFolder.empty()) {
                 return true;
             }
             const std::string svg = x.run.pictureFolder + "/" + c.words[0] + ".svg";
             std::string png;
             if (SaveHudPicture(x.world, svg, png)) {
                 x.log << "picture: " << svg << (png.empty() ? "" : " and " + png) << "\n";
             } else {
                 x.log << x.where << "cannot write " << svg << "\n";
             }
             return true;
         }},
        {"vehicle-picture", 1, 1, [](const ScriptCommand&) { return std::string(); },
         [](const ScriptCommand& c, Context& x) {
             if (x.run.pictureFolder.empty()) {
                 return true;
             }
             const auto config = ReadSessionConfig(x.session);
             const std::string svg = x.run.pictureFolder + "/" + c.words[0] + ".svg";
             std::string png, error;
             if (SaveVehiclePicture(x.world, config ? &*config : nullptr, svg, png, error)) {
                 x.log << "picture: " << svg << (png.empty() ? "" : " and " + png) << "\n";
             } else {
                 x.log << x.where << "no vehicle picture: " << error << "\n";
             }
             return true;
         }},
        {"object", 3, 3, NeedNumbers,
         [](const ScriptCommand& c, Context& x) {
             // A plain prop, something to aim at: it falls to the floor and rests there.
             x.world.entities.Create(
                 EntityKind::Object, HashOfName(kGameBarrelModel),
                 Vec3{Number(c.words[0]), Number(c.words[1]), Number(c.words[2])});
             return true;
         }},
        {"ground", 1, 1, NeedNumbers,
         [](const ScriptCommand& c, Context& x) {
             x.world.ground.height = Number(c.words[0]);
             return true;
         }},
        {"water", 1, 1,
         [](const ScriptCommand& c) {
             return c.words[0] == "none" || IsNumber(c.words[0])
                        ? std::string()
                        : "\"" + c.words[0] + "\" is neither a height nor none";
         },
         [](const ScriptCommand& c, Context& x) {
             x.world.water.present = c.words[0] != "none";
             x.world.water.height = x.world.water.present ? Number(c.words[0]) : 0.0f;
             return true;
         }},
        {"echo", 0, kFreeText, [](const ScriptCommand&) { return std::string(); },
         [](const ScriptCommand& c, Context& x) {
             x.log << c.rest << "\n";
             return true;
         }},
        {"expect", 1, kFreeText, CheckExpect, PlayExpect},
        {"unload", 0, 0, [](const ScriptCommand&) { return std::string(); },
         [](const ScriptCommand&, Context& x) {
             x.session.Unload();
             x.log << "unloaded the plug-in\n";
             return x.session.Failures().empty();
         }},
        {"load", 0, 0, [](const ScriptCommand&) { return std::string(); },
         [](const ScriptCommand&, Context& x) {
             if (!x.session.Load(x.run.pluginPath)) {
                 return false;
             }
             x.log << "loaded the plug-in\n";
             return true;
         }},
    };
    return verbs;
}

const Verb* FindVerb(const std::string& name) {
    const auto& verbs = Verbs();
    const auto found = std::find_if(verbs.begin(), verbs.end(),
                                    [&](const Verb& verb) { return name == verb.name; });
    return found == verbs.end() ? nullptr : &*found;
}

}  // namespace

std::vector<std::string> ScriptVerbs() {
    std::vector<std::string> names;
    for (const Verb& verb : Verbs()) {
        names.emplace_back(verb.name);
    }
    return names;
}

std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, std::string& error) {
    std::vector<ScriptCommand> commands;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        std::string line = raw.substr(0, raw.find('#'));
        std::istringstream words(line);
        ScriptCommand command;
        command.line = number;
        if (!(words >> command.verb)) {
            continue;
        }
        const std::size_t verbEnd = line.find(command.verb) + command.verb.size();
        command.rest = line.substr(verbEnd);
        command.rest.erase(0, command.rest.find_first_not_of(" \t"));
        command.rest.erase(command.rest.find_last_not_of(" \t\r") + 1);
        for (std::string word; words >> word;) {
            command.words.push_back(word);
        }
        const std::string where = "line " + std::to_string(number) + ": ";
        const Verb* verb = FindVerb(command.verb);
        if (verb == nullptr) {
            error = where + "unknown command \"" + command.verb + "\"";
            return std::nullopt;
        }
        const std::size_t count = command.words.size();
        if (count < verb->minWords || (verb->maxWords != kFreeText && count > verb->maxWords)) {
            const std::size_t most = verb->maxWords == kFreeText ? count : verb->maxWords;
            error = where + "\"" + command.verb + "\" takes " + std::to_string(verb->minWords) +
                    (most == verb->minWords ? "" : " to " + std::to_string(most)) +
                    " word(s), found " + std::to_string(count);
            return std::nullopt;
        }
        if (std::string problem = verb->check(command); !problem.empty()) {
            error = where + problem;
            return std::nullopt;
        }
        commands.push_back(std::move(command));
    }
    return commands;
}

bool RunScript(const std::vector<ScriptCommand>& commands, Session& session, ScriptRun& run) {
    std::ostream& log = run.log != nullptr ? *run.log : std::cout;
    for (const ScriptCommand& command : commands) {
        Context context{session, run, log, session.world(),
                        "line " + std::to_string(command.line) + ": "};
        const Verb* verb = FindVerb(command.verb);
        if (verb == nullptr) {
            log << context.where << "unknown command \"" << command.verb << "\"\n";
            return false;
        }
        if (!verb->play(command, context)) {
            return false;
        }
    }
    return session.Failures().empty();
}

}  // namespace standin
