// The sound bank: the audio engine, the clips of each sound type, WAV reading, one-shot
// clips, and the voices made for them.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <string>

#include "audio/EngineSound.h"
#include "runtime/Log.h"

namespace {

constexpr const char* kSoundFolder = "Kettlecoach";
constexpr float kOneShotVolume = 0.25f;
constexpr float kMaxFrequencyRatio = 2.0f;
constexpr std::int32_t kFailed = static_cast<std::int32_t>(0x80004005u);  // E_FAIL
// The plain PCM format chunk: the record without its extraSize.
constexpr std::uint32_t kPcmFormatBytes = 16;

struct SoundFiles {
    const char* type;
    const char* idle;
    const char* start;
    const char* stop;
};

constexpr SoundFiles kSoundTypes[] = {
    {"truck", "truckidle.wav", "truckstart.wav", "truckstop.wav"},
    {"bigtruck", "bigtruckidle.wav", "bigtruckstart.wav", "bigtruckstop.wav"},
    {"bat", "batidle.wav", "batstart.wav", "batstop.wav"},
    {"camaro", "camaroidle.wav", "camarostart.wav", "camarostop.wav"},
    {"electric", "electricidle.wav", "electricstart.wav", "electricstop.wav"},
    {"hellcat", "hellcatidle.wav", "hellcatstart.wav", "hellcatstop.wav"},
    {"heli", "heliidle.wav", "helistart.wav", "helistop.wav"},
    {"chopperbike", "chopperbikeidle.wav", "chopperbikestart.wav", "chopperbikestop.wav"},
    {"moped", "mopedidle.wav", "mopedstart.wav", "mopedstop.wav"},
    {"mustang", "mustangidle.wav", "mustangstart.wav", "mustangstop.wav"},
    {"oldtruck", "oldtruckidle.wav", "oldtruckstart.wav", "oldtruckstop.wav"},
    {"lambo", "lamboidle.wav", "lambostart.wav", "lambostop.wav"},
    {"lancer", "lanceridle.wav", "lancerstart.wav", "lancerstop.wav"},
    {"plane", "planeidle.wav", "planestart.wav", "planestop.wav"},
    {"jet", "jetidle.wav", "jetstart.wav", "jetstop.wav"},
    {"speedboat", "speedboatidle.wav", "speedboatstart.wav", "speedboatstop.wav"},
    {"sport", "sportcaridle.wav", "sportcarstart.wav", "sportcarstop.wav"},
    {"vintage", "vintageidle.wav", "vintagestart.wav", "vintagestop.wav"},
    {"xwing", "xwingidle.wav", "xwingstart.wav", "xwingstop.wav"},
    {"jetski", "jetskiidle.wav", "jetskistart.wav", "jetskistop.wav"},
    {"dirtbike", "dirtbikeidle.wav", "dirtbikestart.wav", "dirtbikestop.wav"},
};
// Any other sound type: the bat's idle loop between the f15078 start and stop clips.
constexpr SoundFiles kFallbackSounds = {"", "batidle.wav", "f15078start.wav", "f15078stop.wav"};

void SetPath(std::string& path, const char* file) {
    // Assigned in place: the paths are chosen again every frame.
    path.assign(kSoundFolder).append("\\").append(file);
}

// The last Windows error as a result. A call that failed without saying why must still read
// as a failure, never as 0.
std::int32_t FailureResult() {
    const std::int32_t result = HresultFromWin32(host::GetLastError());
    return result == 0 ? kFailed : result;
}

// Reads exactly `bytes`; a file that ends first is one that lies about its sizes.
std::int32_t ReadExactly(host::FileHandle file, void* destination, std::uint32_t bytes) {
    std::uint32_t read = 0;
    if (host::ReadFile(file, destination, bytes, &read) == 0) {
        return FailureResult();
    }
    return read == bytes ? 0 : HresultFromWin32(kErrorHandleEof);
}

std::int32_t ReadAt(host::FileHandle file, std::uint64_t offset, void* destination,
                    std::uint32_t bytes) {
    // The seek takes a signed 32-bit distance; no clip reaches that far.
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        return HresultFromWin32(kErrorHandleEof);
    }
    if (host::SetFilePointer(file, static_cast<std::int32_t>(offset), host::kFileBegin) ==
        host::kInvalidSetFilePointer) {
        return FailureResult();
    }
    return ReadExactly(file, destination, bytes);
}

// Reads the open WAV file; LoadWav closes it whatever the outcome.
std::int32_t ReadWav(host::FileHandle file, host::AudioBuffer& buffer, WaveFormatRecord& format) {
    const ChunkLocation riff = FindChunk(file, kChunkRiff);
    if (riff.result != 0) {
        return riff.result;
    }
    std::uint32_t form = 0;
    if (const std::int32_t result = ReadAt(file, riff.offset, &form, sizeof form); result != 0) {
        return result;
    }
    if (form != kChunkWave) {
        return 1;
    }

    const ChunkLocation fmt = FindChunk(file, kChunkFmt);
    if (fmt.result != 0) {
        return fmt.result;
    }
    // The whole chunk goes into the record, so that XAudio2 finds every byte extraSize
    // announces; a chunk too short for a format, or too long for any we play, is refused.
    if (fmt.size < kPcmFormatBytes || fmt.size > sizeof format) {
        return HresultFromWin32(kErrorInvalidData);
    }
    if (const std::int32_t result = ReadAt(file, fmt.offset, &format, fmt.size); result != 0) {
        return result;
    }
    if (fmt.size < sizeof(host::WaveFormat)) {
        format.format.extraSize = 0;  // the plain PCM record has none
    } else if (sizeof(host::WaveFormat) + format.format.extraSize > fmt.size) {
        return HresultFromWin32(kErrorInvalidData);
    }

    const ChunkLocation data = FindChunk(file, kChunkData);
    if (data.result != 0) {
        return data.result;
    }
    if (data.size == 0) {
        return HresultFromWin32(kErrorInvalidData);
    }
    // The declared size is believed only as far as the file holds it: its last byte is read
    // before anything of that size is allocated.
    std::uint8_t last = 0;
    if (const std::int32_t result =
            ReadAt(file, std::uint64_t{data.offset} + data.size - 1, &last, sizeof last);
        result != 0) {
        return result;
    }
    std::uint8_t* samples = host::AllocateAudioData(data.size);
    if (samples == nullptr) {
        return HresultFromWin32(kErrorOutOfMemory);
    }
    if (const std::int32_t result = ReadAt(file, data.offset, samples, data.size); result != 0) {
        host::FreeAudioData(samples);
        return result;
    }
    buffer.audioBytes = data.size;
    buffer.audioData = samples;
    buffer.flags = host::kAudioEndOfStream;
    return 0;
}

bool SoundsCanPlay() {
    return EngineSound.xaudio != nullptr && EngineSound.masteringVoice != nullptr;
}

// The samples of a voice that no longer reads them. The buffer description may still name
// them; it must not once they are gone.
void FreeSamples(const std::uint8_t* samples) {
    if (EngineSound.buffer.audioData == samples) {
        EngineSound.buffer.audioData = nullptr;
    }
    host::FreeAudioData(samples);
}

void Forget(host::KeptVoice& kept) {
    host::DestroyVoice(kept.voice);
    FreeSamples(kept.data);
    kept = host::KeptVoice{};
}

host::KeptVoice* FreeSlot() {
    for (host::KeptVoice& kept : host::ProcessAudioKeep().voices) {
        if (kept.voice == nullptr) {
            return &kept;
        }
    }
    return nullptr;
}

// What a player reads when the engine cannot be made: the usual reasons by name, any other
// by its result.
const char* EngineFailure(std::int32_t result) {
    switch (static_cast<std::uint32_t>(result)) {
        case static_cast<std::uint32_t>(HresultFromWin32(kErrorModuleNotFound)):
            return "xaudio2_9.dll could not be loaded";
        case static_cast<std::uint32_t>(HresultFromWin32(kErrorProcedureNotFound)):
            return "xaudio2_9.dll has no XAudio2 entry to create an engine";
        default:
            return "XAudio2 could not create an engine";
    }
}

void ReportNoSound(const char* why, std::int32_t result) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<std::uint32_t>(result));
    LogLine(std::cerr, std::string("AddonVehicles: no sound: ") + why + " (error " + code +
                           "); the vehicles run silently");
}

}  // namespace

void StartAudio() {
    if (EngineSound.xaudio != nullptr) {
        return;
    }
    host::AudioKeep& keep = host::ProcessAudioKeep();
    // A previous load of the plug-in went while these played: they end here, in a routine,
    // where waiting for the engine is safe.
    for (host::KeptVoice& kept : keep.voices) {
        if (kept.voice != nullptr) {
            Forget(kept);
        }
    }
    // A player without sound still has every vehicle, so a failure here is one line on why,
    // and nothing is tried again until the next load.
    if (keep.engine == nullptr) {
        host::AudioEngine engine = nullptr;
        const std::int32_t result = host::XAudio2Create(&engine, 0, host::kAudioDefaultProcessor);
        if (result < 0 || engine == nullptr) {
            ReportNoSound(EngineFailure(result), result);
            return;
        }
        keep.engine = engine;
    }
    EngineSound.xaudio = keep.engine;
    if (keep.masteringVoice == nullptr) {
        host::AudioMasteringVoice masteringVoice = nullptr;
        const std::int32_t result = host::CreateMasteringVoice(keep.engine, &masteringVoice, 0, 0,
                                                               0, host::kAudioCategoryGameEffects);
        if (result >= 0) {
            keep.masteringVoice = masteringVoice;
        } else {
            ReportNoSound("XAudio2 found no sound device to play on", result);
        }
    }
    EngineSound.masteringVoice = keep.masteringVoice;
}

void SelectSoundFiles(const std::string& soundType) {
    const SoundFiles* files = &kFallbackSounds;
    for (const SoundFiles& row : kSoundTypes) {
        if (soundType == row.type) {
            files = &row;
            break;
        }
    }
    SetPath(EngineSound.idlePath, files->idle);
    SetPath(EngineSound.startPath, files->start);
    SetPath(EngineSound.stopPath, files->stop);
}

// Chunk sizes are taken as they stand, with no pad byte after an odd one. Every step reads
// further into the file, and a read past its end is an error, so a walk through a file that
// lies about its sizes ends where the file does.
ChunkLocation FindChunk(host::FileHandle file, std::uint32_t id) {
    if (host::SetFilePointer(file, 0, host::kFileBegin) == host::kInvalidSetFilePointer) {
        return ChunkLocation{FailureResult()};
    }
    std::uint64_t offset = 0;
    std::uint64_t riffSize = 0;
    for (;;) {
        std::uint32_t header[2] = {};
        if (const std::int32_t result = ReadExactly(file, header, sizeof header); result != 0) {
            return ChunkLocation{result};
        }
        const std::uint32_t chunk = header[0];
        std::uint32_t size = header[1];
        if (chunk == kChunkRiff) {
            // The walk goes on inside the RIFF chunk, after its form type.
            riffSize = size;
            size = 4;
            std::uint32_t form = 0;
            if (const std::int32_t result = ReadExactly(file, &form, sizeof form); result != 0) {
                return ChunkLocation{result};
            }
        } else {
            // Seeking by such a size would go backwards; it runs off the end of any clip.
            if (size > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
                return ChunkLocation{HresultFromWin32(kErrorHandleEof)};
            }
            if (host::SetFilePointer(file, static_cast<std::int32_t>(size), host::kFileCurrent) ==
                host::kInvalidSetFilePointer) {
                return ChunkLocation{FailureResult()};
            }
        }
        offset += 8;
        if (chunk == id) {
            if (offset > std::numeric_limits<std::uint32_t>::max()) {
                return ChunkLocation{HresultFromWin32(kErrorHandleEof)};
            }
            return ChunkLocation{0, size, static_cast<std::uint32_t>(offset)};
        }
        offset += size;
        if (offset >= riffSize) {
            return ChunkLocation{1};
        }
    }
}

std::int32_t LoadWav(const std::string& path, host::AudioBuffer& buffer, WaveFormatRecord& format) {
    const host::FileHandle file = host::CreateFileA(path.c_str(), host::kGenericRead,
                                                    host::kFileShareRead, host::kOpenExisting);
    if (file == host::InvalidFileHandle()) {
        return FailureResult();
    }
    const std::int32_t result = ReadWav(file, buffer, format);
    host::CloseHandle(file);
    return result;
}

void PlayOneShot(const std::string& path) {
    // Without an engine to play it there is no reason to read the clip.
    if (!SoundsCanPlay()) {
        return;
    }
    WaveFormatRecord format{};
    if (LoadWav(path, EngineSound.buffer, format) != 0) {
        return;
    }
    EngineSound.buffer.loopCount = 0;
    // The voice made before this one is left to play to its end.
    if (!CreateClipVoice(format)) {
        return;
    }
    if (host::SetVolume(EngineSound.voice, kOneShotVolume) < 0) {
        return;
    }
    if (host::SubmitSourceBuffer(EngineSound.voice, &EngineSound.buffer) < 0) {
        return;
    }
    host::StartVoice(EngineSound.voice);
}

bool CreateClipVoice(const WaveFormatRecord& format) {
    const std::uint8_t* samples = EngineSound.buffer.audioData;
    host::KeptVoice* slot = FreeSlot();
    if (!SoundsCanPlay() || slot == nullptr) {
        FreeSamples(samples);
        return false;
    }
    host::AudioSourceVoice voice = nullptr;
    const std::int32_t result =
        host::CreateSourceVoice(EngineSound.xaudio, &voice, &format.format, 0, kMaxFrequencyRatio);
    EngineSound.voice = voice;
    if (result < 0 || voice == nullptr) {
        FreeSamples(samples);
        return false;
    }
    *slot = host::KeptVoice{voice, samples};
    return true;
}

void DestroyHeldVoice() {
    const host::AudioSourceVoice voice = EngineSound.voice;
    if (voice == nullptr) {
        return;
    }
    EngineSound.voice = nullptr;
    host::StopVoice(voice);
    host::DestroyVoice(voice);
    for (host::KeptVoice& kept : host::ProcessAudioKeep().voices) {
        if (kept.voice == voice) {
            FreeSamples(kept.data);
            kept = host::KeptVoice{};
        }
    }
}

// A voice has finished once it holds no buffer: a one-shot clip that played to its end, or
// a voice whose buffer was never accepted. Its samples are no longer read.
void ReleaseFinishedVoices() {
    for (host::KeptVoice& kept : host::ProcessAudioKeep().voices) {
        if (kept.voice == nullptr) {
            continue;
        }
        host::AudioVoiceState state{};
        host::GetVoiceState(kept.voice, &state);
        if (state.buffersQueued == 0) {
            if (EngineSound.voice == kept.voice) {
                EngineSound.voice = nullptr;
            }
            Forget(kept);
        }
    }
}
