// The audio engine on Windows: XAudio2 2.9 from the system folder, loaded when the plug-in
// first asks for an engine. It is never imported, so the plug-in still loads (and runs
// silently) where the library is missing.
#include "platform/Host.h"

#include <windows.h>
#include <xaudio2.h>

namespace {

// The processor is passed as its plain value: the header's default-processor constant
// means "any processor", which is not what the engine documents as its default.
using CreateWithVersionInfo = HRESULT(WINAPI*)(IXAudio2**, UINT32 flags, UINT32 processor,
                                               DWORD ntddiVersion);
using Create = HRESULT(WINAPI*)(IXAudio2**, UINT32 flags, UINT32 processor);

constexpr DWORD kSearchSystemFolderOnly = 0x800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
constexpr DWORD kWindows10Version = 0x0A00000C;   // the system version the engine may rely on

static_assert(sizeof(WAVEFORMATEX) == sizeof(host::WaveFormat), "WaveFormat is WAVEFORMATEX");

struct XAudio2Library {
    HMODULE module = nullptr;
    CreateWithVersionInfo createWithVersionInfo = nullptr;
    Create create = nullptr;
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

// Looked up once and kept for the life of the process: the engine's code must stay mapped
// as long as any engine made from it.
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
            Lookup<CreateWithVersionInfo>(found.module, "XAudio2CreateWithVersionInfo");
        found.create = Lookup<Create>(found.module, "XAudio2Create");
        if (found.createWithVersionInfo == nullptr && found.create == nullptr) {
            found.failure = LastErrorResult();
        }
        return found;
    }();
    return library;
}

IXAudio2* EngineOf(host::AudioEngine engine) {
    return reinterpret_cast<IXAudio2*>(engine);
}
IXAudio2Voice* VoiceOf(host::AudioVoice voice) {
    return reinterpret_cast<IXAudio2Voice*>(voice);
}
IXAudio2SourceVoice* SourceOf(host::AudioVoice voice) {
    return static_cast<IXAudio2SourceVoice*>(VoiceOf(voice));
}
host::AudioVoice HandleOf(IXAudio2Voice* voice) {
    return reinterpret_cast<host::AudioVoice>(voice);
}

}  // namespace

namespace host {

std::int32_t XAudio2Create(AudioEngine* engine, std::uint32_t flags, std::uint32_t processor) {
    *engine = nullptr;
    const XAudio2Library& library = Library();
    if (FAILED(library.failure)) {
        return library.failure;
    }
    IXAudio2* created = nullptr;
    const HRESULT result =
        library.createWithVersionInfo != nullptr
            ? library.createWithVersionInfo(&created, flags, processor, kWindows10Version)
            : library.create(&created, flags, processor);
    if (SUCCEEDED(result)) {
        *engine = reinterpret_cast<AudioEngine>(created);
    }
    return result;
}

std::int32_t CreateMasteringVoice(AudioEngine engine, AudioVoice* voice) {
    *voice = nullptr;
    IXAudio2MasteringVoice* created = nullptr;
    const HRESULT result = EngineOf(engine)->CreateMasteringVoice(&created);
    if (SUCCEEDED(result)) {
        *voice = HandleOf(created);
    }
    return result;
}

std::int32_t CreateSourceVoice(AudioEngine engine, AudioVoice* voice, const WaveFormat* format) {
    *voice = nullptr;
    IXAudio2SourceVoice* created = nullptr;
    const HRESULT result = EngineOf(engine)->CreateSourceVoice(
        &created, reinterpret_cast<const WAVEFORMATEX*>(format));
    if (SUCCEEDED(result)) {
        *voice = HandleOf(created);
    }
    return result;
}

std::int32_t SetVolume(AudioVoice voice, float volume) {
    return VoiceOf(voice)->SetVolume(volume);
}

std::int32_t SetFrequencyRatio(AudioVoice voice, float ratio) {
    return SourceOf(voice)->SetFrequencyRatio(ratio);
}

std::int32_t SubmitSourceBuffer(AudioVoice voice, const AudioBuffer* buffer) {
    XAUDIO2_BUFFER native{};
    native.Flags = buffer->flags;
    native.AudioBytes = buffer->audioBytes;
    native.pAudioData = buffer->audioData;
    native.PlayBegin = buffer->playBegin;
    native.PlayLength = buffer->playLength;
    native.LoopBegin = buffer->loopBegin;
    native.LoopLength = buffer->loopLength;
    native.LoopCount = buffer->loopCount;
    native.pContext = buffer->context;
    return SourceOf(voice)->SubmitSourceBuffer(&native);
}

std::int32_t StartVoice(AudioVoice voice) {
    return SourceOf(voice)->Start();
}

std::int32_t StopVoice(AudioVoice voice) {
    return SourceOf(voice)->Stop();
}

void DestroyVoice(AudioVoice voice) {
    VoiceOf(voice)->DestroyVoice();
}

}  // namespace host
