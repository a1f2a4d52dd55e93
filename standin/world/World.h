// The stand-in's small game world: just enough state behind the natives for the plug-in's
// behaviour to be observed and driven. Deterministic: it holds no clock but the frame.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "world/AudioRecord.h"
#include "world/Entities.h"

namespace standin {

struct ControlState {
    bool held = false;      // this frame
    bool previous = false;  // last frame
    bool pending = false;   // what the next frame will see
    bool releaseAfterNextFrame = false;
    bool disabled = false;  // disabled for the rest of this frame
};

struct SpriteDraw {
    std::string dictionary;
    std::string texture;
    float x, y, width, height, heading;  // screen fractions, degrees
    int r, g, b, a;
    int drawOrder;
};

struct TextDraw {
    std::string markup;
    float x, y;  // screen fractions as handed to the game
    int r, g, b, a;
};

struct HudItem {
    bool isSprite;
    SpriteDraw sprite;
    TextDraw text;
};

struct Prompt {
    std::int32_t handle = 0;
    std::uint32_t control = 0;
    std::string text;
    bool registered = false;
    bool visible = true;
    bool enabled = true;
    int priority = 0;
    int standardMode = 0;
};

struct SoundEvent {
    int frame;
    std::string name;
    std::string soundSet;
    bool stop;  // a stop call rather than a play
};

struct ModelState {
    std::string name;
    int requestedAtFrame = -1;  // -1: never requested
};

struct World {
    // Screen and window.
    int screenWidth = 1920;
    int screenHeight = 1080;
    bool windowPresent = true;
    int windowWidth = 1920;
    int windowHeight = 1080;

    // The script host functions the plug-in called, in order ("scriptRegister", ...).
    std::vector<std::string> hostCalls;

    // Unit tests call the plug-in's functions directly; a session never does.
    bool allowCallsOutsideRoutines = false;

    // Time: frame `frame` runs at tick `tick`.
    int frame = 0;
    std::uint32_t tick = 0;

    // Input.
    bool usingKeyboardAndMouse = true;
    std::map<std::uint32_t, ControlState> controls;

    // Entities by handle; the player's ped is made with the world.
    std::map<std::int32_t, GameEntity> entities;
    std::int32_t nextEntityHandle = 0x100;
    std::int32_t playerPed = 0;
    std::vector<Explosion> explosions;
    std::vector<LineTest> lineTests;

    // The gameplay camera, as scripts turn it (degrees).
    float cameraPitch = 0.0f, cameraRoll = 0.0f, cameraYaw = 0.0f;

    // HUD: what this frame drew so far, and the last whole frame.
    std::vector<HudItem> hud;
    std::vector<HudItem> lastHud;
    int textR = 255, textG = 255, textB = 255, textA = 255;
    int drawOrder = 0;
    bool radarShown = true;

    std::map<std::int32_t, Prompt> prompts;
    std::int32_t nextPromptHandle = 1;

    std::vector<SoundEvent> sounds;

    // The audio engine the plug-in mixes its own sounds with.
    AudioRecord audio;

    // Models the game has, by name hash; unknown names never load. A requested model is
    // loaded `modelLoadFrames` frames after its first request.
    std::map<std::uint32_t, ModelState> models;
    int modelLoadFrames = 3;

    // Script globals by index; map nodes keep the addresses handed out stable.
    std::map<std::int32_t, std::uint64_t> globals;

    // Game strings made this frame; their addresses stay valid until the frame ends.
    std::deque<std::string> strings;

    ControlState& Control(std::uint32_t hash) { return controls[hash]; }
    GameEntity& CreateEntity(EntityKind kind, std::uint32_t model, Vec3 position);
    // The entity if it exists, else null.
    GameEntity* FindEntity(std::int32_t handle);
    // Where an entity is and how it is turned in the world, following its attachments.
    Vec3 WorldPosition(const GameEntity& entity, int depth = 0) const;
    Vec3 WorldRotation(const GameEntity& entity, int depth = 0) const;
    bool JustPressed(std::uint32_t hash);
    bool JustReleased(std::uint32_t hash);
    const char* MakeString(const std::string& text);

    void BeginFrame();
    void EndFrame();
};

World& TheWorld();

// The game models the stand-in knows: the example configuration's and the base vehicles.
void AddKnownModels(World& world);

// The game's name hash (Jenkins one-at-a-time over the lower-cased name).
std::uint32_t HashOfName(const std::string& name);

}  // namespace standin
