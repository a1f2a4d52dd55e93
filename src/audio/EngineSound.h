#pragma once

#include "platform/Host.h"

// The audio engine the vehicle sounds play through. Empty until the menu routine starts
// it, and for good when the engine cannot be made: every sound step checks it first.
struct EngineSoundState {
    host::AudioEngine xaudio = nullptr;
    // Null while xaudio is, or when the engine has no device to play on.
    host::AudioVoice masteringVoice = nullptr;
};

extern EngineSoundState EngineSound;

// Starts the audio engine once; without it the plug-in runs silently.
void StartAudio();
// The engine sound step of the vehicle routine.
void UpdateEngineSound();
