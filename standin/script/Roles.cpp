// Roles by the world's attachments and the vehicle entry's offsets keys (script/Roles.h).
#include "script/Roles.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "world/World.h"

namespace standin {

namespace {

// The role an offsets key gives the parts it places, by the words of its name. The body's
// own key (attachOffsets) names none: the body is told by its model.
std::optional<Role> RoleOfKey(const std::string& key) {
    for (const RoleRow& row : kRoleTable) {
        for (const char* const* word = row.offsetKeys; *word != nullptr; ++word) {
            if (key.find(*word) != std::string::npos) {
                return row.role;
            }
        }
    }
    return std::nullopt;
}

// Every (x, y) an offsets value names: an object with x and y, an array of such objects,
// or an array of numbers whose first two are x and y.
void CollectOffsets(const nlohmann::json& value, std::vector<std::pair<float, float>>& out) {
    auto number = [](const nlohmann::json& v) { return v.is_number() ? v.get<double>() : NAN; };
    if (value.is_object() && value.contains("x") && value.contains("y")) {
        out.emplace_back(static_cast<float>(number(value["x"])),
                         static_cast<float>(number(value["y"])));
    } else if (value.is_array() && value.size() >= 2 && value[0].is_number()) {
        out.emplace_back(static_cast<float>(number(value[0])),
                         static_cast<float>(number(value[1])));
    } else if (value.is_array()) {
        for (const auto& element : value) {
            CollectOffsets(element, out);
        }
    }
}

bool IsBodyOf(const nlohmann::json& entry, std::uint32_t model) {
    return entry.is_object() && entry.contains("objectModel") && entry["objectModel"].is_string() &&
           HashOfName(entry["objectModel"].get<std::string>()) == model;
}

// The vehicle entry whose body model rides on `base`, if the configuration has one.
const nlohmann::json* EntryOf(const World& world, const nlohmann::json* config,
                              const GameEntity& base) {
    if (config == nullptr || !config->is_object() || !config->contains("Config")) {
        return nullptr;
    }
    const nlohmann::json& root = (*config)["Config"];
    if (!root.is_object() || !root.contains("Vehicles") || !root["Vehicles"].is_object()) {
        return nullptr;
    }
    // The body rides on the base vehicle; the base's own model may be another entry's body.
    for (const auto& [handle, entity] : world.entities.all) {
        if (!entity.exists || &entity == &base || world.entities.Root(entity) != &base) {
            continue;
        }
        for (const auto& [name, entry] : root["Vehicles"].items()) {
            if (IsBodyOf(entry, entity.model)) {
                return &entry;
            }
        }
    }
    return nullptr;
}

std::string ModelNameOf(const World& world, std::uint32_t model) {
    return ModelName(world.streaming, model);
}

}  // namespace

const RoleRow& RoleOf(Role role) {
    const auto row = std::find_if(std::begin(kRoleTable), std::end(kRoleTable),
                                  [&](const RoleRow& r) { return r.role == role; });
    return *row;
}

std::optional<Role> RoleNamed(const std::string& name) {
    for (const RoleRow& row : kRoleTable) {
        if (name == row.name) {
            return row.role;
        }
    }
    return std::nullopt;
}

std::map<std::int32_t, Role> EntityRoles(const World& world, const nlohmann::json* config) {
    std::map<std::int32_t, Role> roles;
    // An add-on vehicle is a game vehicle with something riding on it.
    for (const auto& [handle, entity] : world.entities.all) {
        if (!entity.exists || entity.attachedTo == 0) {
            continue;
        }
        const GameEntity* root = world.entities.Root(entity);
        if (root != nullptr && root->kind == EntityKind::Vehicle) {
            roles[root->handle] = Role::Base;
        }
    }
    std::map<std::int32_t, std::vector<std::pair<Role, std::vector<std::pair<float, float>>>>>
        placedByBase;
    for (const auto& [handle, entity] : world.entities.all) {
        if (!entity.exists || roles.count(handle) != 0) {
            continue;
        }
        const GameEntity* root = world.entities.Root(entity);
        const bool onVehicle = root != nullptr && root != &entity && roles.count(root->handle) != 0;
        if (entity.kind == EntityKind::Ped) {
            const bool harnessed =
                onVehicle && std::find(root->harness.begin(), root->harness.end(), handle) !=
                                 root->harness.end();
            roles[handle] = handle == world.entities.playerPed ? Role::Player
                            : harnessed                        ? Role::Team
                            : onVehicle                        ? Role::Driver
                                                               : Role::Ped;
            continue;
        }
        if (!onVehicle) {
            const std::string model = ModelNameOf(world, entity.model);
            roles[handle] = model.find("barrel") != std::string::npos ? Role::Barrel
                            : entity.kind == EntityKind::Vehicle      ? Role::Vehicle
                                                                      : Role::Object;
            continue;
        }
        // Roles: a part sits at an offset its entry lists under a key that names the role.
        const nlohmann::json* entry = EntryOf(world, config, *root);
        if (entry == nullptr) {
            roles[handle] = Role::Part;
            continue;
        }
        if (entity.attachedTo == root->handle && IsBodyOf(*entry, entity.model)) {
            roles[handle] = Role::Body;
            continue;
        }
        auto& placed = placedByBase[root->handle];
        if (placed.empty()) {
            for (const auto& [key, value] : entry->items()) {
                if (const auto role = RoleOfKey(key)) {
                    std::vector<std::pair<float, float>> offsets;
                    CollectOffsets(value, offsets);
                    placed.emplace_back(*role, std::move(offsets));
                }
            }
        }
        Role role = Role::Part;
        for (const auto& [placedRole, offsets] : placed) {
            for (const auto& [x, y] : offsets) {
                if (std::fabs(x - entity.offset.x) < 1e-3f &&
                    std::fabs(y - entity.offset.y) < 1e-3f) {
                    role = placedRole;
                }
            }
            if (role != Role::Part) {
                break;
            }
        }
        roles[handle] = role;
    }
    return roles;
}

}  // namespace standin
