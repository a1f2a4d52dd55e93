// What the plug-in did with the audio engine, call by call. The Linux stand-in plays the
// engine itself and records everything; a Windows session watches the real XAudio2 and
// records the engine and mastering voice it made.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/Host.h"

namespace standin {

constexpr std::int32_t kAudioFailed = static_cast<std::int32_t>(0x80004005u);  // E_FAIL

struct AudioCall {
    std::string name;  // as XAudio2 names it: "XAudio2Create", "SetVolume", ...
    std::int32_t result;
};

struct AudioEngineRecord {
    host::AudioEngine handle;
    std::uint32_t flags;
    std::uint32_t processor;
};

struct AudioVoiceRecord {
    host::AudioVoice handle;
    bool mastering = false;
    host::WaveFormat format{};  // source voices
    std::vector<float> volumes;
    std::vector<float> frequencyRatios;
    std::vector<host::AudioBuffer> buffers;  // as submitted; the data pointer is the plug-in's
    int starts = 0;
    int stops = 0;
    bool playing = false;
    bool destroyed = false;
};

struct AudioRecord {
    // What the next engine or mastering voice creation answers; a failure makes nothing.
    std::int32_t engineResult = 0;
    std::int32_t masteringVoiceResult = 0;

    std::vector<AudioCall> calls;           // every call, in order, failed ones included
    std::deque<AudioEngineRecord> engines;  // engines made; a deque keeps handles stable
    std::deque<AudioVoiceRecord> voices;    // voices made, destroyed ones included
    std::string library;                    // Windows: the file the real engine came from

    int CountMasteringVoices() const;
    int CountCalls(const std::string& name) const;
};

}  // namespace standin
