// The playground module's face to its page: the plug-in and the stand-in, linked into one
// WebAssembly module, driven a frame at a time by the page's keys, or through a whole session
// script as addon-sim plays it.
//
// The routines run as fibers (web/SchedulerFibers.cpp), and a fiber switch unwinds the wasm
// stack back to the page: whatever an entry point returns after a switch is lost. So entry
// points that run frames answer nothing; the page reads the answer with playground_result.
// Files come through the module's in-memory file system: the page writes them, then names
// them here.
#include <emscripten/emscripten.h>
#include <emscripten/stack.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Checker.h"
#include "content/MenuTree.h"
#include "host/Fibers.h"
#include "host/Session.h"
#include "pictures/HudLayout.h"
#include "script/Script.h"
#include "script/ScriptRunner.h"
#include "script/WorldLog.h"
#include "vehicle/VehicleKinds.h"
#include "world/World.h"

namespace {

using nlohmann::json;

constexpr int kMixRate = 44100;
// The page's sea: its surface's height and where its shore crosses the y axis, metres.
constexpr float kSeaLevel = 0.5f;
constexpr float kShoreY = -12.0f;

struct Playground {
    std::unique_ptr<standin::Session> session;
    json config;  // the configuration as loaded, for the world log's roles; null if unreadable
    std::unique_ptr<standin::VoiceMixer> mixer;  // what the voices played, frame by frame
    // The names of the meshes the author picked: their own props, which their own files
    // stream into the game.
    std::vector<std::string> ownModels;
};

Playground playground;
std::string answer;        // the last answer, until the next call that makes one
std::vector<float> mixed;  // what the voices played during the last frame

json ReadJsonFile(const std::string& path) {
    std::ifstream file(path);
    return file ? json::parse(file, nullptr, false) : json();
}

std::string ReadTextFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The frame's HUD laid out as the pictures lay it out: the page paints it as it is. A texture
// without a look is named once in the page's log.
json HudAnswer(const standin::World& world) {
    static std::set<std::string> named;
    const standin::HudLayout layout = standin::LayOutHud(world);
    for (const std::string& texture : layout.unknownTextures) {
        if (named.insert(texture).second) {
            std::printf("playground: no look for the texture %s: painted as its tint\n",
                        texture.c_str());
        }
    }
    return standin::HudLayoutJson(layout);
}

// The frame just run, as the page draws it: the world log's line (the 3D view's input), the
// HUD, and any contract violation the stand-in recorded.
std::string FrameAnswer() {
    standin::World& world = playground.session->world();
    json rest;
    rest["hud"] = HudAnswer(world);
    rest["screen"] = {world.screen.width, world.screen.height};
    rest["failures"] = playground.session->Failures();
    rest["loaded"] = playground.session->Loaded();
    // The vehicle the player sits in (0: on foot or on a mount), for the page's table of
    // what the keys do: the world's word, not the menu's last choice, which a refused spawn
    // leaves behind.
    const standin::GameEntity* player = world.entities.Find(world.entities.playerPed);
    rest["seat"] = player != nullptr && player->exists ? player->inVehicle : 0;
    // The world line is JSON already: spliced in, not parsed again, as it is most of a frame's
    // answer.
    std::string out = rest.dump();
    out.pop_back();
    return out + ",\"world\":" +
           standin::WorldLogLine(world,
                                 playground.config.is_object() ? &playground.config : nullptr) +
           "}";
}

void MixLastFrame() {
    standin::World& world = playground.session->world();
    const auto samples = playground.mixer->MixTo(world.audio, world.tick);
    mixed.resize(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        mixed[i] = static_cast<float>(samples[i]) / 32768.0f;
    }
}

standin::Options SessionOptions(int width, int height, const char* configPath,
                                const char* soundFolder) {
    standin::Options options;
    options.screenWidth = width;
    options.screenHeight = height;
    options.configFile = configPath;
    options.soundFolder = soundFolder;
    options.ownModels = playground.ownModels;
    // Only counts: a page that runs for an hour must not keep every call.
    options.recording = standin::Recording::None;
    return options;
}

const char* HandlingName(Handling handling) {
    switch (handling) {
        case Handling::Ground:
            return "ground";
        case Handling::Boat:
            return "boat";
        case Handling::None:
            break;
    }
    return "none";
}

const char* FlightName(Flight flight) {
    switch (flight) {
        case Flight::Plane:
            return "plane";
        case Flight::Jet:
            return "jet";
        case Flight::Heli:
            return "heli";
        case Flight::Cargobob:
            return "cargobob";
        case Flight::Osprey:
            return "osprey";
        case Flight::None:
            break;
    }
    return "none";
}

// The page's own world: a shore behind the spawn point, so the land, where cars start and
// drive off ahead (+y), stays dry, and a boat has water a few steps away. A session played
// by the page keeps the world its script sets out, as the simulator's does.
standin::Options WithShore(standin::Options options) {
    options.water.present = true;
    options.water.height = kSeaLevel;
    options.water.bounded = true;
    options.water.shore = standin::Shore{0.0f, kShoreY, 0.0f, -1.0f};
    return options;
}

// A fiber that notes the stack pointer it starts on, then goes back to the host for good.
struct StackProbe {
    void* fiber = nullptr;
    void* host = nullptr;
    std::uintptr_t startedAt = 0;
};

void ProbeStack(void* argument) {
    auto* probe = static_cast<StackProbe*>(argument);
    probe->startedAt = emscripten_stack_get_current();
    for (;;) {
        standin::fibers::Switch(probe->fiber, probe->host);
    }
}

}  // namespace

extern "C" {

// Makes the session and loads the plug-in with the configuration at `configPath` and the
// sound folder at `soundFolder` (empty: none); the answer tells whether it loaded. Once a
// module: the plug-in cannot start afresh in the module it ran in (web/SessionWeb.cpp).
EMSCRIPTEN_KEEPALIVE void playground_start(int width, int height, const char* configPath,
                                           const char* soundFolder) {
    playground.session = std::make_unique<standin::Session>(
        WithShore(SessionOptions(width, height, configPath, soundFolder)));
    playground.config = ReadJsonFile(configPath);
    playground.mixer =
        std::make_unique<standin::VoiceMixer>(playground.session->world().tick, kMixRate);
    const bool loaded = playground.session->Load("");
    answer = json({{"loaded", loaded}, {"failures", playground.session->Failures()}}).dump();
}

// A key message (virtual-key code) for the start of the next frame.
EMSCRIPTEN_KEEPALIVE void playground_key(std::uint32_t key, int down) {
    if (playground.session) {
        playground.session->QueueKey(key, down != 0);
    }
}

// A game control held or let go from the next frame on, by its input name.
EMSCRIPTEN_KEEPALIVE void playground_control(const char* name, int held) {
    if (playground.session) {
        const std::uint32_t control = standin::ControlFromName(name);
        playground.session->world().input.names.emplace(control, name);
        playground.session->SetControl(control, held != 0);
    }
}

// Whether the player plays with the keyboard and mouse (1) or a pad (0) from the next frame
// on: the plug-in reads its menu controls from the pad's group and keeps the game's own pad
// menus shut while a pad is in use.
EMSCRIPTEN_KEEPALIVE void playground_keyboard(int keyboardAndMouse) {
    if (playground.session) {
        playground.session->world().input.usingKeyboardAndMouse = keyboardAndMouse != 0;
    }
}

// Takes the player to the shallows past the shore, on foot, facing the water, where a boat
// can be built; answers 1 when they are there.
EMSCRIPTEN_KEEPALIVE int playground_to_shallows() {
    return playground.session && standin::ToTheShallows(playground.session->world()) ? 1 : 0;
}

// Runs one frame; the answer (playground_result) is the frame as JSON, and what the voices
// played during it is in playground_audio.
EMSCRIPTEN_KEEPALIVE void playground_frame() {
    if (!playground.session) {
        answer = "{}";
        return;
    }
    playground.session->RunFrames(1);
    MixLastFrame();
    answer = FrameAnswer();
}

// Plays the session script at `scriptPath` as addon-sim plays it, in a module that has run
// no other session; the answer is the world log (one JSON line a frame, unless `logWorld` is
// 0), then a last line with the outcome.
EMSCRIPTEN_KEEPALIVE void playground_play_script(const char* scriptPath, const char* configPath,
                                                 const char* soundFolder, int width, int height,
                                                 int logWorld) {
    std::string error;
    const auto commands = standin::ParseScript(ReadTextFile(scriptPath), error);
    if (!commands) {
        answer = json({{"error", std::string(scriptPath) + ": " + error}}).dump() + "\n";
        return;
    }
    const std::string worldPath = "/tmp/playground-world.jsonl";
    standin::ScriptRun run;
    bool ok = false;
    int frames = 0;
    {
        standin::Session session(SessionOptions(width, height, configPath, soundFolder));
        if (logWorld != 0 && !standin::LogWorld(session, worldPath, configPath, error)) {
            answer = json({{"error", error}}).dump() + "\n";
            return;
        }
        if (session.Load("")) {
            ok = standin::RunScript(*commands, session, run);
            session.Unload();
        }
        ok = ok && session.Failures().empty();
        frames = session.world().frame;
    }
    answer = (logWorld != 0 ? ReadTextFile(worldPath) : std::string()) +
             json({{"ok", ok},
                   {"frames", frames},
                   {"checksPassed", run.checksPassed},
                   {"checksFailed", run.checksFailed}})
                 .dump() +
             "\n";
}

// For the page's test: the stack pointer each of `count` fresh fibers starts on, modulo 16, as
// a JSON array (the answer). A routine's C code takes it as 0. Each fiber is made after an
// allocation of another size, all kept until the end, so that their stacks fall on both 8-byte
// phases the heap gives.
EMSCRIPTEN_KEEPALIVE void playground_fiber_stacks(int count) {
    void* host = standin::fibers::Host();
    std::vector<std::unique_ptr<char[]>> spacers;
    std::vector<std::unique_ptr<StackProbe>> probes;
    json phases = json::array();
    for (int i = 0; i < count; ++i) {
        spacers.push_back(std::make_unique<char[]>(8 * static_cast<std::size_t>(i) + 1));
        auto probe = std::make_unique<StackProbe>();
        probe->host = host;
        probe->fiber = standin::fibers::Create(&ProbeStack, probe.get());
        if (probe->fiber == nullptr) {
            phases.push_back(standin::fibers::LastError());
            continue;
        }
        standin::fibers::Switch(host, probe->fiber);
        phases.push_back(probe->startedAt % 16);
        probes.push_back(std::move(probe));
    }
    for (const auto& probe : probes) {
        standin::fibers::Delete(probe->fiber);
    }
    answer = phases.dump();
}

// The author's own props, one name a line (the meshes they picked), for the session to come,
// the running one from now on and the checker: declared before the configuration loads or a
// spawn asks, so that a file made of their own names spawns.
EMSCRIPTEN_KEEPALIVE void playground_own_models(const char* names) {
    playground.ownModels.clear();
    std::istringstream lines(names);
    for (std::string name; std::getline(lines, name);) {
        if (!name.empty()) {
            playground.ownModels.push_back(name);
        }
    }
    if (playground.session) {
        for (const std::string& name : playground.ownModels) {
            standin::DeclareOwnModel(playground.session->world().streaming, name);
        }
    }
}

// The checker's findings for the configuration at `configPath` (sounds checked when
// `soundFolder` is not empty), as addon-check --json writes them, under the name `shownAs`.
EMSCRIPTEN_KEEPALIVE const char* playground_check(const char* configPath, const char* soundFolder,
                                                  const char* shownAs) {
    CheckOptions options;
    options.path = configPath;
    options.soundsDir = soundFolder;
    options.ownModels = playground.ownModels;
    answer = FindingsJson(shownAs, CheckConfigFile(options));
    return answer.c_str();
}

// The running session's last frame as the HUD picture's SVG, with no background: what the
// page's canvas must show for the same frame.
EMSCRIPTEN_KEEPALIVE const char* playground_hud_picture() {
    answer = playground.session
                 ? standin::HudLayoutSvg(standin::LayOutHud(playground.session->world()), "")
                 : std::string();
    return answer.c_str();
}

// The spawn page as the running plug-in lists it, for the page to find a vehicle's rows and to
// say what its keys do: each type in the menu's order, with what its kind does (handling,
// flight, a cannon turret, water needed) and its vehicles in its page's order. An array; empty
// before a load.
EMSCRIPTEN_KEEPALIVE void playground_menu() {
    json types = json::array();
    if (playground.session) {
        for (const SpawnPageRow& row : SpawnPageRows()) {
            types.push_back({{"type", row.type->type},
                             {"row", row.type->menu.row},
                             {"handling", HandlingName(row.type->handling)},
                             {"flight", FlightName(row.type->flight)},
                             {"turret", row.type->cannonTurret},
                             {"needsWater", row.type->needsWater},
                             {"vehicles", row.vehicles}});
        }
    }
    answer = types.dump();
}

EMSCRIPTEN_KEEPALIVE const char* playground_result() {
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const float* playground_audio() {
    return mixed.data();
}

EMSCRIPTEN_KEEPALIVE int playground_audio_length() {
    return static_cast<int>(mixed.size());
}

EMSCRIPTEN_KEEPALIVE int playground_mix_rate() {
    return kMixRate;
}

}  // extern "C"
