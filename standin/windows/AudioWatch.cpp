// Watches what the plug-in does with the real XAudio2, without its knowing: its import of
// GetProcAddress is pointed at a watcher that hands back our own XAudio2 entries; they call
// the real ones and record the outcome in the world's audio record. The engine's voice
// creation, and a source voice's volume, frequency ratio, submit, start, stop and
// destruction, are watched the same way, through their method tables. The plug-in gets the
// real results.
//
// The tables are read here by XAudio2 2.9's documented layout, written down a second time
// below and never taken from the plug-in's constants: a slot the plug-in gets wrong then
// calls a method nobody watches, and the record shows the call missing.
// World.h first: through Host.h it names Win32 constants that <windows.h> makes macros.
#include "world/World.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "WindowsHost.h"

namespace standin {

namespace {

// IXAudio2 (after IUnknown's three) and IXAudio2Voice, then IXAudio2SourceVoice's own, each in
// the documented order: the slot of a method is its place in these lists.
enum EngineMethod {
    kQueryInterface,
    kAddRef,
    kRelease,
    kRegisterForCallbacks,
    kUnregisterForCallbacks,
    kCreateSourceVoice,
    kCreateSubmixVoice,
    kCreateMasteringVoice,
    kStartEngine,
    kStopEngine,
    kCommitChanges,
    kGetPerformanceData,
    kSetDebugConfiguration,
};
enum SourceVoiceMethod {
    kGetVoiceDetails,
    kSetOutputVoices,
    kSetEffectChain,
    kEnableEffect,
    kDisableEffect,
    kGetEffectState,
    kSetEffectParameters,
    kGetEffectParameters,
    kSetFilterParameters,
    kGetFilterParameters,
    kSetOutputFilterParameters,
    kGetOutputFilterParameters,
    kSetVolume,
    kGetVolume,
    kSetChannelVolumes,
    kGetChannelVolumes,
    kSetOutputMatrix,
    kGetOutputMatrix,
    kDestroyVoice,
    // IXAudio2SourceVoice
    kStart,
    kStop,
    kSubmitSourceBuffer,
    kFlushSourceBuffers,
    kDiscontinuity,
    kExitLoop,
    kGetState,
    kSetFrequencyRatio,
    kGetFrequencyRatio,
    kSetSourceSampleRate,
};

// XAUDIO2_BUFFER, packed as XAudio2 declares its records.
#pragma pack(push, 1)
struct XAudio2Buffer {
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
#pragma pack(pop)

using CreateWithVersionInfoEntry = HRESULT(WINAPI*)(void** engine, UINT32 flags, UINT32 processor,
                                                    DWORD version);
using CreateEntry = HRESULT(WINAPI*)(void** engine, UINT32 flags, UINT32 processor);
using CreateSourceVoiceMethod = HRESULT(WINAPI*)(void* engine, void** voice, const void* format,
                                                 UINT32 flags, float maxFrequencyRatio,
                                                 void* callback, const void* sends,
                                                 const void* effects);
using CreateMasteringVoiceMethod = HRESULT(WINAPI*)(void* engine, void** voice, UINT32 channels,
                                                    UINT32 sampleRate, UINT32 flags,
                                                    const wchar_t* device, const void* effects,
                                                    UINT32 category);
using SetVolumeMethod = HRESULT(WINAPI*)(void* voice, float volume, UINT32 operationSet);
using DestroyVoiceMethod = void(WINAPI*)(void* voice);
using StartMethod = HRESULT(WINAPI*)(void* voice, UINT32 flags, UINT32 operationSet);
using StopMethod = HRESULT(WINAPI*)(void* voice, UINT32 flags, UINT32 operationSet);
using SubmitSourceBufferMethod = HRESULT(WINAPI*)(void* voice, const XAudio2Buffer* buffer,
                                                  const void* wmaPackets);
using SetFrequencyRatioMethod = HRESULT(WINAPI*)(void* voice, float ratio, UINT32 operationSet);

CreateWithVersionInfoEntry realCreateWithVersionInfo = nullptr;
CreateEntry realCreate = nullptr;
CreateMasteringVoiceMethod realCreateMasteringVoice = nullptr;
CreateSourceVoiceMethod realCreateSourceVoice = nullptr;
DestroyVoiceMethod realDestroyVoice = nullptr;
StartMethod realStart = nullptr;
StopMethod realStop = nullptr;
SubmitSourceBufferMethod realSubmitSourceBuffer = nullptr;
SetVolumeMethod realSetVolume = nullptr;
SetFrequencyRatioMethod realSetFrequencyRatio = nullptr;

template <class To, class From>
To FunctionCast(From function) {
    // Through void(*)() so that the conversion between function types is explicit.
    return reinterpret_cast<To>(reinterpret_cast<void (*)()>(function));
}

void Record(const char* call, HRESULT result) {
    TheWorld().audio.calls.push_back(AudioCall{call, static_cast<std::int32_t>(result)});
}

bool Replace(void** slot, void* replacement) {
    DWORD previous = 0;
    // Keeps the page executable, should code share it with the table.
    if (!VirtualProtect(slot, sizeof *slot, PAGE_EXECUTE_READWRITE, &previous)) {
        return false;
    }
    *slot = replacement;
    VirtualProtect(slot, sizeof *slot, previous, &previous);
    return true;
}

// Points a slot of an object's method table at `watcher`, keeping the real method; every
// object of the class shares the table, so it is done once.
template <class Method>
void Watch(void* object, int slot, Method watcher, Method& real) {
    void** table = *static_cast<void***>(object);
    void* replacement = FunctionCast<void*>(watcher);
    if (table[slot] != replacement) {
        real = FunctionCast<Method>(table[slot]);
        Replace(&table[slot], replacement);
    }
}

// The record of a source voice the plug-in made, or null.
AudioVoiceRecord* Find(void* voice) {
    auto& voices = TheWorld().audio.voices;
    for (auto it = voices.rbegin(); it != voices.rend(); ++it) {
        if (it->handle == static_cast<host::AudioSourceVoice>(voice) && !it->destroyed) {
            return &*it;
        }
    }
    return nullptr;
}

// A call on a voice, stamped as the Linux stand-in stamps it, so the two timelines compare.
AudioVoiceEvent Stamped(AudioVoiceEvent::Kind kind, HRESULT result, float value = 0.0f) {
    const World& world = TheWorld();
    AudioVoiceEvent event{kind, world.frame, world.tick};
    event.value = value;
    event.result = static_cast<std::int32_t>(result);
    return event;
}

// A volume or frequency ratio the real voice took, in its list and on the voice's timeline.
void RecordSetting(void* voice, HRESULT result, std::vector<float> AudioVoiceRecord::*list,
                   AudioVoiceEvent::Kind kind, float value) {
    if (AudioVoiceRecord* record = Find(voice); record != nullptr && SUCCEEDED(result)) {
        (record->*list).push_back(value);
        record->timeline.push_back(Stamped(kind, result, value));
    }
}

HRESULT WINAPI WatchedSetVolume(void* voice, float volume, UINT32 operationSet) {
    const HRESULT result = realSetVolume(voice, volume, operationSet);
    RecordSetting(voice, result, &AudioVoiceRecord::volumes, AudioVoiceEvent::Kind::Volume, volume);
    return result;
}

HRESULT WINAPI WatchedSetFrequencyRatio(void* voice, float ratio, UINT32 operationSet) {
    const HRESULT result = realSetFrequencyRatio(voice, ratio, operationSet);
    RecordSetting(voice, result, &AudioVoiceRecord::frequencyRatios,
                  AudioVoiceEvent::Kind::FrequencyRatio, ratio);
    return result;
}

HRESULT WINAPI WatchedSubmitSourceBuffer(void* voice, const XAudio2Buffer* buffer,
                                         const void* wmaPackets) {
    const HRESULT result = realSubmitSourceBuffer(voice, buffer, wmaPackets);
    AudioVoiceRecord* record = Find(voice);
    if (SUCCEEDED(result) && record != nullptr && buffer != nullptr) {
        SubmittedBuffer submitted;
        // Only the sizes and the loop: the samples stay the plug-in's.
        submitted.description =
            host::AudioBuffer{buffer->flags,      buffer->audioBytes, nullptr,
                              buffer->playBegin,  buffer->playLength, buffer->loopBegin,
                              buffer->loopLength, buffer->loopCount,  nullptr};
        record->buffers.push_back(submitted);
        record->playback.queue.push_back(static_cast<int>(record->buffers.size()) - 1);
        AudioVoiceEvent event = Stamped(AudioVoiceEvent::Kind::Submit, result);
        event.buffer = static_cast<int>(record->buffers.size()) - 1;
        record->timeline.push_back(event);
    }
    return result;
}

HRESULT WINAPI WatchedStart(void* voice, UINT32 flags, UINT32 operationSet) {
    const HRESULT result = realStart(voice, flags, operationSet);
    if (AudioVoiceRecord* record = Find(voice); record != nullptr && SUCCEEDED(result)) {
        record->starts += 1;
        record->playing = true;
        record->timeline.push_back(Stamped(AudioVoiceEvent::Kind::Start, result));
    }
    return result;
}

HRESULT WINAPI WatchedStop(void* voice, UINT32 flags, UINT32 operationSet) {
    const HRESULT result = realStop(voice, flags, operationSet);
    if (AudioVoiceRecord* record = Find(voice); record != nullptr && SUCCEEDED(result)) {
        record->stops += 1;
        record->playing = false;
        record->timeline.push_back(Stamped(AudioVoiceEvent::Kind::Stop, result));
    }
    return result;
}

void WINAPI WatchedDestroyVoice(void* voice) {
    AudioVoiceRecord* record = Find(voice);
    realDestroyVoice(voice);
    if (record != nullptr) {
        record->destroyed = true;
        record->playing = false;
        record->timeline.push_back(Stamped(AudioVoiceEvent::Kind::Destroy, S_OK));
    }
}

HRESULT WINAPI WatchedCreateSourceVoice(void* engine, void** voice, const void* format,
                                        UINT32 flags, float maxFrequencyRatio, void* callback,
                                        const void* sends, const void* effects) {
    const HRESULT result = realCreateSourceVoice(engine, voice, format, flags, maxFrequencyRatio,
                                                 callback, sends, effects);
    if (SUCCEEDED(result)) {
        AudioVoiceRecord made;
        made.handle = static_cast<host::AudioSourceVoice>(*voice);
        std::memcpy(&made.format, format, sizeof made.format);
        made.flags = flags;
        made.maxFrequencyRatio = maxFrequencyRatio;
        made.timeline.push_back(Stamped(AudioVoiceEvent::Kind::Create, result));
        TheWorld().audio.voices.push_back(made);
        Watch<SetVolumeMethod>(*voice, kSetVolume, &WatchedSetVolume, realSetVolume);
        Watch<DestroyVoiceMethod>(*voice, kDestroyVoice, &WatchedDestroyVoice, realDestroyVoice);
        Watch<StartMethod>(*voice, kStart, &WatchedStart, realStart);
        Watch<StopMethod>(*voice, kStop, &WatchedStop, realStop);
        Watch<SubmitSourceBufferMethod>(*voice, kSubmitSourceBuffer, &WatchedSubmitSourceBuffer,
                                        realSubmitSourceBuffer);
        Watch<SetFrequencyRatioMethod>(*voice, kSetFrequencyRatio, &WatchedSetFrequencyRatio,
                                       realSetFrequencyRatio);
    }
    return result;
}

HRESULT WINAPI WatchedCreateMasteringVoice(void* engine, void** voice, UINT32 channels,
                                           UINT32 sampleRate, UINT32 flags, const wchar_t* device,
                                           const void* effects, UINT32 category) {
    const HRESULT result = realCreateMasteringVoice(engine, voice, channels, sampleRate, flags,
                                                    device, effects, category);
    Record("CreateMasteringVoice", result);
    if (SUCCEEDED(result)) {
        TheWorld().audio.masteringVoices.push_back(AudioMasteringVoiceRecord{
            static_cast<host::AudioMasteringVoice>(*voice), channels, sampleRate, flags, category});
    }
    return result;
}

void NoteEngine(void* engine, UINT32 flags, UINT32 processor) {
    TheWorld().audio.engines.push_back(
        AudioEngineRecord{static_cast<host::AudioEngine>(engine), flags, processor});
    Watch<CreateMasteringVoiceMethod>(engine, kCreateMasteringVoice, &WatchedCreateMasteringVoice,
                                      realCreateMasteringVoice);
    Watch<CreateSourceVoiceMethod>(engine, kCreateSourceVoice, &WatchedCreateSourceVoice,
                                   realCreateSourceVoice);
}

HRESULT WINAPI WatchedCreateWithVersionInfo(void** engine, UINT32 flags, UINT32 processor,
                                            DWORD version) {
    const HRESULT result = realCreateWithVersionInfo(engine, flags, processor, version);
    Record("XAudio2CreateWithVersionInfo", result);
    if (SUCCEEDED(result)) {
        NoteEngine(*engine, flags, processor);
    }
    return result;
}

HRESULT WINAPI WatchedCreate(void** engine, UINT32 flags, UINT32 processor) {
    const HRESULT result = realCreate(engine, flags, processor);
    Record("XAudio2Create", result);
    if (SUCCEEDED(result)) {
        NoteEngine(*engine, flags, processor);
    }
    return result;
}

void NoteLibrary(HMODULE module) {
    char path[MAX_PATH] = {};
    if (GetModuleFileNameA(module, path, sizeof path) != 0) {
        TheWorld().audio.library = path;
    }
}

// What the plug-in gets when it looks a function up: the real address, except for the
// engine's entries. The real call's last error is left for the plug-in to read.
FARPROC WINAPI WatchingGetProcAddress(HMODULE module, LPCSTR name) {
    const FARPROC real = GetProcAddress(module, name);
    if (real == nullptr || IS_INTRESOURCE(name)) {
        return real;
    }
    if (std::strcmp(name, "XAudio2CreateWithVersionInfo") == 0) {
        realCreateWithVersionInfo = FunctionCast<CreateWithVersionInfoEntry>(real);
        NoteLibrary(module);
        return FunctionCast<FARPROC>(&WatchedCreateWithVersionInfo);
    }
    if (std::strcmp(name, "XAudio2Create") == 0) {
        realCreate = FunctionCast<CreateEntry>(real);
        NoteLibrary(module);
        return FunctionCast<FARPROC>(&WatchedCreate);
    }
    return real;
}

}  // namespace

bool RedirectImport(void* module, const char* function, void* replacement) {
    auto* base = static_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) {
        return false;
    }
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) {
        return false;
    }
    bool redirected = false;
    for (auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         library->Name != 0; ++library) {
        if (library->OriginalFirstThunk == 0) {
            continue;  // no names left to find the import by
        }
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0) {
                redirected |= Replace(reinterpret_cast<void**>(&slots->u1.Function), replacement);
            }
        }
    }
    return redirected;
}

bool WatchPluginAudio(void* module) {
    return RedirectImport(module, "GetProcAddress", FunctionCast<void*>(&WatchingGetProcAddress));
}

}  // namespace standin
