// The engine switch and the speedometer. The engine starts by itself the first time a
// driver sits after a load or a removal, so every new vehicle greets its driver running.
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

#include "behaviour/Steps.h"
#include "content/Settings.h"
#include "runtime/Drawing.h"
#include "runtime/Log.h"
#include "runtime/Routines.h"
#include "runtime/Wrappers.h"
#include "vehicle/VehicleState.h"

namespace {

// Smoke a little behind each exhaust marker, tilted a fifth of a degree, at three quarters
// of its size.
constexpr float kSmokeOffsetY = -0.2f;
constexpr float kSmokeRotationY = -0.2f;
constexpr float kSmokeScale = 0.75f;

constexpr float kSpeedTextX = 0.46f;  // of the screen width
constexpr float kSpeedTextY = 0.9f;   // of the screen height
constexpr int kSpeedTextSize = 42;
constexpr float kIconX = 0.53f;
constexpr float kIconY = 0.91f;
constexpr float kIconSize = 0.04f;
constexpr float kIconHeading = 0.1f;
constexpr int kDim = 126;  // the red of the text and of a stopped engine's icon, and its green

// The particle asset requested before the smoke starts, and the looped effect started on
// every exhaust marker.
constexpr const char kExhaustAsset[] = "core";
constexpr const char kExhaustEffect[] = "ent_amb_smoke_cabin";

// Only cars and bikes carry exhaust markers and headlights of their own.
bool HasSmokeAndLights(VehicleKind kind) {
    return KindRow(kind).smokeAndLights;
}

void StopSmoke(ActiveVehicleRecord& v) {
    for (std::int32_t effect : v.exhaustEffects) {
        CallNative<Native::STOP_PARTICLE_FX_LOOPED>(effect, 0);
    }
    v.exhaustEffects.clear();
}

void SwitchOff(Entity vehicle) {
    ActiveVehicleRecord& v = ActiveVehicle;
    CallNative<Native::SET_VEHICLE_ENGINE_ON>(vehicle, 0, 0);
    StopSmoke(v);
    if (HasSmokeAndLights(v.kind)) {
        for (Entity light : v.headlights) {
            SetEntityVisible(light, false);
        }
    }
}

// Answers false when the vehicle went while the smoke's asset loaded (a removal, or the game
// took its base or body): this switch-on no longer applies to anything. Lights and exhausts
// the game took meanwhile are forgotten by the look at the world the wait wakes to, so only
// what still stands is lit and smokes.
bool SwitchOn(Entity vehicle) {
    ActiveVehicleRecord& v = ActiveVehicle;
    CallNative<Native::SET_VEHICLE_ENGINE_ON>(vehicle, 1, 1);
    if (HasSmokeAndLights(v.kind)) {
        const std::uint32_t generation = v.generation;
        const Hash asset = HashName(kExhaustAsset);
        AssetWait loaded = AssetWait::Loaded;
        if (!CallNative<Native::HAS_NAMED_PTFX_ASSET_LOADED>(asset)) {
            CallNative<Native::REQUEST_NAMED_PTFX_ASSET>(asset);
            loaded = WaitForAsset(
                [asset] { return CallNative<Native::HAS_NAMED_PTFX_ASSET_LOADED>(asset); },
                [generation] { return VehicleStillStands(generation); });
        }
        if (loaded == AssetWait::NoLongerWanted) {
            return false;
        }
        if (loaded == AssetWait::TimedOut) {
            // The engine runs all the same, without its smoke.
            LogLine(std::cerr, std::string("AddonVehicles: particle asset \"") + kExhaustAsset +
                                   "\" did not load within " + std::to_string(kAssetWaitLimitMs) +
                                   " ms; \"" + v.name + "\" runs without exhaust smoke");
            v.engineTogglePending = false;
            return true;
        }
        // Effects still listed are this vehicle's own, from an earlier switch-on.
        StopSmoke(v);
        for (Entity exhaust : v.exhausts) {
            CallNative<Native::USE_PARTICLE_FX_ASSET>(kExhaustAsset);
            v.exhaustEffects.push_back(CallNative<Native::START_PARTICLE_FX_LOOPED_ON_ENTITY>(
                kExhaustEffect, exhaust, 0.0f, kSmokeOffsetY, 0.0f, 0.0f, kSmokeRotationY, 0.0f,
                kSmokeScale, 0, 0, 0));
        }
        for (Entity light : v.headlights) {
            SetEntityVisible(light, true);
        }
    }
    v.engineTogglePending = false;
    return true;
}

}  // namespace

void UpdateEngineSwitch() {
    ActiveVehicleRecord& v = ActiveVehicle;
    if (!v.driverSeated) {
        // An engine left running stops when no one can come back to it: the vehicle is a
        // wreck, or the player died (a respawn is elsewhere). Asked only while nobody sits,
        // as a wreck throws its driver out and a dead player sits nowhere.
        if (v.engineRunning && v.vehicle != 0) {
            const bool wrecked = CallNative<Native::IS_ENTITY_DEAD>(v.vehicle);
            if (wrecked || CallNative<Native::IS_ENTITY_DEAD>(PlayerPed())) {
                LogLine(std::cerr,
                        "AddonVehicles: " +
                            (wrecked ? "\"" + v.name + "\" is wrecked; its engine"
                                     : "the player died; the engine of \"" + v.name + "\"") +
                            " is switched off");
                SwitchOff(v.vehicle);
                v.engineRunning = false;
            }
        }
        return;
    }
    const Entity vehicle = CallNative<Native::GET_VEHICLE_PED_IS_IN>(PlayerPed(), 0);
    const bool pressed = ControlJustPressed("INPUT_REVEAL_HUD");
    // A pending start counts as a press; it stays pending through a switch-off.
    if (!pressed && !v.engineTogglePending) {
        return;
    }
    if (v.engineRunning) {
        SwitchOff(vehicle);
    } else if (!SwitchOn(vehicle)) {
        return;
    }
    v.engineRunning = !v.engineRunning;
}

void UpdateSpeedometer() {
    const ActiveVehicleRecord& v = ActiveVehicle;
    if (!displayUI || !v.driverSeated) {
        return;
    }
    const bool running = v.vehicle != 0 && v.engineRunning;
    const float speed = CallNative<Native::GET_ENTITY_SPEED>(v.vehicle);
    // Halves round away from zero: 13.4 m/s is 29.97 mph and reads 30.
    const long mph = std::lround(speed * kMilesPerHourPerMetrePerSecond);
    char text[32];
    std::snprintf(text, sizeof text, "%d mph", static_cast<int>(mph));
    DrawText(text, kFontTitle, kDim, 0, 0, 215, kJustifyCenter, kSpeedTextSize,
             kSpeedTextX * screenWidth, kSpeedTextY * screenHeight, 0);
    if (!TextureDictionaryReady("hud_textures")) {
        return;
    }
    DrawSprite("hud_textures", "gang_savings", kIconX, kIconY, kIconSize, kIconSize, kIconHeading,
               running ? 0 : kDim, running ? kDim : 0, 0, 200);
}
