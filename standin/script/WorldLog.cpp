// The world log (script/WorldLog.h), written binary, so that Windows ends the lines as Linux
// does.
#include "script/WorldLog.h"

#include <cstdio>
#include <fstream>
#include <memory>

#include "host/Session.h"
#include "runtime/ShortestDecimal.h"
#include "script/Roles.h"
#include "world/World.h"

namespace standin {

namespace {

// Shortest decimal, so positions read 1.5 rather than 1.50000000.
nlohmann::ordered_json Number(float value) {
    return std::stod(ShortestDecimal(value));
}

nlohmann::ordered_json Triple(const Vec3& v) {
    return nlohmann::ordered_json::array({Number(v.x), Number(v.y), Number(v.z)});
}

const char* KindName(EntityKind kind) {
    switch (kind) {
        case EntityKind::Ped:
            return "ped";
        case EntityKind::Vehicle:
            return "vehicle";
        case EntityKind::Object:
            return "object";
    }
    return "object";
}

std::string ModelName(const World& world, std::uint32_t model) {
    const auto known = world.streaming.models.find(model);
    if (known != world.streaming.models.end()) {
        return known->second.name;
    }
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", model);
    return text;
}

}  // namespace

std::string WorldLogLine(const World& world, const nlohmann::json* config) {
    nlohmann::ordered_json line;
    line["frame"] = world.frame;
    line["tick"] = world.tick;
    // What the player held this frame, by the names the session used.
    auto controls = nlohmann::ordered_json::array();
    for (const auto& [hash, state] : world.input.controls) {
        if (state.held) {
            const auto name = world.input.names.find(hash);
            char text[16];
            std::snprintf(text, sizeof text, "0x%08X", hash);
            controls.push_back(name != world.input.names.end() ? name->second : text);
        }
    }
    line["controls"] = std::move(controls);
    line["camera"] = {
        {"position", Triple(CameraPosition(world))},
        {"rotation", Triple(Vec3{world.camera.pitch, world.camera.roll, world.camera.yaw})}};
    // The planes things rest on; null water: none.
    line["ground"] = Number(world.ground.height);
    line["water"] = world.water.present ? Number(world.water.height) : nlohmann::ordered_json();
    const auto roles = EntityRoles(world, config);
    auto entities = nlohmann::ordered_json::array();
    for (const auto& [handle, entity] : world.entities.all) {
        if (!entity.exists) {
            continue;
        }
        nlohmann::ordered_json item;
        item["handle"] = handle;
        item["kind"] = KindName(entity.kind);
        item["role"] = RoleName(roles.at(handle));
        item["model"] = ModelName(world, entity.model);
        item["position"] = Triple(world.entities.WorldPosition(entity));
        item["rotation"] = Triple(world.entities.WorldRotation(entity));
        item["velocity"] = Triple(entity.velocity);
        item["visible"] = entity.visible;
        item["attachedTo"] = entity.attachedTo;
        if (entity.attachedTo != 0) {
            item["offset"] = Triple(entity.offset);
            item["attachRotation"] = Triple(entity.attachRotation);
        }
        entities.push_back(std::move(item));
    }
    line["entities"] = std::move(entities);
    // Explosions placed this frame, so a shot can be seen landing.
    auto explosions = nlohmann::ordered_json::array();
    for (const Explosion& explosion : world.entities.explosions) {
        if (explosion.frame == world.frame) {
            explosions.push_back({{"kind", explosion.kind}, {"at", Triple(explosion.at)}});
        }
    }
    if (!explosions.empty()) {
        line["explosions"] = std::move(explosions);
    }
    return line.dump();
}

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

}  // namespace standin
