#pragma once

// Starts the audio engine once; without it the plug-in runs silently.
void StartAudio();
// The engine sound step of the vehicle routine.
void UpdateEngineSound();
