// The engine sounds: the audio engine, the clips of each sound type, WAV reading, and the
// state machine that plays the start clip, loops the idle clip while the engine runs, and
// plays the stop clip.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Host.h"

// The one sound record, a member of the plug-in's one record (runtime/PluginState.h). Lives as
// long as the library; what must outlive the library (the engine, and voices that may still
// play) is also kept in host::ProcessAudioKeep().
struct EngineSoundState {
    host::AudioEngine xaudio = nullptr;  // null when it could not be made
    // Null while xaudio is, or when the engine has no device to play on.
    host::AudioMasteringVoice masteringVoice = nullptr;
    // The source voice made last (a one-shot clip or the idle loop); a new one replaces it.
    host::AudioSourceVoice voice = nullptr;
    // The description of the clip loaded last; every successful load rewrites it.
    host::AudioBuffer buffer{};
    float speedScale = 30.0f;  // metres per second at which volumeScale and pitchRange apply
    float volumeScale = 0.1f;
    float pitchRange = 7.0f;   // semitones
    bool idleStarted = false;  // the start clip and idle loop were begun for the running engine
    // The voices were stopped where they stood for the game's pause menu or map, to be started
    // again as they were once it closes.
    bool heldForPause = false;
    std::string idlePath;
    std::string startPath;
    std::string stopPath;
    // The idle loop's rev offset (metres per second), eased towards the throttle's target
    // every frame; kept from vehicle to vehicle.
    float revOffset = 0.0f;
};

extern EngineSoundState& EngineSound;
extern float& revOffset;  // EngineSound.revOffset

// Chunk ids as the file holds them, read as little-endian 32-bit numbers.
constexpr std::uint32_t kChunkRiff = 0x46464952;  // "RIFF"
constexpr std::uint32_t kChunkWave = 0x45564157;  // "WAVE"
constexpr std::uint32_t kChunkFmt = 0x20746D66;   // "fmt "
constexpr std::uint32_t kChunkData = 0x61746164;  // "data"

// The largest format chunk read. The 18-byte record is followed by extraSize bytes of
// format data (22 for the extensible format, 32 for ADPCM); a bigger chunk is not a format
// anyone plays.
constexpr std::uint32_t kMaxFormatBytes = 64;

// The format as the file's format chunk holds it, the record and its extra bytes in one
// piece, as XAudio2 reads it.
struct WaveFormatRecord {
    host::WaveFormat format;
    std::uint8_t extra[kMaxFormatBytes - sizeof(host::WaveFormat)];
};
static_assert(sizeof(WaveFormatRecord) == kMaxFormatBytes, "the record and its extra bytes");

// Results besides 0 (loaded) and 1 (not a WAVE file, or a chunk it needs is missing): the
// HRESULT of a Windows error.
constexpr std::int32_t HresultFromWin32(std::uint32_t error) {
    return static_cast<std::int32_t>(error) <= 0
               ? static_cast<std::int32_t>(error)
               : static_cast<std::int32_t>(0x80070000u | (error & 0xFFFFu));
}
constexpr std::uint32_t kErrorFileNotFound = 2;  // ERROR_FILE_NOT_FOUND
constexpr std::uint32_t kErrorOutOfMemory = 14;  // ERROR_OUTOFMEMORY: no room for the samples
constexpr std::uint32_t kErrorInvalidData = 13;  // ERROR_INVALID_DATA: a format we cannot hand on
constexpr std::uint32_t kErrorHandleEof = 38;    // ERROR_HANDLE_EOF: the file ends too early
constexpr std::uint32_t kErrorModuleNotFound = 126;     // ERROR_MOD_NOT_FOUND
constexpr std::uint32_t kErrorProcedureNotFound = 127;  // ERROR_PROC_NOT_FOUND

struct ChunkLocation {
    std::int32_t result = 1;   // 0: found; 1: not found; else an error
    std::uint32_t size = 0;    // of the chunk's data (4 for "RIFF")
    std::uint32_t offset = 0;  // of the chunk's data in the file
};

// Starts the audio engine once; without it the plug-in runs silently.
void StartAudio();
// The three clip paths of a sound type ("Kettlecoach\\<file>"), into EngineSound.
void SelectSoundFiles(const std::string& soundType);
// Walks the chunk headers from the start of the file to the chunk `id`.
ChunkLocation FindChunk(host::FileHandle file, std::uint32_t id);
// Reads a WAV file: its format into `format` (zeroed by the caller) and its samples into new
// sample data described by `buffer`. On success (0) the caller owns buffer.audioData: it is
// handed to a voice or freed. A failed load leaves `buffer` as it was.
std::int32_t LoadWav(const std::string& path, host::AudioBuffer& buffer, WaveFormatRecord& format);
// Plays a clip once at volume 0.25 on a new source voice, which becomes EngineSound.voice.
void PlayOneShot(const std::string& path);

// The engine sound step of the vehicle routine.
void UpdateEngineSound();
// The idle loop's volume and pitch for this frame.
void UpdateIdleVoice();
// The idle loop's volume for x, the speed plus the rev offset (metres per second).
float IdleVolume(float x);

// The voices the sound bank made, as it keeps them for the life of the process.
// Makes a source voice into EngineSound.voice for the clip just loaded into
// EngineSound.buffer, which then owns the clip's samples; false (the samples freed) when
// there is no engine, no room, or the engine refuses.
bool CreateClipVoice(const WaveFormatRecord& format);
// Stops and destroys EngineSound.voice, frees what it played and clears it.
void DestroyHeldVoice();
// Destroys the voices that played their clip to the end, and frees their samples.
void ReleaseFinishedVoices();
