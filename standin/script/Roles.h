// What each entity is to the people who read a session: an add-on vehicle's base, body and
// parts as its entry places them, the driver figure, the player and the props set out. The
// world knows only models and attachments; the entry's offsets keys name the roles. The
// roles themselves are listed once, in standin/script/roles.json (RoleTable.h is written
// from it), which the 3D viewer reads too.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "script/RoleTable.h"

namespace standin {

struct World;

const RoleRow& RoleOf(Role role);
inline const char* RoleName(Role role) {
    return RoleOf(role).name;
}
std::optional<Role> RoleNamed(const std::string& name);

// The role of every entity that exists: an add-on vehicle's base (a game vehicle with
// something riding on it), its body and parts as the vehicle's entry in `config` (the
// vehicleconfig.json document, or null) places them by the offsets it lists (part when no
// key names its offset), the driver figure riding on it, the player, placed barrels, and
// otherwise ped, vehicle or object.
std::map<std::int32_t, Role> EntityRoles(const World& world, const nlohmann::json* config);

}  // namespace standin
