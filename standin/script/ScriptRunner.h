#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "host/Session.h"
#include "script/Script.h"

namespace standin {

struct ScriptRun {
    std::string pluginPath;
    std::string pictureFolder;  // where "picture" writes; empty: pictures are skipped
    std::ostream* log = nullptr;
    int checksPassed = 0;
    int checksFailed = 0;
    // "expect sound" looks at the sounds played since the previous sound check.
    std::size_t soundsChecked = 0;
};

// Runs the commands against a session whose plug-in is loaded; answers false when the
// session broke a contract (checks that fail are counted, not fatal).
bool RunScript(const std::vector<ScriptCommand>& commands, Session& session, ScriptRun& run);

// Writes the last complete frame's HUD as SVG (and PNG next to it when a converter exists).
bool SaveHudPicture(const World& world, const std::string& svgPath, std::string& pngPath);

// One JSON line for the world log: the frame, its tick and every entity that exists, with
// its model, position, rotation, velocity, visibility and attachment.
std::string WorldLogLine(const World& world);

}  // namespace standin
