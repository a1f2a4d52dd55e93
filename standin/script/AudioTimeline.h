// Each source voice's timeline as a session leaves it, written by addon-sim and the Windows
// stand-in host alike, so the two platforms' timelines compare line for line.
#pragma once

#include <string>

namespace standin {

struct AudioRecord;

// Every source voice's timeline as JSON Lines, voices in the order they were made:
// {"voice":0,"event":"volume","frame":40,"tick":100640,"value":0.15,"result":0}; the volume
// and frequency ratio carry their value, a submission its buffer's index.
std::string AudioTimelineLines(const AudioRecord& audio);
bool WriteAudioTimeline(const AudioRecord& audio, const std::string& path, std::string& error);

}  // namespace standin
