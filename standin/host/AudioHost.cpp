// The stand-in's audio engine: makes no sound, records every call in the world, and
// refuses what XAudio2 would crash on (a voice used after DestroyVoice, a source call on
// the mastering voice) as a contract violation.
#include <algorithm>

#include "host/Session.h"
#include "platform/Host.h"
#include "world/AudioRecord.h"
#include "world/World.h"

namespace standin {

int AudioRecord::CountMasteringVoices() const {
    return static_cast<int>(std::count_if(voices.begin(), voices.end(),
                                          [](const AudioVoiceRecord& v) { return v.mastering; }));
}

int AudioRecord::CountCalls(const std::string& name) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const AudioCall& c) { return c.name == name; }));
}

namespace {

// Refusals answer as XAudio2 does to a call it rejects.
constexpr std::int32_t kInvalidCall = static_cast<std::int32_t>(0x88960001u);

AudioRecord& Audio() {
    return TheWorld().audio;
}

std::int32_t Note(const char* name, std::int32_t result) {
    Audio().calls.push_back(AudioCall{name, result});
    return result;
}

bool KnownEngine(host::AudioEngine engine) {
    const auto& engines = Audio().engines;
    return engine != nullptr &&
           std::any_of(engines.begin(), engines.end(),
                       [&](const AudioEngineRecord& e) { return e.handle == engine; });
}

// The voice behind a handle, or null after reporting why it cannot be used.
AudioVoiceRecord* UsableVoice(host::AudioVoice voice, const char* call, bool sourceOnly) {
    auto& voices = Audio().voices;
    const auto found = std::find_if(voices.begin(), voices.end(),
                                    [&](const AudioVoiceRecord& v) { return v.handle == voice; });
    if (found == voices.end()) {
        Fail(std::string(call) + " on a voice the engine never made");
        return nullptr;
    }
    if (found->destroyed) {
        Fail(std::string(call) + " on a destroyed voice");
        return nullptr;
    }
    if (sourceOnly && found->mastering) {
        Fail(std::string(call) + " on the mastering voice; it takes a source voice");
        return nullptr;
    }
    return &*found;
}

}  // namespace

}  // namespace standin

namespace host {

using namespace standin;

std::int32_t XAudio2Create(AudioEngine* engine, std::uint32_t flags, std::uint32_t processor) {
    *engine = nullptr;
    AudioRecord& audio = Audio();
    if (audio.engineResult < 0) {
        return Note("XAudio2Create", audio.engineResult);
    }
    audio.engines.push_back(AudioEngineRecord{nullptr, flags, processor});
    // The record's address is the handle: unique and stable for the session.
    audio.engines.back().handle = reinterpret_cast<AudioEngine>(&audio.engines.back());
    *engine = audio.engines.back().handle;
    return Note("XAudio2Create", 0);
}

std::int32_t CreateMasteringVoice(AudioEngine engine, AudioVoice* voice) {
    *voice = nullptr;
    AudioRecord& audio = Audio();
    if (!KnownEngine(engine)) {
        Fail("CreateMasteringVoice on an engine that was never made");
        return Note("CreateMasteringVoice", kInvalidCall);
    }
    if (audio.masteringVoiceResult < 0) {
        return Note("CreateMasteringVoice", audio.masteringVoiceResult);
    }
    audio.voices.push_back(AudioVoiceRecord{});
    AudioVoiceRecord& made = audio.voices.back();
    made.handle = reinterpret_cast<AudioVoice>(&made);
    made.mastering = true;
    *voice = made.handle;
    return Note("CreateMasteringVoice", 0);
}

std::int32_t CreateSourceVoice(AudioEngine engine, AudioVoice* voice, const WaveFormat* format) {
    *voice = nullptr;
    AudioRecord& audio = Audio();
    if (!KnownEngine(engine) || format == nullptr) {
        Fail(format == nullptr ? "CreateSourceVoice without a wave format"
                               : "CreateSourceVoice on an engine that was never made");
        return Note("CreateSourceVoice", kInvalidCall);
    }
    if (audio.CountMasteringVoices() == 0) {
        // XAudio2 has nothing to send a source voice to before the mastering voice.
        return Note("CreateSourceVoice", kInvalidCall);
    }
    audio.voices.push_back(AudioVoiceRecord{});
    AudioVoiceRecord& made = audio.voices.back();
    made.handle = reinterpret_cast<AudioVoice>(&made);
    made.format = *format;
    *voice = made.handle;
    return Note("CreateSourceVoice", 0);
}

std::int32_t SetVolume(AudioVoice voice, float volume) {
    AudioVoiceRecord* record = UsableVoice(voice, "SetVolume", false);
    if (record == nullptr) {
        return Note("SetVolume", kInvalidCall);
    }
    record->volumes.push_back(volume);
    return Note("SetVolume", 0);
}

std::int32_t SetFrequencyRatio(AudioVoice voice, float ratio) {
    AudioVoiceRecord* record = UsableVoice(voice, "SetFrequencyRatio", true);
    if (record == nullptr) {
        return Note("SetFrequencyRatio", kInvalidCall);
    }
    record->frequencyRatios.push_back(ratio);
    return Note("SetFrequencyRatio", 0);
}

std::int32_t SubmitSourceBuffer(AudioVoice voice, const AudioBuffer* buffer) {
    AudioVoiceRecord* record = UsableVoice(voice, "SubmitSourceBuffer", true);
    if (record == nullptr || buffer == nullptr || buffer->audioData == nullptr ||
        buffer->audioBytes == 0) {
        return Note("SubmitSourceBuffer", kInvalidCall);
    }
    record->buffers.push_back(*buffer);
    return Note("SubmitSourceBuffer", 0);
}

std::int32_t StartVoice(AudioVoice voice) {
    AudioVoiceRecord* record = UsableVoice(voice, "Start", true);
    if (record == nullptr) {
        return Note("Start", kInvalidCall);
    }
    record->starts += 1;
    record->playing = true;
    return Note("Start", 0);
}

std::int32_t StopVoice(AudioVoice voice) {
    AudioVoiceRecord* record = UsableVoice(voice, "Stop", true);
    if (record == nullptr) {
        return Note("Stop", kInvalidCall);
    }
    record->stops += 1;
    record->playing = false;
    return Note("Stop", 0);
}

void DestroyVoice(AudioVoice voice) {
    AudioVoiceRecord* record = UsableVoice(voice, "DestroyVoice", false);
    if (record != nullptr) {
        record->destroyed = true;
        record->playing = false;
    }
    Note("DestroyVoice", record != nullptr ? 0 : kInvalidCall);
}

}  // namespace host
