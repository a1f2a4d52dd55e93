// Each source voice's timeline (script/AudioTimeline.h), written binary, so that Windows
// ends the lines as Linux does.
#include "script/AudioTimeline.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "runtime/ShortestDecimal.h"
#include "world/AudioRecord.h"

namespace standin {

namespace {

// These names go into the written timeline, so changing one makes new timelines differ from those
// already saved. The switch has no default, which lets a compiler warn when a new kind is not
// handled here; the last return serves values outside the listed kinds.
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
    // Widening the float directly would print its binary error: 0.15f becomes 0.15000000596046448
    // as a double. Going through the text "0.15" gives the double that prints as 0.15.
    return std::stod(ShortestDecimal(value));
}

}  // namespace

std::string AudioTimelineLines(const AudioRecord& audio) {
    std::string lines;
    for (std::size_t voice = 0; voice < audio.voices.size(); ++voice) {
        for (const AudioVoiceEvent& event : audio.voices[voice].timeline) {
            // The ordered kind of JSON object keeps its keys as inserted; the plain one would sort
            // them by name and change every line.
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
            // Without an indent, dump() stays on one line, so each event takes exactly one. A
            // record without events gives an empty text.
            lines += line.dump() + '\n';
        }
    }
    return lines;
}

bool WriteAudioTimeline(const AudioRecord& audio, const std::string& path, std::string& error) {
    std::ofstream out(path, std::ios::out | std::ios::trunc | std::ios::binary);
    // If the file could not be opened, the stream is already in a failed state and this writes
    // nothing, so the one test below covers the opening too.
    out << AudioTimelineLines(audio);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace standin
