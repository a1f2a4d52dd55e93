// The world log: one JSON line per frame with every entity that exists, so a session can be
// judged and replayed from outside the process (paths, attachments, what is hidden, what
// each part is, what the player held and where the camera looked). addon-sim and the Windows
// stand-in host both write it through these, so the two platforms' logs compare line for
// line.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace standin {

class Session;
struct World;

// One JSON line for the world log: the frame, its tick, the controls held, the gameplay
// camera, the ground and water heights (and the water's shore, when it has one), and every entity
// that exists, with its role (script/Roles.h, by `config`), model, position, rotation, velocity,
// visibility and attachment.
std::string WorldLogLine(const World& world, const nlohmann::json* config = nullptr);

// From now on, writes the session's world log to `path`: a WorldLogLine after every frame,
// with roles from `configFile` (read now; empty or unreadable: none). False, with `error`,
// when the file cannot be written.
bool LogWorld(Session& session, const std::string& path, const std::string& configFile,
              std::string& error);

}  // namespace standin
