// Watches what the plug-in does with the real XAudio2, without its knowing: its import of
// GetProcAddress is pointed at a watcher that hands back our own XAudio2 entries; they call
// the real ones and record the outcome in the world's audio record. The engine's voice
// creation, and a source voice's submit, start, stop and destruction, are watched the same
// way, through their method tables. The plug-in gets the real results.
// World.h first: through Host.h it names Win32 constants that <windows.h> makes macros.
#include "world/World.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "WindowsHost.h"
#include "platform/windows/XAudio2Interface.h"

namespace standin {

namespace {

xaudio2::CreateWithVersionInfo realCreateWithVersionInfo = nullptr;
xaudio2::Create realCreate = nullptr;
xaudio2::CreateMasteringVoiceMethod realCreateMasteringVoice = nullptr;
xaudio2::CreateSourceVoiceMethod realCreateSourceVoice = nullptr;
xaudio2::DestroyVoiceMethod realDestroyVoice = nullptr;
xaudio2::StartMethod realStart = nullptr;
xaudio2::StopMethod realStop = nullptr;
xaudio2::SubmitSourceBufferMethod realSubmitSourceBuffer = nullptr;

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
    void** table = xaudio2::MethodsOf(object);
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

HRESULT WINAPI WatchedSubmitSourceBuffer(void* voice, const xaudio2::Buffer* buffer,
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
    }
    return result;
}

HRESULT WINAPI WatchedStart(void* voice, UINT32 flags, UINT32 operationSet) {
    const HRESULT result = realStart(voice, flags, operationSet);
    if (AudioVoiceRecord* record = Find(voice); record != nullptr && SUCCEEDED(result)) {
        record->starts += 1;
        record->playing = true;
    }
    return result;
}

HRESULT WINAPI WatchedStop(void* voice, UINT32 flags, UINT32 operationSet) {
    const HRESULT result = realStop(voice, flags, operationSet);
    if (AudioVoiceRecord* record = Find(voice); record != nullptr && SUCCEEDED(result)) {
        record->stops += 1;
        record->playing = false;
    }
    return result;
}

void WINAPI WatchedDestroyVoice(void* voice) {
    AudioVoiceRecord* record = Find(voice);
    realDestroyVoice(voice);
    if (record != nullptr) {
        record->destroyed = true;
        record->playing = false;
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
        TheWorld().audio.voices.push_back(made);
        Watch<xaudio2::DestroyVoiceMethod>(*voice, xaudio2::kDestroyVoice, &WatchedDestroyVoice,
                                           realDestroyVoice);
        Watch<xaudio2::StartMethod>(*voice, xaudio2::kStart, &WatchedStart, realStart);
        Watch<xaudio2::StopMethod>(*voice, xaudio2::kStop, &WatchedStop, realStop);
        Watch<xaudio2::SubmitSourceBufferMethod>(*voice, xaudio2::kSubmitSourceBuffer,
                                                 &WatchedSubmitSourceBuffer,
                                                 realSubmitSourceBuffer);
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
    Watch<xaudio2::CreateMasteringVoiceMethod>(engine, xaudio2::kCreateMasteringVoice,
                                               &WatchedCreateMasteringVoice,
                                               realCreateMasteringVoice);
    Watch<xaudio2::CreateSourceVoiceMethod>(engine, xaudio2::kCreateSourceVoice,
                                            &WatchedCreateSourceVoice, realCreateSourceVoice);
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
        realCreateWithVersionInfo = FunctionCast<xaudio2::CreateWithVersionInfo>(real);
        NoteLibrary(module);
        return FunctionCast<FARPROC>(&WatchedCreateWithVersionInfo);
    }
    if (std::strcmp(name, "XAudio2Create") == 0) {
        realCreate = FunctionCast<xaudio2::Create>(real);
        NoteLibrary(module);
        return FunctionCast<FARPROC>(&WatchedCreate);
    }
    return real;
}

// Points the module's import of `function` at `replacement`; false when it has none.
bool RedirectImport(HMODULE module, const char* function, void* replacement) {
    auto* base = reinterpret_cast<BYTE*>(module);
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

}  // namespace

bool WatchPluginAudio(void* module) {
    return RedirectImport(static_cast<HMODULE>(module), "GetProcAddress",
                          FunctionCast<void*>(&WatchingGetProcAddress));
}

}  // namespace standin
