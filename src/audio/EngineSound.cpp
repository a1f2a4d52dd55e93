// The engine sound controller: the start clip when the engine starts, the idle loop while it
// runs, bent by speed, throttle and the player's distance, and the stop clip when it stops.
#include "audio/EngineSound.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <iterator>

#include "content/Settings.h"
#include "runtime/Log.h"
#include "runtime/Routines.h"
#include "runtime/Wrappers.h"
#include "vehicle/VehicleState.h"

namespace {

constexpr std::uint32_t kStartPauseMs = 600;  // lets the start clip play before the idle loop
constexpr std::uint32_t kGuardPauseMs = 500;
// Controls whose press mutes the engine for a moment, asked in this order.
constexpr Hash kGuardedControls[] = {0xD82E0BD2, 0x4A903C11, 0xE31C6A41};

constexpr float kNearDistance = 15.0f;  // metres; beyond it only the distance fade applies
constexpr float kShortFadePerMetre = 0.006f;
constexpr float kLongFadePerMetre = 0.003f;
constexpr float kFadeBase = 0.15f;
constexpr float kVolumeCeiling = 0.2f;
constexpr float kCarRevTarget = 12.0f;
constexpr float kCarRevLimit = 20.0f;  // metres per second; at or above it a car stops revving
constexpr float kOtherRevTarget = 8.0f;
constexpr float kRevSmoothing = 0.1f;
constexpr float kOctavesPerSemitone = 0.083333336f;

void Say(const char* line) {
    LogLine(std::cout, line);
}

// Ground vehicles are heard over a shorter distance than aircraft.
bool FadesShort(VehicleKind kind) {
    return KindRow(kind).sound != SoundClass::Air;
}

bool RevsLikeACar(VehicleKind kind) {
    return KindRow(kind).sound == SoundClass::Road;
}

float DistanceToPlayer() {
    const Vector3 player = GetEntityPosition(CallNative<Native::PLAYER_PED_ID>(), 0);
    const Vector3 vehicle = GetEntityPosition(ActiveVehicle.vehicle, 0);
    const double dx = static_cast<double>(player.x) - static_cast<double>(vehicle.x);
    const double dy = static_cast<double>(player.y) - static_cast<double>(vehicle.y);
    const double dz = static_cast<double>(player.z) - static_cast<double>(vehicle.z);
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

float DistanceFade(float distance) {
    const float perMetre = FadesShort(ActiveVehicle.kind) ? kShortFadePerMetre : kLongFadePerMetre;
    return std::max(kFadeBase - distance * perMetre, 0.0f);
}

bool GuardedControlPressed() {
    for (Hash control : kGuardedControls) {
        CallNative<Native::DISABLE_CONTROL_ACTION>(0, control, 1);
    }
    for (Hash control : kGuardedControls) {
        if (CallNative<Native::IS_DISABLED_CONTROL_PRESSED>(0, control)) {
            return true;
        }
    }
    return false;
}

// The game's pause menu or map: the game's scripts, this routine among them, run on while it
// is open, and the plug-in's voices are its own, which the game's pause does not silence. They
// are stopped where they stand while it is open (a stopped voice keeps its place, volume and
// pitch) and started again when it closes. Only asked while a voice could be heard, so that a
// player with no sound playing sees no change. True while it is open: nothing else of the
// engine sound happens then.
bool HoldForPauseMenu() {
    EngineSoundState& sound = EngineSound;
    host::KeptVoice(&voices)[host::kAudioKeepVoices] = host::ProcessAudioKeep().voices;
    const bool anyVoice =
        std::any_of(std::begin(voices), std::end(voices),
                    [](const host::KeptVoice& kept) { return kept.voice != nullptr; });
    if (!anyVoice && !sound.heldForPause) {
        return false;
    }
    const bool open = CallNative<Native::IS_PAUSE_MENU_ACTIVE>();
    if (open != sound.heldForPause) {
        for (const host::KeptVoice& kept : voices) {
            if (kept.voice == nullptr) {
                continue;
            }
            if (open) {
                host::StopVoice(kept.voice);
            } else {
                host::StartVoice(kept.voice);
            }
        }
        sound.heldForPause = open;
    }
    return open;
}

// The idle loop on a new voice, at the volume of the speed `speed`. A clip that cannot be
// loaded or played is skipped without a word.
void StartIdleLoop(float speed) {
    EngineSoundState& sound = EngineSound;
    if (sound.xaudio == nullptr || sound.masteringVoice == nullptr) {
        return;
    }
    WaveFormatRecord format{};
    if (LoadWav(sound.idlePath, sound.buffer, format) != 0) {
        return;
    }
    sound.buffer.loopCount = host::kAudioLoopInfinite;
    if (!CreateClipVoice(format)) {
        return;
    }
    host::SetVolume(sound.voice, IdleVolume(speed));
    if (host::SubmitSourceBuffer(sound.voice, &sound.buffer) >= 0) {
        host::StartVoice(sound.voice);
    }
}

}  // namespace

void UpdateEngineSound() {
    EngineSoundState& sound = EngineSound;
    const ActiveVehicleRecord& v = ActiveVehicle;
    ReleaseFinishedVoices();
    if (HoldForPauseMenu()) {
        return;
    }

    if (!playSounds) {
        if (sound.idleStarted) {
            Say("playSounds is false. Stopping engine idle sound.");
            DestroyHeldVoice();
        }
        sound.idleStarted = false;
        return;
    }

    SelectSoundFiles(v.soundType);

    if (!v.engineRunning) {
        if (sound.idleStarted) {
            Say("Vehicle no longer detected. Stopping engine idle sound.");
            DestroyHeldVoice();
            PlayOneShot(sound.stopPath);
        }
        sound.idleStarted = false;
        return;
    }

    if (GuardedControlPressed()) {
        if (sound.voice != nullptr) {
            host::SetVolume(sound.voice, 0.0f);
        }
        Say("Disabled key pressed. Volume set to 0.0, skipping updates.");
        for (Hash control : kGuardedControls) {
            CallNative<Native::ENABLE_CONTROL_ACTION>(0, control, 1);
        }
        // What the game took meanwhile is forgotten before the next step acts; whatever it
        // was, this frame's sound is done.
        StepWait(kGuardPauseMs);
        ForgetLostEntities();
        return;
    }

    if (!sound.idleStarted) {
        Say("Vehicle detected. Starting engine idle sound.");
        const float speed = v.currentSpeed;
        const std::uint32_t generation = v.generation;
        PlayOneShot(sound.startPath);
        StepWait(kStartPauseMs);
        // The vehicle, and its engine, went meanwhile (removed, or the game took its base or
        // body): no idle for it.
        if (!VehicleStillStands(generation)) {
            return;
        }
        StartIdleLoop(speed);
        // Set even when the loop could not start: the start clip is not tried again until
        // the engine is switched off and on.
        sound.idleStarted = true;
    }
    UpdateIdleVoice();
}

void UpdateIdleVoice() {
    EngineSoundState& sound = EngineSound;
    const ActiveVehicleRecord& v = ActiveVehicle;
    const float distance = DistanceToPlayer();
    if (distance > kNearDistance) {
        if (sound.voice != nullptr) {
            host::SetVolume(sound.voice, DistanceFade(distance));
        }
        return;
    }

    const float speed = v.currentSpeed;
    float target = 0.0f;
    if ((ControlPressed("INPUT_MOVE_UP_ONLY") || ControlPressed("INPUT_SPRINT")) &&
        v.driverSeated) {
        if (RevsLikeACar(v.kind)) {
            target = speed < kCarRevLimit ? kCarRevTarget : 0.0f;
        } else {
            target = kOtherRevTarget;
        }
    }
    revOffset = revOffset + (target - revOffset) * kRevSmoothing;
    const float x = revOffset + speed;
    if (sound.voice != nullptr) {
        host::SetVolume(sound.voice, IdleVolume(x));
    }
    // The exponent in single precision, the power in double, as the pitch was tuned.
    const float octaves = (x / sound.speedScale) * sound.pitchRange * kOctavesPerSemitone;
    const float ratio = static_cast<float>(std::pow(2.0, static_cast<double>(octaves)));
    if (sound.voice != nullptr) {
        host::SetFrequencyRatio(sound.voice, ratio);
    }
}

float IdleVolume(float x) {
    const float fade = DistanceFade(DistanceToPlayer());
    const float h = x / EngineSound.speedScale * EngineSound.volumeScale;
    // A NaN h fails the comparison and leaves the fade.
    return h >= fade ? std::min(h, kVolumeCeiling) : fade;
}
