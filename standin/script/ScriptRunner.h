#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
    // "expect explosion" looks at the explosions placed since the previous explosion check.
    std::size_t explosionsChecked = 0;
};

// Runs the commands against a session whose plug-in is loaded; answers false when the
// session broke a contract (checks that fail are counted, not fatal).
bool RunScript(const std::vector<ScriptCommand>& commands, Session& session, ScriptRun& run);

// Writes the last complete frame's HUD as SVG (and PNG next to it when a converter exists).
bool SaveHudPicture(const World& world, const std::string& svgPath, std::string& pngPath);

// Writes a top view and a side view of the add-on vehicle: the base vehicle, the body and
// every prop riding on them at its world position, each labelled by its role (wheel,
// exhaust, light, propeller, rotor, door, thruster, turret), which the vehicle's entry in
// `config` (the vehicleconfig.json document, or null) tells by the offsets it lists. False
// when there is no vehicle to draw or the file cannot be written.
bool SaveVehiclePicture(const World& world, const nlohmann::json* config,
                        const std::string& svgPath, std::string& pngPath, std::string& error);

// The PNG beside an SVG, made when rsvg-convert exists; empty when none was made.
std::string ConvertSvgToPng(const std::string& svgPath);
std::string SvgEscape(const std::string& text);

// The role of every entity that exists: an add-on vehicle's "base" (a game vehicle with
// something riding on it), its "body" and parts as the vehicle's entry in `config` (the
// vehicleconfig.json document, or null) places them by the offsets it lists ("wheel",
// "exhaust", "light", "propeller", "rotor", "door", "thruster", "turret"; "part" when no
// key names its offset), the "driver" figure riding on it, the "player", placed "barrel"s,
// and otherwise "ped", "vehicle" or "object".
std::map<std::int32_t, std::string> EntityRoles(const World& world, const nlohmann::json* config);

// One JSON line for the world log: the frame, its tick, the controls held, the gameplay
// camera, the ground and water heights, and every entity that exists, with its role (EntityRoles on
// `config`), model, position, rotation, velocity, visibility and attachment.
std::string WorldLogLine(const World& world, const nlohmann::json* config = nullptr);

// From now on, writes the session's world log to `path`: a WorldLogLine after every frame,
// with roles from `configFile` (read now; empty or unreadable: none). False, with `error`,
// when the file cannot be written.
bool LogWorld(Session& session, const std::string& path, const std::string& configFile,
              std::string& error);

// Every source voice's timeline as JSON Lines, voices in the order they were made:
// {"voice":0,"event":"volume","frame":40,"tick":100640,"value":0.15,"result":0}; the volume
// and frequency ratio carry their value, a submission its buffer's index.
std::string AudioTimelineLines(const AudioRecord& audio);
bool WriteAudioTimeline(const AudioRecord& audio, const std::string& path, std::string& error);

}  // namespace standin
