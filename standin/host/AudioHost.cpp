// The stand-in's audio engine. It makes no sound: it records every call in the world, and
// plays every source voice in simulated time (a play position that moves at the sample rate
// times the frequency ratio, through loops and to the end of the queue). It refuses what
// XAudio2 would crash on (a voice used after DestroyVoice, samples freed while a voice may
// read them, samples changed under a voice, an audio call from the library entry's detach)
// as a contract violation.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "host/Scheduler.h"
#include "host/Session.h"
#include "platform/Host.h"
#include "world/AudioRecord.h"
#include "world/World.h"

namespace standin {

namespace {

// XAudio2's limits.
constexpr float kMinFrequencyRatio = 1.0f / 1024.0f;
constexpr float kMaxFrequencyRatio = 1024.0f;
constexpr std::uint32_t kMinSampleRate = 1000;
constexpr std::uint32_t kMaxSampleRate = 200000;
constexpr std::uint16_t kMaxChannels = 64;
constexpr std::size_t kMaxQueuedBuffers = 64;
constexpr std::uint16_t kExtensibleExtraBytes = 22;

AudioRecord& Audio() {
    return TheWorld().audio;
}

// Hands the result back so that a return statement can record the call and answer it in one step.
// Refused calls are recorded too, with their error code.
std::int32_t Note(const char* name, std::int32_t result) {
    Audio().calls.push_back(AudioCall{name, result});
    return result;
}

// The plug-in's library entry runs under the loader's lock in the game, and the host ends the
// routines from inside its detach: XAudio2 may wait for its own thread there, which the lock
// can keep from ever answering. So no audio call may come from the detach.
bool InDetach() {
    // Read from the newest entry back, so the latest of the two markers decides: register then
    // unregister gives true, and a further register gives false again. With neither marker the
    // answer is false.
    const auto& calls = TheWorld().hostCalls;
    for (auto call = calls.rbegin(); call != calls.rend(); ++call) {
        if (*call == "scriptUnregister") {
            return true;
        }
        if (*call == "scriptRegister") {
            return false;
        }
    }
    return false;
}

// Whether an XAudio2 call may be made from here; reports why not.
bool MayCall(const char* call) {
    if (InDetach()) {
        Fail(std::string(call) +
             " from the library entry's detach, where the loader's lock can deadlock XAudio2");
        return false;
    }
    // The world's flag lifts this second rule alone. The detach was tested first and stays
    // forbidden whatever the flag says.
    if (Scheduler::CurrentName() == nullptr && !TheWorld().allowCallsOutsideRoutines) {
        Fail(std::string(call) + " from outside the script routines");
        return false;
    }
    return true;
}

// Fills in the kind and the time. Callers with more to tell set the event's value or buffer index
// afterwards, before they add it to the voice's timeline.
AudioVoiceEvent Stamp(AudioVoiceEvent::Kind kind) {
    const World& world = TheWorld();
    AudioVoiceEvent event{kind, world.frame, world.tick};
    return event;
}

// The handle is compared with the recorded ones and not followed, so a wild pointer is turned down
// without being read.
bool KnownEngine(host::AudioEngine engine) {
    const auto& engines = Audio().engines;
    return engine != nullptr &&
           std::any_of(engines.begin(), engines.end(),
                       [&](const AudioEngineRecord& e) { return e.handle == engine; });
}

// The voice behind a handle, moved on to the current tick, or null after reporting why it
// cannot be used.
AudioVoiceRecord* UsableVoice(host::AudioSourceVoice voice, const char* call) {
    auto& voices = Audio().voices;
    const auto found = std::find_if(voices.begin(), voices.end(),
                                    [&](const AudioVoiceRecord& v) { return v.handle == voice; });
    if (found == voices.end()) {
        Fail(std::string(call) + " on a voice the engine never made");
        return nullptr;
    }
    // Destroyed voices stay in the list, which is how a use after DestroyVoice can be told from a
    // handle that was never made.
    if (found->destroyed) {
        Fail(std::string(call) + " on a destroyed voice");
        return nullptr;
    }
    // Playback catches up before the caller changes anything, so the time already gone by is
    // played with the old ratio and running state. Without this, a ratio set at tick 500 would
    // also apply to the ticks before it.
    Audio().AdvanceTo(TheWorld().tick);
    return &*found;
}

// Whether XAudio2 would take the format for a source voice.
bool PlayableFormat(const host::WaveFormat& f, const std::vector<std::uint8_t>& bytes) {
    if (f.channels == 0 || f.channels > kMaxChannels || f.samplesPerSecond < kMinSampleRate ||
        f.samplesPerSecond > kMaxSampleRate) {
        return false;
    }
    std::uint16_t encoding = f.formatTag;
    if (f.formatTag == host::kWaveFormatExtensible) {
        // Must come before the copy below, which reads inside the extension and would run past the
        // vector if the extension were short.
        if (f.extraSize < kExtensibleExtraBytes) {
            return false;
        }
        // In an extensible record the sub-format follows the valid bits (2 bytes) and the channel
        // mask (4 bytes), and its first two bytes are the plain format tag. The copy avoids
        // reading a possibly unaligned address.
        std::memcpy(&encoding, bytes.data() + sizeof(host::WaveFormat) + 6, sizeof encoding);
    }
    const bool integer =
        encoding == host::kWaveFormatPcm && (f.bitsPerSample == 8 || f.bitsPerSample == 16 ||
                                             f.bitsPerSample == 24 || f.bitsPerSample == 32);
    const bool floating = encoding == host::kWaveFormatIeeeFloat && f.bitsPerSample == 32;
    // A block is one sample for every channel: 2 channels of 16 bits need a blockAlign of 2 * 16 /
    // 8 = 4, and any other value is refused.
    return (integer || floating) && f.blockAlign == f.channels * f.bitsPerSample / 8;
}

std::uint32_t FramesOf(const AudioVoiceRecord& voice, const host::AudioBuffer& buffer) {
    // The division drops an incomplete last frame: 10 bytes with a blockAlign of 4 give 2 frames.
    // The lower bound of 1 keeps a zero blockAlign from dividing by zero.
    return buffer.audioBytes / std::max<std::uint32_t>(voice.format.blockAlign, 1);
}

// Where a buffer starts playing, loops and ends, in sample frames.
struct Regions {
    double playBegin, playEnd, loopBegin, loopEnd;
};

// A length of 0 means "to the end": of the samples for the play region, of the play region for the
// loop. With 1000 frames, playBegin 100 and playLength 0, play runs from 100 to 1000; loopBegin
// 200 with loopLength 300 loops from 200 to 500. The sums are made in double, so a huge length
// gives a huge end that ValidRegions can refuse, not a wrapped small one.
Regions RegionsOf(const AudioVoiceRecord& voice, const host::AudioBuffer& b) {
    const double frames = FramesOf(voice, b);
    Regions r{};
    r.playBegin = b.playBegin;
    r.playEnd = b.playLength != 0 ? static_cast<double>(b.playBegin) + b.playLength : frames;
    r.loopBegin = b.loopBegin;
    r.loopEnd = b.loopLength != 0 ? static_cast<double>(b.loopBegin) + b.loopLength : r.playEnd;
    return r;
}

bool ValidRegions(const AudioVoiceRecord& voice, const host::AudioBuffer& b) {
    const Regions r = RegionsOf(voice, b);
    const double frames = FramesOf(voice, b);
    // An empty play region is refused as well as one that reaches past the samples.
    if (r.playBegin >= r.playEnd || r.playEnd > frames) {
        return false;
    }
    // The loop fields count only when the buffer loops. The loop must then lie inside the play
    // region and must not be empty, since StepPlayback divides by its length.
    return b.loopCount == 0 ||
           (r.loopBegin >= r.playBegin && r.loopBegin < r.loopEnd && r.loopEnd <= r.playEnd);
}

// The live block of samples [data, data + bytes) lies in, or null.
const std::vector<std::uint8_t>* OwningBlock(const std::uint8_t* data, std::uint32_t bytes) {
    auto& blocks = Audio().allocations;
    // upper_bound finds the first block that starts after the address, so the block before it is
    // the one candidate. With a block of 50 bytes at 100 and another at 300, address 120 leads to
    // the first: 30 bytes from there end at 150 and fit, 31 do not.
    auto after = blocks.upper_bound(data);
    if (after == blocks.begin()) {
        return nullptr;
    }
    const auto& [start, block] = *std::prev(after);
    const std::uint8_t* end = start + block.size();
    return data >= start && data + bytes <= end ? &block : nullptr;
}

// A copy of the samples, shared with any voice given the same bytes before.
SampleCopy CopyOf(const std::uint8_t* data, std::uint32_t bytes) {
    auto& copies = Audio().sampleCopies;
    for (const SampleCopy& copy : copies) {
        // The sizes are compared first, so memcmp reads no further than either block reaches.
        if (copy->size() == bytes && std::memcmp(copy->data(), data, bytes) == 0) {
            return copy;
        }
    }
    // The copy is separate from the caller's block, which lets AdvanceTo compare the two later and
    // notice a change.
    copies.push_back(std::make_shared<const std::vector<std::uint8_t>>(data, data + bytes));
    return copies.back();
}

// Whether a live voice may still read the samples at `data`.
const AudioVoiceRecord* ReaderOf(const std::uint8_t* start, std::size_t size) {
    for (const AudioVoiceRecord& voice : Audio().voices) {
        if (voice.destroyed) {
            continue;
        }
        // A stopped voice counts as a reader too, because its queue is kept and a later start
        // would go on reading. Played buffers have left the queue and no longer hold their
        // samples.
        for (int index : voice.playback.queue) {
            const std::uint8_t* data =
                voice.buffers[static_cast<std::size_t>(index)].description.audioData;
            // Checking the first byte is enough, since SubmitSourceBuffer accepts a buffer only if
            // it lies wholly inside one block.
            if (data >= start && data < start + size) {
                return &voice;
            }
        }
    }
    return nullptr;
}

std::string VoiceName(const AudioVoiceRecord& voice) {
    const auto& voices = Audio().voices;
    for (std::size_t i = 0; i < voices.size(); ++i) {
        // Compared by address, so the argument must be a reference into the record's own list; a
        // copy would get the unnumbered name. Voices are marked destroyed and not removed, so a
        // voice keeps its number, counted from 1.
        if (&voices[i] == &voice) {
            return "source voice " + std::to_string(i + 1);
        }
    }
    return "a source voice";
}

}  // namespace

// Looks through all submitted buffers, including those already played, because the list keeps them
// and only the queue shrinks.
bool AudioVoiceRecord::Loops() const {
    return std::any_of(buffers.begin(), buffers.end(),
                       [](const SubmittedBuffer& b) { return b.description.loopCount != 0; });
}

int AudioRecord::CountMasteringVoices() const {
    return static_cast<int>(masteringVoices.size());
}

// Refused calls count as well. The names are those given to Note, which for some functions are
// shorter: StartVoice is counted as "Start", StopVoice as "Stop" and GetVoiceState as "GetState".
int AudioRecord::CountCalls(const std::string& name) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const AudioCall& c) { return c.name == name; }));
}

int AudioRecord::LiveSourceVoices() const {
    return static_cast<int>(std::count_if(voices.begin(), voices.end(),
                                          [](const AudioVoiceRecord& v) { return !v.destroyed; }));
}

// A started voice with an empty queue does not count. The answer reflects the last AdvanceTo, as
// counting does not move playback on.
int AudioRecord::PlayingSourceVoices() const {
    return static_cast<int>(std::count_if(voices.begin(), voices.end(), [](const auto& v) {
        return !v.destroyed && v.playing && v.BuffersQueued() > 0;
    }));
}

int AudioRecord::LoopingSourceVoices() const {
    return static_cast<int>(std::count_if(voices.begin(), voices.end(), [](const auto& v) {
        return !v.destroyed && v.playing && v.BuffersQueued() > 0 && v.Loops();
    }));
}

// Brings the live voices up to the tick: the queued samples are checked first, then the play
// position moves. The order matters, because stepping takes finished buffers off the queue and
// they would escape the check although the voice was reading them during this time.
void AudioRecord::AdvanceTo(std::uint32_t tick) {
    for (AudioVoiceRecord& voice : voices) {
        // A voice already at this tick is left alone, so several audio calls within one tick
        // advance it once.
        if (voice.destroyed || voice.playedTo == tick) {
            continue;
        }
        // What the voice may read must be there and as it was given.
        for (int index : voice.playback.queue) {
            SubmittedBuffer& b = voice.buffers[static_cast<std::size_t>(index)];
            // A buffer is reported once; otherwise the same fault would be raised again at each
            // later tick while it stays queued.
            if (b.changeReported) {
                continue;
            }
            const std::uint8_t* data = b.description.audioData;
            // Comes before the comparison, because the address may be read only while its block is
            // still allocated.
            if (OwningBlock(data, b.description.audioBytes) == nullptr) {
                b.changeReported = true;
                Fail(VoiceName(voice) + " reads samples that were freed");
            } else if (std::memcmp(data, b.samples->data(), b.samples->size()) != 0) {
                b.changeReported = true;
                Fail(VoiceName(voice) + " reads samples that changed after they were submitted");
            }
        }
        // Ticks are milliseconds: 16 of them at 48000 samples per second and a ratio of 1 give 768
        // frames, and at a ratio of 0.5 they give 384. The test for a later tick also keeps the
        // unsigned subtraction from wrapping.
        if (voice.playback.running && tick > voice.playedTo) {
            const double seconds = (tick - voice.playedTo) / 1000.0;
            StepPlayback(voice.playback, voice,
                         seconds * voice.format.samplesPerSecond * voice.playback.ratio);
        }
        // Moved for stopped voices too, so the time spent stopped is not played all at once after
        // the next start.
        voice.playedTo = tick;
    }
}

// Spends the frames on the front buffer, one stretch at a time up to its loop end or play end, and
// carries the rest into the next stretch or buffer. Example: 1000 frames, a loop from 200 to 500
// with loopCount 1, and a step of 1400. The first stretch uses 500 and jumps back to 200, the
// second uses 800 and ends the buffer. The last 100 go to the next buffer, or are dropped if the
// queue is empty, leaving framesPlayed at 1300.
void StepPlayback(VoicePlayback& p, const AudioVoiceRecord& voice, double frames) {
    while (frames > 0.0 && !p.queue.empty()) {
        const host::AudioBuffer& b =
            voice.buffers[static_cast<std::size_t>(p.queue.front())].description;
        const Regions r = RegionsOf(voice, b);
        const bool forever = b.loopCount == host::kAudioLoopInfinite;
        // loopCount is the number of repeats, so a count of 2 plays the loop region three times.
        // After the last repeat the buffer runs on to its play end.
        const bool looping = b.loopCount != 0 && (forever || p.loopsDone < b.loopCount);
        const double end = looping ? r.loopEnd : r.playEnd;
        const double left = end - p.position;
        // A step that lands exactly on the end does not stop here: it goes on to the jump back or
        // to the removal of the buffer, so a finished buffer does not linger in the queue.
        if (frames < left) {
            p.position += frames;
            p.framesPlayed += frames;
            return;
        }
        p.framesPlayed += left;
        frames -= left;
        if (looping) {
            const double length = r.loopEnd - r.loopBegin;
            p.position = r.loopBegin;
            if (forever) {
                // Whole turns of an endless loop change nothing but the count.
                const double turns = std::floor(frames / length);
                // With a loop of 300 frames and 950 left, 3 turns add 900 to the count and leave
                // 50 for the next pass. A long gap between ticks thus costs no more than a short
                // one.
                p.framesPlayed += turns * length;
                frames -= turns * length;
            } else {
                p.loopsDone += 1;
            }
        } else {
            p.queue.pop_front();
            // The count belongs to the front buffer, so the next one must start from zero or it
            // would lose repeats.
            p.loopsDone = 0;
            // The next buffer starts at its own playBegin, which need not be 0. If nothing is
            // queued, SubmitSourceBuffer sets the position when a buffer arrives.
            if (!p.queue.empty()) {
                p.position =
                    voice.buffers[static_cast<std::size_t>(p.queue.front())].description.playBegin;
            }
        }
    }
}

}  // namespace standin

namespace host {

using namespace standin;

// The caller's handle is cleared before any check, so a failed call leaves null there and not an
// old value.
std::int32_t XAudio2Create(AudioEngine* engine, std::uint32_t flags, std::uint32_t processor) {
    *engine = nullptr;
    AudioRecord& audio = Audio();
    if (!MayCall("XAudio2Create")) {
        return Note("XAudio2Create", kAudioInvalidCall);
    }
    // A negative result set in the record makes creation fail with that code, and no engine is
    // recorded.
    if (audio.engineResult < 0) {
        return Note("XAudio2Create", audio.engineResult);
    }
    // The handle is null at first because the record's address is known only once it is in the
    // list.
    audio.engines.push_back(AudioEngineRecord{nullptr, flags, processor});
    // The record's address is the handle: unique and stable for the session.
    audio.engines.back().handle = reinterpret_cast<AudioEngine>(&audio.engines.back());
    *engine = audio.engines.back().handle;
    return Note("XAudio2Create", 0);
}

std::int32_t CreateMasteringVoice(AudioEngine engine, AudioMasteringVoice* voice,
                                  std::uint32_t inputChannels, std::uint32_t inputSampleRate,
                                  std::uint32_t flags, std::uint32_t streamCategory) {
    *voice = nullptr;
    AudioRecord& audio = Audio();
    if (!MayCall("CreateMasteringVoice")) {
        return Note("CreateMasteringVoice", kAudioInvalidCall);
    }
    if (!KnownEngine(engine)) {
        Fail("CreateMasteringVoice on an engine that was never made");
        return Note("CreateMasteringVoice", kAudioInvalidCall);
    }
    // As with the engine, a negative result set in the record is returned as the failure. It is
    // looked at after the contract checks, so misuse is still reported.
    if (audio.masteringVoiceResult < 0) {
        return Note("CreateMasteringVoice", audio.masteringVoiceResult);
    }
    audio.masteringVoices.push_back(
        AudioMasteringVoiceRecord{nullptr, inputChannels, inputSampleRate, flags, streamCategory});
    AudioMasteringVoiceRecord& made = audio.masteringVoices.back();
    made.handle = reinterpret_cast<AudioMasteringVoice>(&made);
    *voice = made.handle;
    return Note("CreateMasteringVoice", 0);
}

// Refusals come in two kinds. A breach of contract is reported through Fail and also returns an
// error, while a request XAudio2 itself would turn down, such as an unplayable format, just
// returns the error.
std::int32_t CreateSourceVoice(AudioEngine engine, AudioSourceVoice* voice,
                               const WaveFormat* format, std::uint32_t flags,
                               float maxFrequencyRatio) {
    *voice = nullptr;
    AudioRecord& audio = Audio();
    if (!MayCall("CreateSourceVoice")) {
        return Note("CreateSourceVoice", kAudioInvalidCall);
    }
    if (!KnownEngine(engine) || format == nullptr) {
        Fail(format == nullptr ? "CreateSourceVoice without a wave format"
                               : "CreateSourceVoice on an engine that was never made");
        return Note("CreateSourceVoice", kAudioInvalidCall);
    }
    if (audio.CountMasteringVoices() == 0) {
        // XAudio2 has nothing to send a source voice to before the mastering voice.
        return Note("CreateSourceVoice", kAudioInvalidCall);
    }
    if (audio.sourceVoiceResult < 0) {
        return Note("CreateSourceVoice", audio.sourceVoiceResult);
    }
    // XAudio2 reads the record and the extra bytes it announces (a plain PCM record has none
    // that count), so a shorter record is read past its end here as it would be there.
    const std::size_t length =
        sizeof(WaveFormat) + (format->formatTag == kWaveFormatPcm ? 0 : format->extraSize);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(format);
    // Copied before the format is judged, since PlayableFormat reads the extension from these
    // bytes. The voice keeps them afterwards.
    std::vector<std::uint8_t> formatBytes(bytes, bytes + length);
    // The lower limit is written as a negated comparison so that NaN is refused too; a plain "less
    // than" would let it through.
    if (!PlayableFormat(*format, formatBytes) || !(maxFrequencyRatio >= kMinFrequencyRatio) ||
        maxFrequencyRatio > kMaxFrequencyRatio) {
        return Note("CreateSourceVoice", kAudioInvalidCall);
    }
    audio.voices.push_back(AudioVoiceRecord{});
    AudioVoiceRecord& made = audio.voices.back();
    made.handle = reinterpret_cast<AudioSourceVoice>(&made);
    made.format = *format;
    made.formatBytes = std::move(formatBytes);
    made.flags = flags;
    made.maxFrequencyRatio = maxFrequencyRatio;
    // The voice's clock starts at its creation, so ticks before that are not counted as time to
    // play.
    made.playedTo = TheWorld().tick;
    made.timeline.push_back(Stamp(AudioVoiceEvent::Kind::Create));
    *voice = made.handle;
    return Note("CreateSourceVoice", 0);
}

std::int32_t SetVolume(AudioSourceVoice voice, float volume) {
    // If the call is not allowed here, the voice is not looked up, so one mistake gives one
    // report.
    AudioVoiceRecord* record = MayCall("SetVolume") ? UsableVoice(voice, "SetVolume") : nullptr;
    if (record == nullptr) {
        return Note("SetVolume", kAudioInvalidCall);
    }
    // The volume is recorded exactly as given and has no effect on simulated playback.
    record->volumes.push_back(volume);
    AudioVoiceEvent event = Stamp(AudioVoiceEvent::Kind::Volume);
    event.value = volume;
    record->timeline.push_back(event);
    return Note("SetVolume", 0);
}

std::int32_t SetFrequencyRatio(AudioSourceVoice voice, float ratio) {
    AudioVoiceRecord* record =
        MayCall("SetFrequencyRatio") ? UsableVoice(voice, "SetFrequencyRatio") : nullptr;
    if (record == nullptr) {
        return Note("SetFrequencyRatio", kAudioInvalidCall);
    }
    // The history and the timeline keep the ratio that was asked for, while playback uses the
    // clamped one. With a maximum of 2, a request for 4 is recorded as 4 and played at 2.
    record->frequencyRatios.push_back(ratio);
    // The engine keeps a ratio within the voice's own limits.
    record->playback.ratio = std::clamp(ratio, kMinFrequencyRatio, record->maxFrequencyRatio);
    AudioVoiceEvent event = Stamp(AudioVoiceEvent::Kind::FrequencyRatio);
    event.value = ratio;
    record->timeline.push_back(event);
    return Note("SetFrequencyRatio", 0);
}

std::int32_t SubmitSourceBuffer(AudioSourceVoice voice, const AudioBuffer* buffer) {
    AudioVoiceRecord* record =
        MayCall("SubmitSourceBuffer") ? UsableVoice(voice, "SubmitSourceBuffer") : nullptr;
    if (record == nullptr || buffer == nullptr || buffer->audioData == nullptr ||
        buffer->audioBytes == 0) {
        return Note("SubmitSourceBuffer", kAudioInvalidCall);
    }
    if (OwningBlock(buffer->audioData, buffer->audioBytes) == nullptr) {
        Fail(
            "SubmitSourceBuffer with samples that are not live sample data of the host's "
            "(AllocateAudioData), or reach past their end");
        return Note("SubmitSourceBuffer", kAudioInvalidCall);
    }
    // A voice that already has 64 buffers queued refuses another. Played buffers do not count
    // against the limit, and UsableVoice has just taken finished ones off the queue.
    if (!ValidRegions(*record, *buffer) || record->BuffersQueued() >= kMaxQueuedBuffers) {
        return Note("SubmitSourceBuffer", kAudioInvalidCall);
    }
    SubmittedBuffer submitted;
    submitted.description = *buffer;
    submitted.description.context = nullptr;
    submitted.samples = CopyOf(buffer->audioData, buffer->audioBytes);
    record->buffers.push_back(submitted);
    // The queue holds indexes and not pointers, since adding to the list may move its elements. An
    // index stays good because buffers are not removed from it.
    const int index = static_cast<int>(record->buffers.size()) - 1;
    // Done only when this buffer will be the front one. With another buffer still playing, it
    // would throw that one's position and loop count away.
    if (record->playback.queue.empty()) {
        record->playback.position = buffer->playBegin;
        record->playback.loopsDone = 0;
    }
    record->playback.queue.push_back(index);
    AudioVoiceEvent event = Stamp(AudioVoiceEvent::Kind::Submit);
    event.buffer = index;
    record->timeline.push_back(event);
    return Note("SubmitSourceBuffer", 0);
}

std::int32_t StartVoice(AudioSourceVoice voice) {
    AudioVoiceRecord* record = MayCall("Start") ? UsableVoice(voice, "Start") : nullptr;
    if (record == nullptr) {
        return Note("Start", kAudioInvalidCall);
    }
    // A repeated start is counted and put on the timeline again but changes nothing in playback.
    // UsableVoice has already brought the voice to the current tick, so playing begins from now.
    record->starts += 1;
    record->playing = true;
    record->playback.running = true;
    record->timeline.push_back(Stamp(AudioVoiceEvent::Kind::Start));
    return Note("Start", 0);
}

std::int32_t StopVoice(AudioSourceVoice voice) {
    AudioVoiceRecord* record = MayCall("Stop") ? UsableVoice(voice, "Stop") : nullptr;
    if (record == nullptr) {
        return Note("Stop", kAudioInvalidCall);
    }
    record->stops += 1;
    record->playing = false;
    // The queue and position are left as they are, so a later start resumes where the voice
    // stopped.
    record->playback.running = false;
    record->timeline.push_back(Stamp(AudioVoiceEvent::Kind::Stop));
    return Note("Stop", 0);
}

// The state is zeroed first, so a refused query reads as nothing queued and nothing played.
void GetVoiceState(AudioSourceVoice voice, AudioVoiceState* state) {
    *state = AudioVoiceState{};
    AudioVoiceRecord* record = MayCall("GetState") ? UsableVoice(voice, "GetState") : nullptr;
    Note("GetState", record != nullptr ? 0 : kAudioInvalidCall);
    if (record != nullptr) {
        state->buffersQueued = record->BuffersQueued();
        // Playback counts in fractions of a frame; the cast drops the part not yet completed.
        state->samplesPlayed = static_cast<std::uint64_t>(record->playback.framesPlayed);
    }
}

void DestroyVoice(AudioSourceVoice voice) {
    AudioVoiceRecord* record =
        MayCall("DestroyVoice") ? UsableVoice(voice, "DestroyVoice") : nullptr;
    if (record != nullptr) {
        // The record itself stays, keeping its history and letting UsableVoice recognise later use
        // of the handle. Emptying the queue ends the voice's claim on its samples.
        record->destroyed = true;
        record->playing = false;
        record->playback.running = false;
        record->playback.queue.clear();
        record->timeline.push_back(Stamp(AudioVoiceEvent::Kind::Destroy));
    }
    Note("DestroyVoice", record != nullptr ? 0 : kAudioInvalidCall);
}

std::uint8_t* AllocateAudioData(std::uint32_t bytes) {
    Audio().largestAllocation = std::max(Audio().largestAllocation, bytes);
    // At least one byte, so a request for 0 still gets a real address of its own to serve as the
    // key.
    std::vector<std::uint8_t> block(std::max<std::uint32_t>(bytes, 1));
    std::uint8_t* data = block.data();
    // Moving a vector hands over its storage, so the address taken above remains valid and matches
    // the key.
    Audio().allocations.emplace(data, std::move(block));
    return data;
}

void FreeAudioData(const std::uint8_t* data) {
    if (data == nullptr) {
        return;
    }
    AudioRecord& audio = Audio();
    // Needs the exact address AllocateAudioData returned; a pointer into the middle of a block is
    // not found. Freeing null does nothing.
    const auto found = audio.allocations.find(data);
    if (found == audio.allocations.end()) {
        Fail("FreeAudioData on samples the host never handed out, or freed before");
        return;
    }
    // Buffers that finished by now must leave their queues first, or a voice that is done with the
    // samples would still be taken for a reader.
    audio.AdvanceTo(TheWorld().tick);
    if (const AudioVoiceRecord* reader = ReaderOf(data, found->second.size())) {
        // Kept, so that the voice reads what it was given and the session goes on.
        Fail("FreeAudioData on samples " + VoiceName(*reader) + " may still read");
        return;
    }
    audio.allocations.erase(found);
}

// Gives out a reference to the one record in the world, so what a caller writes there is seen by
// the next. The layout is set again on each call, and the other contents are left alone.
AudioKeep& ProcessAudioKeep() {
    AudioKeep& keep = Audio().keep;
    keep.layout = kAudioKeepLayout;
    return keep;
}

}  // namespace host
