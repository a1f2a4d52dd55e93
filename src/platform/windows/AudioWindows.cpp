// The audio engine on Windows: XAudio2 2.9 from the system folder, loaded when the plug-in
// first asks for an engine. It is never imported, so the plug-in still loads (and runs
// silently) where the library is missing. Its objects are reached through their method
// tables (XAudio2Interface.h).
#include "platform/Host.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "platform/windows/XAudio2Interface.h"

namespace {

constexpr DWORD kSearchSystemFolderOnly = 0x800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
constexpr DWORD kWindows10Version = 0x0A00000C;   // the system version the engine may rely on

struct XAudio2Library {
    HMODULE module = nullptr;
    xaudio2::CreateWithVersionInfo createWithVersionInfo = nullptr;
    xaudio2::Create create = nullptr;
    HRESULT failure = S_OK;  // why there is no engine to create, when there is none
};

HRESULT LastErrorResult() {
    const DWORD error = ::GetLastError();
    // A failure must read as one even if the system kept no reason.
    return error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error);
}

template <class Function>
Function Lookup(HMODULE module, const char* name) {
    // Through void(*)() so that the conversion between function types is explicit.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Looked up once and kept: the engine's code must stay mapped as long as any engine made
// from it, and an engine outlives this library (host::AudioKeep), so the module is never
// freed.
const XAudio2Library& Library() {
    static const XAudio2Library library = [] {
        XAudio2Library found;
        found.module = LoadLibraryExA("xaudio2_9.dll", nullptr, kSearchSystemFolderOnly);
        if (found.module == nullptr) {
            found.failure = LastErrorResult();
            return found;
        }
        // Older systems and Wine export only the plain entry.
        found.createWithVersionInfo =
            Lookup<xaudio2::CreateWithVersionInfo>(found.module, "XAudio2CreateWithVersionInfo");
        found.create = Lookup<xaudio2::Create>(found.module, "XAudio2Create");
        if (found.createWithVersionInfo == nullptr && found.create == nullptr) {
            found.failure = LastErrorResult();
        }
        return found;
    }();
    return library;
}

// The environment variable, named for this process, that holds the address of the process's
// AudioKeep: a place every load of the plug-in finds, which outlives each of them.
void KeepName(char (&name)[64]) {
    std::snprintf(name, sizeof name, "AddonVehiclesAudioKeep%lu", GetCurrentProcessId());
}

host::AudioKeep* FindOrMakeKeep() {
    char name[64];
    KeepName(name);
    char value[32] = {};
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    if (length > 0 && length < sizeof value) {
        auto* found = reinterpret_cast<host::AudioKeep*>(std::strtoull(value, nullptr, 16));
        // Ours only if it is a block of this process's heap, big enough, that says our layout:
        // anything else (forged, stale, or a build of another layout's) is left as it is and a
        // new one made. The heap is asked before anything is read through the address.
        HANDLE heap = GetProcessHeap();
        if (found != nullptr && HeapValidate(heap, 0, found) &&
            HeapSize(heap, 0, found) >= sizeof(host::AudioKeep) &&
            found->layout == host::kAudioKeepLayout) {
            return found;
        }
    }
    // In the process's heap, which this library's unloading leaves alone.
    auto* made = static_cast<host::AudioKeep*>(
        HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(host::AudioKeep)));
    if (made == nullptr) {
        // Then only this load keeps it; the next makes its own engine.
        static host::AudioKeep fallback{};
        made = &fallback;
    } else {
        std::snprintf(value, sizeof value, "%llx",
                      static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(made)));
        SetEnvironmentVariableA(name, value);
    }
    made->layout = host::kAudioKeepLayout;
    return made;
}

}  // namespace

namespace host {

std::int32_t XAudio2Create(AudioEngine* engine, std::uint32_t flags, std::uint32_t processor) {
    *engine = nullptr;
    const XAudio2Library& library = Library();
    if (FAILED(library.failure)) {
        return library.failure;
    }
    void* created = nullptr;
    const HRESULT result =
        library.createWithVersionInfo != nullptr
            ? library.createWithVersionInfo(&created, flags, processor, kWindows10Version)
            : library.create(&created, flags, processor);
    if (SUCCEEDED(result)) {
        *engine = static_cast<AudioEngine>(created);
    }
    return result;
}

std::int32_t CreateMasteringVoice(AudioEngine engine, AudioMasteringVoice* voice,
                                  std::uint32_t inputChannels, std::uint32_t inputSampleRate,
                                  std::uint32_t flags, std::uint32_t streamCategory) {
    *voice = nullptr;
    void* created = nullptr;
    const HRESULT result = xaudio2::MethodOf<xaudio2::CreateMasteringVoiceMethod>(
        engine, xaudio2::kCreateMasteringVoice)(engine, &created, inputChannels, inputSampleRate,
                                                flags, nullptr, nullptr, streamCategory);
    if (SUCCEEDED(result)) {
        *voice = static_cast<AudioMasteringVoice>(created);
    }
    return result;
}

std::int32_t CreateSourceVoice(AudioEngine engine, AudioSourceVoice* voice,
                               const WaveFormat* format, std::uint32_t flags,
                               float maxFrequencyRatio) {
    *voice = nullptr;
    void* created = nullptr;
    const HRESULT result =
        xaudio2::MethodOf<xaudio2::CreateSourceVoiceMethod>(engine, xaudio2::kCreateSourceVoice)(
            engine, &created, format, flags, maxFrequencyRatio, nullptr, nullptr, nullptr);
    if (SUCCEEDED(result)) {
        *voice = static_cast<AudioSourceVoice>(created);
    }
    return result;
}

std::int32_t SetVolume(AudioSourceVoice voice, float volume) {
    return xaudio2::MethodOf<xaudio2::SetVolumeMethod>(voice, xaudio2::kSetVolume)(
        voice, volume, xaudio2::kCommitNow);
}

std::int32_t SetFrequencyRatio(AudioSourceVoice voice, float ratio) {
    return xaudio2::MethodOf<xaudio2::SetFrequencyRatioMethod>(voice, xaudio2::kSetFrequencyRatio)(
        voice, ratio, xaudio2::kCommitNow);
}

std::int32_t SubmitSourceBuffer(AudioSourceVoice voice, const AudioBuffer* buffer) {
    const xaudio2::Buffer native{buffer->flags,      buffer->audioBytes, buffer->audioData,
                                 buffer->playBegin,  buffer->playLength, buffer->loopBegin,
                                 buffer->loopLength, buffer->loopCount,  buffer->context};
    return xaudio2::MethodOf<xaudio2::SubmitSourceBufferMethod>(
        voice, xaudio2::kSubmitSourceBuffer)(voice, &native, nullptr);
}

std::int32_t StartVoice(AudioSourceVoice voice) {
    return xaudio2::MethodOf<xaudio2::StartMethod>(voice, xaudio2::kStart)(voice, 0,
                                                                           xaudio2::kCommitNow);
}

std::int32_t StopVoice(AudioSourceVoice voice) {
    return xaudio2::MethodOf<xaudio2::StopMethod>(voice, xaudio2::kStop)(voice, 0,
                                                                         xaudio2::kCommitNow);
}

void GetVoiceState(AudioSourceVoice voice, AudioVoiceState* state) {
    xaudio2::VoiceState native{};
    xaudio2::MethodOf<xaudio2::GetStateMethod>(voice, xaudio2::kGetState)(voice, &native, 0);
    state->buffersQueued = native.buffersQueued;
    state->samplesPlayed = native.samplesPlayed;
}

void DestroyVoice(AudioSourceVoice voice) {
    xaudio2::MethodOf<xaudio2::DestroyVoiceMethod>(voice, xaudio2::kDestroyVoice)(voice);
}

std::uint8_t* AllocateAudioData(std::uint32_t bytes) {
    return static_cast<std::uint8_t*>(HeapAlloc(GetProcessHeap(), 0, bytes));
}

void FreeAudioData(const std::uint8_t* data) {
    if (data != nullptr) {
        HeapFree(GetProcessHeap(), 0, const_cast<std::uint8_t*>(data));
    }
}

AudioKeep& ProcessAudioKeep() {
    static AudioKeep* const keep = FindOrMakeKeep();
    return *keep;
}

}  // namespace host
