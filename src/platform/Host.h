// Everything the plug-in needs from outside the game logic: the script host, the few
// Win32 calls, and the audio engine. Game logic includes only this header.
//
// Two implementations exist and exactly one is linked:
//   - src/platform/windows/  imports the real script host's functions by their exported
//                            names and calls the real Win32 functions (the shipped plug-in);
//   - standin/               the deterministic stand-in host, game and Win32 on Linux.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define ADDON_ENTRY_EXPORT
#else
// The stand-in loader looks the entry up by name, as the Windows loader finds DllMain.
#define ADDON_ENTRY_EXPORT __attribute__((visibility("default")))
#endif

namespace host {

using Module = void*;
using ScriptRoutine = void (*)();
// Key code, repeat count, scan code, then the extended, Alt, was-down and is-up flags.
using KeyboardHandler = void (*)(std::uint32_t key, std::uint16_t repeats, std::uint8_t scanCode,
                                 std::int32_t isExtended, std::int32_t isWithAlt,
                                 std::int32_t wasDownBefore, std::int32_t isUpNow);

// The script host.
void scriptRegister(Module module, ScriptRoutine routine);
void scriptRegisterAdditionalThread(Module module, ScriptRoutine routine);
void scriptUnregister(Module module);
void scriptWait(std::uint32_t milliseconds);
void keyboardHandlerRegister(KeyboardHandler handler);
void keyboardHandlerUnregister(KeyboardHandler handler);
void nativeInit(std::uint64_t hash);
void nativePush64(std::uint64_t slot);
std::uint64_t* nativeCall();
std::uint64_t* getGlobalPtr(std::int32_t index);

// Win32. The constants carry names of their own (SM_CXSCREEN is kMetricScreenWidth, and so
// on), so that <windows.h>, which defines the Win32 names as macros, may come before or after.
constexpr std::int32_t kMetricScreenWidth = 0;   // SM_CXSCREEN
constexpr std::int32_t kMetricScreenHeight = 1;  // SM_CYSCREEN

using WindowHandle = void*;
struct Rect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};
static_assert(sizeof(Rect) == 16, "RECT is four LONGs");

std::int32_t GetSystemMetrics(std::int32_t index);
WindowHandle FindWindowA(const char* className, const char* windowName);
std::int32_t GetWindowRect(WindowHandle window, Rect* rect);
std::uint32_t GetTickCount();

// Files, read the Win32 way so that WAV clips load exactly as they do in the game.
using FileHandle = void*;
constexpr std::uint32_t kGenericRead = 0x80000000u;  // GENERIC_READ
constexpr std::uint32_t kFileShareRead = 0x1;
constexpr std::uint32_t kOpenExisting = 3;
constexpr std::uint32_t kFileBegin = 0;
constexpr std::uint32_t kFileCurrent = 1;
constexpr std::uint32_t kInvalidSetFilePointer = 0xFFFFFFFFu;  // INVALID_SET_FILE_POINTER
inline FileHandle InvalidFileHandle() {
    return reinterpret_cast<FileHandle>(~std::uintptr_t{0});
}

FileHandle CreateFileA(const char* path, std::uint32_t access, std::uint32_t shareMode,
                       std::uint32_t creationDisposition);
std::uint32_t SetFilePointer(FileHandle file, std::int32_t distance, std::uint32_t moveMethod);
std::int32_t ReadFile(FileHandle file, void* destination, std::uint32_t bytesToRead,
                      std::uint32_t* bytesRead);
std::int32_t CloseHandle(FileHandle file);
std::uint32_t GetLastError();

// Audio: the engine sounds are mixed by XAudio2 2.9, loaded at run time so that a machine
// without it still runs the plug-in, silently. Handles are opaque, and a mastering voice
// and a source voice are different types: a source call cannot be handed the mastering
// voice. Every call that XAudio2 answers with an HRESULT answers it here (negative: failed,
// and nothing was made).
struct AudioEngineObject;
struct AudioMasteringVoiceObject;
struct AudioSourceVoiceObject;
using AudioEngine = AudioEngineObject*;
using AudioMasteringVoice = AudioMasteringVoiceObject*;
using AudioSourceVoice = AudioSourceVoiceObject*;

// The first hardware thread; XAudio2 2.9 documents it as the default processor.
constexpr std::uint32_t kAudioDefaultProcessor = 1;
constexpr std::uint32_t kAudioCategoryGameEffects = 6;   // AudioCategory_GameEffects
constexpr std::uint32_t kAudioEndOfStream = 0x40;        // a buffer's flag: no more data follows
constexpr std::uint32_t kAudioLoopInfinite = 255;        // a buffer's loop count: for ever
constexpr std::uint16_t kWaveFormatPcm = 1;              // WAVE_FORMAT_PCM
constexpr std::uint16_t kWaveFormatIeeeFloat = 3;        // WAVE_FORMAT_IEEE_FLOAT
constexpr std::uint16_t kWaveFormatExtensible = 0xFFFE;  // WAVE_FORMAT_EXTENSIBLE

// WAVEFORMATEX, byte for byte: XAudio2 reads it as the packed Win32 record, followed by the
// extraSize bytes of format data it announces (22 for the extensible format).
#pragma pack(push, 1)
struct WaveFormat {
    std::uint16_t formatTag;
    std::uint16_t channels;
    std::uint32_t samplesPerSecond;
    std::uint32_t averageBytesPerSecond;
    std::uint16_t blockAlign;
    std::uint16_t bitsPerSample;
    std::uint16_t extraSize;  // bytes of format data after the record; 0 for PCM
};
#pragma pack(pop)
static_assert(sizeof(WaveFormat) == 18, "WAVEFORMATEX is 18 packed bytes");

// XAUDIO2_BUFFER's fields in its order. The data must stay valid until the voice has
// played it or was destroyed.
struct AudioBuffer {
    std::uint32_t flags;
    std::uint32_t audioBytes;
    const std::uint8_t* audioData;
    std::uint32_t playBegin;   // first sample played
    std::uint32_t playLength;  // samples played; 0: to the end
    std::uint32_t loopBegin;
    std::uint32_t loopLength;  // 0: to the end of the played region
    std::uint32_t loopCount;   // 0: no loop
    void* context;
};

// What a source voice reports of its queue.
struct AudioVoiceState {
    std::uint32_t buffersQueued;  // submitted and not yet played to their end
    std::uint64_t samplesPlayed;  // since the voice was made
};

// XAudio2CreateWithVersionInfo where the library has it, else XAudio2Create.
std::int32_t XAudio2Create(AudioEngine* engine, std::uint32_t flags, std::uint32_t processor);
// Always on the default device, with no effects.
std::int32_t CreateMasteringVoice(AudioEngine engine, AudioMasteringVoice* voice,
                                  std::uint32_t inputChannels, std::uint32_t inputSampleRate,
                                  std::uint32_t flags, std::uint32_t streamCategory);
// `format` is read for 18 + format->extraSize bytes. The voice sends to the mastering
// voice, with no callback and no effects.
std::int32_t CreateSourceVoice(AudioEngine engine, AudioSourceVoice* voice,
                               const WaveFormat* format, std::uint32_t flags,
                               float maxFrequencyRatio);
// The calls below act at once (operation set 0).
std::int32_t SetVolume(AudioSourceVoice voice, float volume);
std::int32_t SetFrequencyRatio(AudioSourceVoice voice, float ratio);
std::int32_t SubmitSourceBuffer(AudioSourceVoice voice, const AudioBuffer* buffer);
std::int32_t StartVoice(AudioSourceVoice voice);
std::int32_t StopVoice(AudioSourceVoice voice);
void GetVoiceState(AudioSourceVoice voice, AudioVoiceState* state);
// Returns once the engine no longer reads anything the voice was given.
void DestroyVoice(AudioSourceVoice voice);

// Sample data is kept in the process's memory, not the plug-in's: a voice may go on
// reading it after the plug-in's library is gone (see AudioKeep). Null when there is no
// memory for it.
std::uint8_t* AllocateAudioData(std::uint32_t bytes);
void FreeAudioData(const std::uint8_t* data);

// What the plug-in's audio hands from one load of the plug-in to the next in the same
// process. The library entry runs under the loader's lock, where XAudio2 may wait for its
// own thread, and the host ends the routines from inside that entry: no load of the plug-in
// can release its engine when it goes. So the engine, its mastering voice and every source
// voice that may still play (with the samples it reads) are written down here as they are
// made, and the next load takes them back. Plain data only: a newer build of the plug-in
// may read what an older one wrote, which the layout number guards.
constexpr std::uint32_t kAudioKeepLayout = 1;
constexpr int kAudioKeepVoices = 16;
struct KeptVoice {
    AudioSourceVoice voice;
    const std::uint8_t* data;  // from AllocateAudioData; freed once the voice is destroyed
};
struct AudioKeep {
    std::uint32_t layout;  // kAudioKeepLayout once written
    AudioEngine engine;
    AudioMasteringVoice masteringVoice;
    KeptVoice voices[kAudioKeepVoices];
};
// The process's one record, all zero the first time it is asked for.
AudioKeep& ProcessAudioKeep();

}  // namespace host
