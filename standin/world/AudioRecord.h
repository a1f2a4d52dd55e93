// What the plug-in did with the audio engine, call by call. The Linux stand-in plays the
// engine itself: every source voice has a timeline of its calls, stamped with the frame and
// tick, and a play position that moves on in simulated time, so its state can be asked at
// any tick and what it played can be mixed afterwards. A Windows session watches the real
// XAudio2 and records what the plug-in made there.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Host.h"

namespace standin {

constexpr std::int32_t kAudioFailed = static_cast<std::int32_t>(0x80004005u);  // E_FAIL
// XAUDIO2_E_INVALID_CALL: how XAudio2 answers a call it refuses.
constexpr std::int32_t kAudioInvalidCall = static_cast<std::int32_t>(0x88960001u);

struct AudioCall {
    std::string name;  // as XAudio2 names it: "XAudio2Create", "SetVolume", ...
    std::int32_t result;
};

struct AudioEngineRecord {
    host::AudioEngine handle;
    std::uint32_t flags;
    std::uint32_t processor;
};

struct AudioMasteringVoiceRecord {
    host::AudioMasteringVoice handle;
    std::uint32_t inputChannels = 0;
    std::uint32_t inputSampleRate = 0;
    std::uint32_t flags = 0;
    std::uint32_t streamCategory = 0;
};

// One call on a source voice, as made.
struct AudioVoiceEvent {
    enum class Kind { Create, Volume, FrequencyRatio, Submit, Start, Stop, Destroy };
    Kind kind;
    int frame;
    std::uint32_t tick;
    float value = 0.0f;  // the volume or the frequency ratio asked for
    int buffer = -1;     // Submit: the index into the voice's buffers
    std::int32_t result = 0;
};

// Samples as a voice was given them, copied at submission; voices given the same bytes
// share one copy.
using SampleCopy = std::shared_ptr<const std::vector<std::uint8_t>>;

struct SubmittedBuffer {
    // As submitted, with the context left out: the stand-in keeps no pointer of the
    // plug-in's. The data pointer is the host's own memory (AllocateAudioData).
    host::AudioBuffer description;
    SampleCopy samples;
    bool changeReported = false;
};

// Where a voice is in its queue of buffers.
struct VoicePlayback {
    bool running = false;
    std::deque<int> queue;  // indices into the voice's buffers, the one playing first
    double position = 0.0;  // in sample frames of the buffer playing
    std::uint32_t loopsDone = 0;
    double framesPlayed = 0.0;
    float ratio = 1.0f;  // as the engine plays it: the ratio asked for, within its limits
};

struct AudioVoiceRecord {
    host::AudioSourceVoice handle = nullptr;
    host::WaveFormat format{};
    std::vector<std::uint8_t> formatBytes;  // the record and its extra bytes, as read
    std::uint32_t flags = 0;
    float maxFrequencyRatio = 0.0f;
    std::vector<float> volumes;          // as asked, in order
    std::vector<float> frequencyRatios;  // as asked, in order
    std::vector<SubmittedBuffer> buffers;
    std::vector<AudioVoiceEvent> timeline;
    int starts = 0;
    int stops = 0;
    bool playing = false;  // started and not stopped since
    bool destroyed = false;

    VoicePlayback playback;
    std::uint32_t playedTo = 0;  // the tick the playback has been moved to

    // Whether a buffer it was given loops (the idle loop).
    bool Loops() const;
    std::uint32_t BuffersQueued() const {
        return static_cast<std::uint32_t>(playback.queue.size());
    }
};

struct AudioRecord {
    // What the next engine, mastering voice or source voice creation answers; a failure makes
    // nothing.
    std::int32_t engineResult = 0;
    std::int32_t masteringVoiceResult = 0;
    std::int32_t sourceVoiceResult = 0;

    std::vector<AudioCall> calls;           // every call, in order, failed ones included
    std::deque<AudioEngineRecord> engines;  // engines made; a deque keeps handles stable
    std::deque<AudioMasteringVoiceRecord> masteringVoices;
    std::deque<AudioVoiceRecord> voices;  // source voices made, destroyed ones included
    std::string library;                  // Windows: the file the real engine came from

    // The process's record that the plug-in hands from one load to the next.
    host::AudioKeep keep{};
    // Sample data handed out and not yet freed, by address; and the most asked for at once.
    std::map<const std::uint8_t*, std::vector<std::uint8_t>> allocations;
    std::uint32_t largestAllocation = 0;
    // Every distinct run of samples voices were given, for the mix.
    std::vector<SampleCopy> sampleCopies;

    int CountMasteringVoices() const;
    int CountCalls(const std::string& name) const;
    // Source voices made and not destroyed; of those, the ones playing (started, not
    // stopped, something queued), and of those, the ones looping.
    int LiveSourceVoices() const;
    int PlayingSourceVoices() const;
    int LoopingSourceVoices() const;
    std::size_t LiveAudioData() const { return allocations.size(); }
    // Moves every live source voice's playback on to `tick`, checking that the samples it
    // may read are still there and unchanged.
    void AdvanceTo(std::uint32_t tick);
};

// Moves a playback on by `frames` sample frames of its buffers (at the engine's ratio already
// applied): through loops and from buffer to buffer, dropping buffers played to their end.
void StepPlayback(VoicePlayback& playback, const AudioVoiceRecord& voice, double frames);

// What the source voices played, mixed: mono 16-bit samples at `sampleRate` from `fromTick`
// to `toTick`, replayed from each voice's timeline with its volumes and frequency ratios.
std::vector<std::int16_t> MixVoices(const AudioRecord& audio, std::uint32_t fromTick,
                                    std::uint32_t toTick, int sampleRate);

// The same mix made piece by piece as a session goes on (the browser playground mixes each
// frame): each voice keeps its place in its timeline and its playback from one piece to the
// next, so a piece costs what it holds rather than the whole session replayed again, and the
// pieces put together are the whole mix, sample for sample.
class VoiceMixer {
public:
    VoiceMixer(std::uint32_t fromTick, int sampleRate);
    // What the voices played from where the last piece ended (`fromTick` at first) to `toTick`.
    std::vector<std::int16_t> MixTo(const AudioRecord& audio, std::uint32_t toTick);

private:
    struct Voice {
        std::size_t next = 0;  // the first event of its timeline not yet played
        VoicePlayback playback;
        float volume = 1.0f;
        bool started = false;  // its first event played
        bool destroyed = false;
        std::int64_t at = 0;  // the sample its playback has reached, from `fromTick`
    };
    std::int64_t SampleAtTick(std::uint32_t tick) const;
    void MixVoice(const AudioVoiceRecord& voice, Voice& v, std::uint32_t toTick, std::int64_t from,
                  std::vector<float>& mix) const;

    std::uint32_t originTick_;
    std::uint32_t mixedToTick_;
    int sampleRate_;
    std::vector<Voice> voices_;  // by the record's voices, in order
};
// Writes mono 16-bit PCM samples as a WAV file; false when it cannot.
bool WriteWavFile(const std::string& path, const std::vector<std::int16_t>& samples,
                  int sampleRate);
// Each looping voice's volume and frequency ratio from `fromTick` to `toTick` as the plug-in
// set them, as JSON steps in seconds from `fromTick` (scripts/plot-engine-sound.py draws them):
// {"from", "to", "voices": [{"made", "ended" (null while it plays), "maxFrequencyRatio",
// "volume": [[s, value], ...], "frequencyRatio": [[s, value], ...]}]}.
std::string IdleVoiceSteps(const AudioRecord& audio, std::uint32_t fromTick, std::uint32_t toTick);

}  // namespace standin
