// The files a session writes as it runs, besides the trace the session itself writes: the
// world log, frame by frame, and each source voice's timeline. addon-sim and the Windows
// stand-in host both write them through these, so the two platforms' files compare line for
// line (binary, so that Windows ends the lines as Linux does).
#include <charconv>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "script/ScriptRunner.h"

namespace standin {

namespace {

const char* EventName(AudioVoiceEvent::Kind kind) {
    switch (kind) {
        case AudioVoiceEvent::Kind::Create:
            return "create";
        case AudioVoiceEvent::Kind::Volume:
            return "volume";
        case AudioVoiceEvent::Kind::FrequencyRatio:
            return "frequency-ratio";
        case AudioVoiceEvent::Kind::Submit:
            return "submit";
        case AudioVoiceEvent::Kind::Start:
            return "start";
        case AudioVoiceEvent::Kind::Stop:
            return "stop";
        case AudioVoiceEvent::Kind::Destroy:
            return "destroy";
    }
    return "unknown";
}

// The float as the plug-in handed it over: the shortest decimal that reads back to it.
double Shortest(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::stod(std::string(text, end));
}

}  // namespace

bool LogWorld(Session& session, const std::string& path, const std::string& configFile,
              std::string& error) {
    auto out =
        std::make_shared<std::ofstream>(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!*out) {
        error = "cannot write " + path;
        return false;
    }
    // Roles are named from the configuration the plug-in reads; one that does not parse
    // leaves the generic roles.
    auto config = std::make_shared<nlohmann::json>();
    if (!configFile.empty()) {
        std::ifstream file(configFile);
        *config = nlohmann::json::parse(file, nullptr, false);
    }
    session.OnFrameEnd([&session, out, config] {
        *out << WorldLogLine(session.world(), config->is_object() ? config.get() : nullptr) << '\n';
    });
    return true;
}

std::string AudioTimelineLines(const AudioRecord& audio) {
    std::string lines;
    for (std::size_t voice = 0; voice < audio.voices.size(); ++voice) {
        for (const AudioVoiceEvent& event : audio.voices[voice].timeline) {
            nlohmann::ordered_json line;
            line["voice"] = voice;
            line["event"] = EventName(event.kind);
            line["frame"] = event.frame;
            line["tick"] = event.tick;
            if (event.kind == AudioVoiceEvent::Kind::Volume ||
                event.kind == AudioVoiceEvent::Kind::FrequencyRatio) {
                line["value"] = Shortest(event.value);
            }
            if (event.kind == AudioVoiceEvent::Kind::Submit) {
                line["buffer"] = event.buffer;
            }
            line["result"] = event.result;
            lines += line.dump() + '\n';
        }
    }
    return lines;
}

bool WriteAudioTimeline(const AudioRecord& audio, const std::string& path, std::string& error) {
    std::ofstream out(path, std::ios::out | std::ios::trunc | std::ios::binary);
    out << AudioTimelineLines(audio);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace standin
