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

std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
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

std::string IdleVoicePlot(const AudioRecord& audio, std::uint32_t fromTick, std::uint32_t toTick) {
    constexpr double kWidth = 960, kLeft = 70, kRight = 30, kPanel = 200, kTop = 50, kGap = 60;
    const double seconds = std::max(1.0, (static_cast<double>(toTick) - fromTick) / 1000.0);
    const double plotWidth = kWidth - kLeft - kRight;
    auto x = [&](std::uint32_t tick) {
        return kLeft + (static_cast<double>(tick) - fromTick) / 1000.0 / seconds * plotWidth;
    };

    std::vector<const AudioVoiceRecord*> idle;
    double volumeTop = 0.25, ratioTop = 2.2;
    for (const AudioVoiceRecord& voice : audio.voices) {
        if (voice.Loops()) {
            idle.push_back(&voice);
            for (float v : voice.volumes) {
                volumeTop = std::max(volumeTop, static_cast<double>(v) * 1.1);
            }
            for (float r : voice.frequencyRatios) {
                ratioTop = std::max(ratioTop, static_cast<double>(r) * 1.05);
            }
        }
    }
    struct Panel {
        const char* title;
        double top;  // of the plot, in pixels
        double low, high;
        AudioVoiceEvent::Kind kind;
        float before;  // the value before the first call: XAudio2's default
    };
    const Panel panels[] = {
        {"volume", kTop, 0.0, volumeTop, AudioVoiceEvent::Kind::Volume, 1.0f},
        {"frequency ratio", kTop + kPanel + kGap, 0.5, ratioTop,
         AudioVoiceEvent::Kind::FrequencyRatio, 1.0f},
    };
    const char* colours[] = {"#c0392b", "#2471a3", "#229954", "#b9770e", "#7d3c98", "#17202a"};

    std::ostringstream svg;
    const double height = kTop + 2 * kPanel + kGap + 70;
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << kWidth << "' height='" << height
        << "' font-family='sans-serif' font-size='12'>\n"
        << "<rect width='100%' height='100%' fill='white'/>\n"
        << "<text x='" << kLeft << "' y='24' font-size='16'>The idle loop's volume and "
        << "frequency ratio, as the plug-in set them</text>\n";
    for (const Panel& panel : panels) {
        auto y = [&](double value) {
            const double clamped = std::clamp(value, panel.low, panel.high);
            return panel.top + kPanel - (clamped - panel.low) / (panel.high - panel.low) * kPanel;
        };
        svg << "<rect x='" << kLeft << "' y='" << panel.top << "' width='" << plotWidth
            << "' height='" << kPanel << "' fill='none' stroke='#888'/>\n"
            << "<text x='" << kLeft << "' y='" << panel.top - 6 << "'>" << panel.title
            << "</text>\n";
        const double yStep = (panel.high - panel.low) > 1.0 ? 0.25 : 0.05;
        for (double v = std::ceil(panel.low / yStep) * yStep; v <= panel.high + 1e-9; v += yStep) {
            svg << "<line x1='" << kLeft - 4 << "' x2='" << kLeft + plotWidth << "' y1='" << y(v)
                << "' y2='" << y(v) << "' stroke='#eee'/>\n"
                << "<text x='" << kLeft - 8 << "' y='" << y(v) + 4 << "' text-anchor='end'>"
                << Fixed(v, 2) << "</text>\n";
        }
        const double xStep = seconds <= 20 ? 1 : seconds <= 100 ? 5 : 30;
        for (double s = 0; s <= seconds + 1e-9; s += xStep) {
            const double px = kLeft + s / seconds * plotWidth;
            svg << "<line x1='" << px << "' x2='" << px << "' y1='" << panel.top + kPanel
                << "' y2='" << panel.top + kPanel + 4 << "' stroke='#888'/>\n"
                << "<text x='" << px << "' y='" << panel.top + kPanel + 16
                << "' text-anchor='middle'>" << Fixed(s, 0) << "</text>\n";
        }
        for (std::size_t i = 0; i < idle.size(); ++i) {
            const AudioVoiceRecord& voice = *idle[i];
            const char* colour = colours[i % std::size(colours)];
            if (panel.kind == AudioVoiceEvent::Kind::FrequencyRatio) {
                // The ratio the engine plays at most.
                const std::uint32_t made = voice.timeline.front().tick;
                svg << "<line x1='" << x(made) << "' x2='" << kLeft + plotWidth << "' y1='"
                    << y(voice.maxFrequencyRatio) << "' y2='" << y(voice.maxFrequencyRatio)
                    << "' stroke='" << colour << "' stroke-dasharray='4 4' opacity='0.5'/>\n";
            }
            // A step line from the first value set (or the engine's own before any) to the
            // voice's end.
            std::ostringstream points;
            float value = panel.before;
            bool drawn = false;
            for (const AudioVoiceEvent& event : voice.timeline) {
                const bool ends = event.kind == AudioVoiceEvent::Kind::Destroy;
                if (event.kind != panel.kind && !ends) {
                    continue;
                }
                if (!drawn && !ends && event.tick == voice.timeline.front().tick) {
                    value = event.value;  // set as the voice was made: no step from the default
                }
                if (!drawn) {
                    points << x(voice.timeline.front().tick) << ',' << y(value);
                    drawn = true;
                }
                points << ' ' << x(event.tick) << ',' << y(value);
                if (ends) {
                    break;
                }
                value = event.value;
                points << ' ' << x(event.tick) << ',' << y(value);
            }
            if (!drawn) {
                points << x(voice.timeline.front().tick) << ',' << y(value);
            }
            if (!voice.destroyed) {
                points << ' ' << x(toTick) << ',' << y(value);
            }
            svg << "<polyline fill='none' stroke='" << colour << "' stroke-width='1.5' points='"
                << points.str() << "'/>\n";
        }
    }
    const double bottom = kTop + 2 * kPanel + kGap;
    svg << "<text x='" << kLeft + plotWidth / 2 << "' y='" << bottom + 36
        << "' text-anchor='middle'>seconds into the session</text>\n";
    for (std::size_t i = 0; i < idle.size(); ++i) {
        const double made = (static_cast<double>(idle[i]->timeline.front().tick) - fromTick) / 1000;
        svg << "<text x='" << kLeft + 200 * static_cast<double>(i % 4) << "' y='"
            << bottom + 56 + 14 * static_cast<double>(i / 4) << "' fill='"
            << colours[i % std::size(colours)] << "'>idle voice " << i + 1 << ", made at "
            << Fixed(made, 2) << " s</text>\n";
    }
    if (idle.empty()) {
        svg << "<text x='" << kLeft + 10 << "' y='" << kTop + 20
            << "'>no idle loop played in this session</text>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace standin
