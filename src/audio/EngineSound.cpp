#include "audio/EngineSound.h"

// The audio engine and engine sounds arrive with the sound bank; until then the plug-in
// runs silently, exactly as it does when the engine cannot be created.
void StartAudio() {}
void UpdateEngineSound() {}
