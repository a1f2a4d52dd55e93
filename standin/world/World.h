// The stand-in's small game world: just enough state behind the natives for the plug-in's
// behaviour to be observed and driven, as components (screen, input, HUD, entities and
// motion, streaming, script globals, camera, audio). Deterministic: it holds no clock but
// the frame and its tick.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "world/AudioRecord.h"
#include "world/Entities.h"
#include "world/Frontend.h"
#include "world/GameModels.h"
#include "world/Hud.h"
#include "world/Input.h"
#include "world/Motion.h"
#include "world/Particles.h"
#include "world/Streaming.h"

namespace standin {

// The primary screen and the game window, as the Win32 stand-ins answer them.
struct Screen {
    int width = 1920;
    int height = 1080;
    bool windowPresent = true;
    int windowWidth = 1920;
    int windowHeight = 1080;
};

// The gameplay camera, as scripts turn it (degrees).
struct Camera {
    // Degrees, rotation order 2 (x pitch, y roll, z heading), as the session sets them.
    float pitch = 0.0f, roll = 0.0f, yaw = 0.0f;
    // Where the camera is: where the session put it, or else following the player (Position).
    bool positionSet = false;
    Vec3 position;
    bool firstPerson = false;  // the player's view, as the player switches it
    // The third-person orbit distance limits a script set (the lower one, then the upper,
    // kept as `orbitDistance`), and the frame they were set in: they hold for the next
    // camera update only, as the game's own handling takes back the frame after.
    float orbitMinimum = 0.0f;
    float orbitDistance = 0.0f;
    int orbitDistanceFrame = -1;
    bool orbitLimitsPending = false;
    // How far the camera sits behind what it follows, as the last frame's update left it.
    float distance = 4.0f;
    // The ped a script had the camera follow, and the frame it asked in.
    std::int32_t followedPed = 0;
    int followedPedFrame = -1;
};

// What the game was told to do next by the session's events (world/Events.h).
struct GameEvents {
    bool respawnPending = false;
    Vec3 respawnAt;
    std::uint32_t respawnTick = 0;
    // Models whose next creation answers 0 though they have loaded, once each entry.
    std::multiset<std::uint32_t> failingCreates;
    bool refuseNextWarp = false;
    // The game takes the next warp task up this many frames late (busy with something of its
    // own), instead of at its next update.
    int nextWarpLateFrames = 0;
    // Added to the session's tick for GET_GAME_TIMER: the game's clock counts from the game's
    // start, so a long play brings it near the end of its signed 32-bit range.
    std::uint32_t gameClockOffset = 0;
};

struct World {
    // Time: frame `frame` runs at tick `tick`.
    int frame = 0;
    std::uint32_t tick = 0;
    // The frame step motion is stepped by (the session copies its own in every frame): the
    // only time motion knows, so it is the same on every machine and at any real speed.
    std::uint32_t frameStepMs = 16;

    // The script host functions the plug-in called, in order ("scriptRegister", ...).
    std::vector<std::string> hostCalls;
    // Unit tests call the plug-in's functions directly; a session never does.
    bool allowCallsOutsideRoutines = false;
    // Called with the native's name before each native call is answered; a test may throw
    // from it to play a native that fails inside the game.
    std::function<void(const char* native)> beforeNative;

    Screen screen;
    Input input;
    Hud hud;
    Entities entities;
    // The planes entities rest on (world/Motion.h); a test or a session may move them.
    Ground ground;
    Water water;
    Streaming streaming;
    // Script globals by index; map nodes keep the addresses handed out stable.
    std::map<std::int32_t, std::uint64_t> globals;
    Camera camera;
    // The audio engine the plug-in mixes its own sounds with.
    AudioRecord audio;
    // Looped particle effects scripts started on entities.
    Particles particles;
    GameEvents events;
    // The pause menu and the map: while one is open the world's motion stands still, and the
    // scripts run on as the game's do.
    Frontend frontend;

    void BeginFrame();
    // Ends the frame: the game reads its frontend controls (world/Frontend.h), the HUD's draw
    // list becomes the last complete one, then motion steps every free entity by the frame
    // step (world/Motion.h), unless a frontend menu is open.
    void EndFrame();
};

World& TheWorld();

// The distance the game's camera update keeps: its own 4 m, held within the orbit limits
// when a script set them since the last update (which uses them up).
float UpdateCameraDistance(Camera& camera);

// The gameplay camera's position: the session's, or else behind and above the player (or the
// vehicle the player sits in), looking along the camera's heading.
Vec3 CameraPosition(const World& world);

// Where the player wades in: on foot, on the water's surface, kShallows metres out past the
// shore from the point of the shore nearest them, facing out over the water; false, and
// nothing moved, when there is no water or no player. An unbounded water leaves them where
// they are and answers whether they are in it. What a page does to try a boat.
constexpr double kShallows = 6.0;
bool ToTheShallows(World& world);

// The animation dictionaries and particle assets the stand-in's game has (its models are the
// game's list and the author's own, world/Streaming.h).
void AddKnownModels(World& world);

}  // namespace standin
