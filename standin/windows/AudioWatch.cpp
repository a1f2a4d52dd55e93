// Watches what the plug-in does with the real XAudio2, without its knowing: its import of
// GetProcAddress is pointed at a watcher that hands back our own XAudio2 entries; they call
// the real ones, record the outcome in the world's audio record, and point the engine's
// CreateMasteringVoice at a watcher of the same kind. The plug-in gets the real results.
// World.h first: through Host.h it names Win32 constants that <windows.h> makes macros.
#include "world/World.h"

#include <windows.h>
#include <xaudio2.h>

#include <cstring>
#include <string>

#include "WindowsHost.h"

namespace standin {

namespace {

using CreateWithVersionInfo = HRESULT(WINAPI*)(IXAudio2**, UINT32, UINT32, DWORD);
using Create = HRESULT(WINAPI*)(IXAudio2**, UINT32, UINT32);
using CreateMasteringVoiceMethod = HRESULT(STDMETHODCALLTYPE*)(IXAudio2*, IXAudio2MasteringVoice**,
                                                               UINT32, UINT32, UINT32, LPCWSTR,
                                                               const XAUDIO2_EFFECT_CHAIN*,
                                                               AUDIO_STREAM_CATEGORY);

// IXAudio2's slots: IUnknown's three, RegisterForCallbacks, UnregisterForCallbacks,
// CreateSourceVoice, CreateSubmixVoice, then CreateMasteringVoice.
constexpr int kCreateMasteringVoiceSlot = 7;

CreateWithVersionInfo realCreateWithVersionInfo = nullptr;
Create realCreate = nullptr;
CreateMasteringVoiceMethod realCreateMasteringVoice = nullptr;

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

HRESULT STDMETHODCALLTYPE WatchedCreateMasteringVoice(IXAudio2* engine,
                                                      IXAudio2MasteringVoice** voice,
                                                      UINT32 channels, UINT32 sampleRate,
                                                      UINT32 flags, LPCWSTR device,
                                                      const XAUDIO2_EFFECT_CHAIN* effects,
                                                      AUDIO_STREAM_CATEGORY category) {
    const HRESULT result = realCreateMasteringVoice(engine, voice, channels, sampleRate, flags,
                                                    device, effects, category);
    Record("CreateMasteringVoice", result);
    if (SUCCEEDED(result)) {
        AudioVoiceRecord made;
        made.handle = reinterpret_cast<host::AudioVoice>(static_cast<IXAudio2Voice*>(*voice));
        made.mastering = true;
        TheWorld().audio.voices.push_back(made);
    }
    return result;
}

void NoteEngine(IXAudio2* engine, UINT32 flags, UINT32 processor) {
    TheWorld().audio.engines.push_back(
        AudioEngineRecord{reinterpret_cast<host::AudioEngine>(engine), flags, processor});
    // Every engine shares its class's table: watch it once.
    void** table = *reinterpret_cast<void***>(engine);
    void* watcher = FunctionCast<void*>(&WatchedCreateMasteringVoice);
    if (table[kCreateMasteringVoiceSlot] != watcher) {
        realCreateMasteringVoice =
            FunctionCast<CreateMasteringVoiceMethod>(table[kCreateMasteringVoiceSlot]);
        Replace(&table[kCreateMasteringVoiceSlot], watcher);
    }
}

HRESULT WINAPI WatchedCreateWithVersionInfo(IXAudio2** engine, UINT32 flags, UINT32 processor,
                                            DWORD version) {
    const HRESULT result = realCreateWithVersionInfo(engine, flags, processor, version);
    Record("XAudio2CreateWithVersionInfo", result);
    if (SUCCEEDED(result)) {
        NoteEngine(*engine, flags, processor);
    }
    return result;
}

HRESULT WINAPI WatchedCreate(IXAudio2** engine, UINT32 flags, UINT32 processor) {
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
        realCreateWithVersionInfo = FunctionCast<CreateWithVersionInfo>(real);
        NoteLibrary(module);
        return FunctionCast<FARPROC>(&WatchedCreateWithVersionInfo);
    }
    if (std::strcmp(name, "XAudio2Create") == 0) {
        realCreate = FunctionCast<Create>(real);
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
