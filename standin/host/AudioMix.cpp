// What the stand-in's source voices played, made audible and visible afterwards: each voice's
// timeline is replayed with the same playback as in the session, its samples read at the
// play position, scaled by its volume and mixed; and the idle voices' volume and frequency
// ratio are drawn over the session.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "world/AudioRecord.h"

namespace standin {

namespace {

// The sample encoding: the format's tag, or the extensible format's sub-format.
std::uint16_t Encoding(const AudioVoiceRecord& voice) {
    if (voice.format.formatTag != host::kWaveFormatExtensible) {
        return voice.format.formatTag;
    }
    // After the valid bits (2 bytes) and the channel mask (4): the sub-format's first field.
    std::uint16_t tag = 0;
    std::memcpy(&tag, voice.formatBytes.data() + sizeof(host::WaveFormat) + 6, sizeof tag);
    return tag;
}

// One channel's sample at `at`, from -1 to 1.
float Decode(const std::uint8_t* at, std::uint16_t bits, bool floating) {
    if (floating) {
        float value = 0.0f;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    switch (bits) {
        case 8:
            return (static_cast<float>(at[0]) - 128.0f) / 128.0f;
        case 16: {
            std::int16_t value = 0;
            std::memcpy(&value, at, sizeof value);
            return static_cast<float>(value) / 32768.0f;
        }
        case 24: {
            const std::int32_t value =
                static_cast<std::int32_t>(static_cast<std::uint32_t>(at[0]) << 8 |
                                          static_cast<std::uint32_t>(at[1]) << 16 |
                                          static_cast<std::uint32_t>(at[2]) << 24) >>
                8;
            return static_cast<float>(value) / 8388608.0f;
        }
        default: {
            std::int32_t value = 0;
            std::memcpy(&value, at, sizeof value);
            return static_cast<float>(value) / 2147483648.0f;
        }
    }
}

// The voice's sound at its play position, its channels mixed down.
float SampleAt(const AudioVoiceRecord& voice, const VoicePlayback& p) {
    const SubmittedBuffer& b = voice.buffers[static_cast<std::size_t>(p.queue.front())];
    const std::size_t align = std::max<std::size_t>(voice.format.blockAlign, 1);
    const std::size_t frame = static_cast<std::size_t>(p.position);
    if ((frame + 1) * align > b.samples->size()) {
        return 0.0f;
    }
    const std::uint8_t* at = b.samples->data() + frame * align;
    const std::uint16_t bits = voice.format.bitsPerSample;
    const bool floating = Encoding(voice) == host::kWaveFormatIeeeFloat;
    float sum = 0.0f;
    for (std::uint16_t channel = 0; channel < voice.format.channels; ++channel) {
        sum += Decode(at + channel * (bits / 8), bits, floating);
    }
    return sum / voice.format.channels;
}

// Plays one event of a voice's timeline on a fresh playback; false once it is destroyed.
bool Apply(const AudioVoiceRecord& voice, const AudioVoiceEvent& event, VoicePlayback& p,
           float& volume) {
    using Kind = AudioVoiceEvent::Kind;
    switch (event.kind) {
        case Kind::Volume:
            volume = event.value;
            break;
        case Kind::FrequencyRatio:
            p.ratio = std::clamp(event.value, 1.0f / 1024.0f, voice.maxFrequencyRatio);
            break;
        case Kind::Submit:
            if (p.queue.empty()) {
                p.position =
                    voice.buffers[static_cast<std::size_t>(event.buffer)].description.playBegin;
                p.loopsDone = 0;
            }
            p.queue.push_back(event.buffer);
            break;
        case Kind::Start:
            p.running = true;
            break;
        case Kind::Stop:
            p.running = false;
            break;
        case Kind::Destroy:
            return false;
        case Kind::Create:
            break;
    }
    return true;
}

void PutU32(std::ostream& out, std::uint32_t value) {
    const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8),
                           static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
    out.write(bytes, 4);
}

void PutU16(std::ostream& out, std::uint16_t value) {
    const char bytes[2] = {static_cast<char>(value), static_cast<char>(value >> 8)};
    out.write(bytes, 2);
}

}  // namespace

VoiceMixer::VoiceMixer(std::uint32_t fromTick, int sampleRate)
    : originTick_(fromTick), mixedToTick_(fromTick), sampleRate_(sampleRate) {}

std::int64_t VoiceMixer::SampleAtTick(std::uint32_t tick) const {
    const std::int64_t ms = static_cast<std::int64_t>(tick) - originTick_;
    return ms * sampleRate_ / 1000;
}

std::vector<std::int16_t> VoiceMixer::MixTo(const AudioRecord& audio, std::uint32_t toTick) {
    toTick = std::max(toTick, mixedToTick_);
    const std::int64_t from = SampleAtTick(mixedToTick_);
    std::vector<float> mix(static_cast<std::size_t>(SampleAtTick(toTick) - from), 0.0f);
    voices_.resize(audio.voices.size());
    for (std::size_t i = 0; i < audio.voices.size(); ++i) {
        MixVoice(audio.voices[i], voices_[i], toTick, from, mix);
    }
    mixedToTick_ = toTick;
    std::vector<std::int16_t> samples(mix.size());
    std::transform(mix.begin(), mix.end(), samples.begin(), [](float value) {
        return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
    });
    return samples;
}

// Plays the voice's timeline on from where the last mix left it, up to `toTick`: each event in
// turn, and between two events the samples at the play position, scaled by the volume; what
// falls before the mix's first sample (`from`) plays unheard. Events at or after `toTick` are
// the next mix's.
void VoiceMixer::MixVoice(const AudioVoiceRecord& voice, Voice& v, std::uint32_t toTick,
                          std::int64_t from, std::vector<float>& mix) const {
    const double step = static_cast<double>(voice.format.samplesPerSecond) / sampleRate_;
    const auto& events = voice.timeline;
    const std::int64_t to = from + static_cast<std::int64_t>(mix.size());
    while (!v.destroyed) {
        // Where this stretch of the timeline ends: at the next event, or at the mix's end.
        const bool eventDue = v.next < events.size() && events[v.next].tick < toTick;
        const std::int64_t end = std::min(eventDue ? SampleAtTick(events[v.next].tick) : to, to);
        if (v.started) {
            if (v.at < from && v.playback.running) {
                const std::int64_t unheard = std::min(from, end) - v.at;
                StepPlayback(v.playback, voice,
                             static_cast<double>(unheard) * step * v.playback.ratio);
                v.at += unheard;
            }
            for (; v.at < end && v.playback.running && !v.playback.queue.empty(); ++v.at) {
                mix[static_cast<std::size_t>(v.at - from)] +=
                    v.volume * SampleAt(voice, v.playback);
                StepPlayback(v.playback, voice, step * v.playback.ratio);
            }
            v.at = std::max(v.at, end);
        }
        if (!eventDue) {
            return;
        }
        const AudioVoiceEvent& event = events[v.next++];
        v.destroyed = !Apply(voice, event, v.playback, v.volume);
        if (!v.started) {
            v.started = true;
            v.at = SampleAtTick(event.tick);
        }
    }
}

std::vector<std::int16_t> MixVoices(const AudioRecord& audio, std::uint32_t fromTick,
                                    std::uint32_t toTick, int sampleRate) {
    return VoiceMixer(fromTick, sampleRate).MixTo(audio, toTick);
}

bool WriteWavFile(const std::string& path, const std::vector<std::int16_t>& samples,
                  int sampleRate) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    out.write("RIFF", 4);
    PutU32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    PutU32(out, 16);
    PutU16(out, host::kWaveFormatPcm);
    PutU16(out, 1);  // mono
    PutU32(out, static_cast<std::uint32_t>(sampleRate));
    PutU32(out, static_cast<std::uint32_t>(sampleRate) * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    out.write("data", 4);
    PutU32(out, dataBytes);
    for (std::int16_t sample : samples) {
        PutU16(out, static_cast<std::uint16_t>(sample));
    }
    return static_cast<bool>(out);
}

std::string IdleVoiceSteps(const AudioRecord& audio, std::uint32_t fromTick, std::uint32_t toTick) {
    auto seconds = [&](std::uint32_t tick) {
        return (static_cast<double>(tick) - fromTick) / 1000.0;
    };
    nlohmann::ordered_json voices = nlohmann::ordered_json::array();
    for (const AudioVoiceRecord& voice : audio.voices) {
        if (!voice.Loops() || voice.timeline.empty()) {
            continue;
        }
        const std::uint32_t made = voice.timeline.front().tick;
        nlohmann::ordered_json line;
        line["made"] = seconds(made);
        line["ended"] = nullptr;
        line["maxFrequencyRatio"] = voice.maxFrequencyRatio;
        for (const auto& [name, kind] :
             {std::pair{"volume", AudioVoiceEvent::Kind::Volume},
              std::pair{"frequencyRatio", AudioVoiceEvent::Kind::FrequencyRatio}}) {
            // From the value set as the voice was made (or XAudio2's default, 1, before any
            // call) to each value the plug-in set, held until the next.
            float value = 1.0f;
            nlohmann::ordered_json steps = nlohmann::ordered_json::array();
            for (const AudioVoiceEvent& event : voice.timeline) {
                if (event.kind == kind) {
                    if (event.tick == made && steps.empty()) {
                        value = event.value;
                        continue;
                    }
                    if (steps.empty()) {
                        steps.push_back({seconds(made), value});
                    }
                    value = event.value;
                    steps.push_back({seconds(event.tick), value});
                }
            }
            if (steps.empty()) {
                steps.push_back({seconds(made), value});
            }
            line[name] = steps;
        }
        if (voice.destroyed) {
            for (const AudioVoiceEvent& event : voice.timeline) {
                if (event.kind == AudioVoiceEvent::Kind::Destroy) {
                    line["ended"] = seconds(event.tick);
                }
            }
        }
        voices.push_back(line);
    }
    nlohmann::ordered_json out;
    out["from"] = 0.0;
    out["to"] = seconds(toTick);
    out["voices"] = voices;
    return out.dump() + "\n";
}

}  // namespace standin
