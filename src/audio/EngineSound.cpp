#include "audio/EngineSound.h"

EngineSoundState EngineSound;

void StartAudio() {
    if (EngineSound.xaudio != nullptr) {
        return;
    }
    // Failures stay quiet on purpose: a player without sound still has every vehicle.
    host::AudioEngine engine = nullptr;
    if (host::XAudio2Create(&engine, 0, host::kAudioDefaultProcessor) < 0 || engine == nullptr) {
        return;
    }
    EngineSound.xaudio = engine;
    host::AudioVoice masteringVoice = nullptr;
    if (host::CreateMasteringVoice(engine, &masteringVoice) >= 0) {
        EngineSound.masteringVoice = masteringVoice;
    }
}

// Engine sounds arrive with the sound bank.
void UpdateEngineSound() {}
