// XAudio2 2.9 as far as the plug-in and the runner's watcher reach into it: the slots of its
// method tables and the shape of each method called. XAudio2's objects are COM-style: an
// object's first field points at its table of methods, each taking the object first. The
// engine's table begins with IUnknown's three; a voice's does not (voices are not counted
// references), and a source voice's own methods follow the nineteen every voice has.
#pragma once

#include <windows.h>

#include <cstdint>

namespace xaudio2 {

// The engine's methods.
constexpr int kEngineRelease = 2;
constexpr int kCreateSourceVoice = 5;
constexpr int kCreateMasteringVoice = 7;
// Every voice's.
constexpr int kSetVolume = 12;
constexpr int kDestroyVoice = 18;
// A source voice's.
constexpr int kStart = 19;
constexpr int kStop = 20;
constexpr int kSubmitSourceBuffer = 21;
constexpr int kGetState = 25;
constexpr int kSetFrequencyRatio = 26;

constexpr UINT32 kCommitNow = 0;  // operation set 0: at once

// XAudio2's records are tightly packed.
#pragma pack(push, 1)
struct Buffer {
    UINT32 flags;
    UINT32 audioBytes;
    const BYTE* audioData;
    UINT32 playBegin;
    UINT32 playLength;
    UINT32 loopBegin;
    UINT32 loopLength;
    UINT32 loopCount;
    void* context;
};
struct VoiceState {
    void* currentBufferContext;
    UINT32 buffersQueued;
    UINT64 samplesPlayed;
};
#pragma pack(pop)
static_assert(sizeof(Buffer) == 44 && sizeof(VoiceState) == 20, "packed as XAudio2 reads them");

// The library's entries.
using CreateWithVersionInfo = HRESULT(WINAPI*)(void** engine, UINT32 flags, UINT32 processor,
                                               DWORD systemVersion);
using Create = HRESULT(WINAPI*)(void** engine, UINT32 flags, UINT32 processor);

// The methods, the object first.
using ReleaseMethod = ULONG(WINAPI*)(void* engine);
using CreateSourceVoiceMethod = HRESULT(WINAPI*)(void* engine, void** voice, const void* format,
                                                 UINT32 flags, float maxFrequencyRatio,
                                                 void* callback, const void* sends,
                                                 const void* effects);
using CreateMasteringVoiceMethod = HRESULT(WINAPI*)(void* engine, void** voice,
                                                    UINT32 inputChannels, UINT32 inputSampleRate,
                                                    UINT32 flags, const wchar_t* deviceId,
                                                    const void* effects, UINT32 streamCategory);
using SetVolumeMethod = HRESULT(WINAPI*)(void* voice, float volume, UINT32 operationSet);
using DestroyVoiceMethod = void(WINAPI*)(void* voice);
using StartMethod = HRESULT(WINAPI*)(void* voice, UINT32 flags, UINT32 operationSet);
using StopMethod = HRESULT(WINAPI*)(void* voice, UINT32 flags, UINT32 operationSet);
using SubmitSourceBufferMethod = HRESULT(WINAPI*)(void* voice, const Buffer* buffer,
                                                  const void* wmaPackets);
using GetStateMethod = void(WINAPI*)(void* voice, VoiceState* state, UINT32 flags);
using SetFrequencyRatioMethod = HRESULT(WINAPI*)(void* voice, float ratio, UINT32 operationSet);

// The method table of an object, and one of its methods.
inline void** MethodsOf(void* object) {
    return *static_cast<void***>(object);
}
template <class Method>
Method MethodOf(void* object, int slot) {
    return reinterpret_cast<Method>(MethodsOf(object)[slot]);
}

}  // namespace xaudio2
