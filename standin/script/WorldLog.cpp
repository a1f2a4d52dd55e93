// The world log (script/WorldLog.h), written binary, so that Windows ends the lines as Linux
// does.
#include "script/WorldLog.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

#include "host/Session.h"
#include "runtime/ShortestDecimal.h"
#include "script/Roles.h"
#include "world/World.h"

namespace standin {

namespace {

// The line is written as text, field by field, rather than built as a JSON document and
// dumped: a frame has a few hundred numbers, and the browser playground writes a line every
// frame, where building the document cost several times the frame itself.
class Line {
public:
    // A number as its shortest decimal, so positions read 1.5 rather than 1.50000000; JSON has
    // no infinity and no not-a-number, which are written as null.
    void Number(float value) { text_ += std::isfinite(value) ? ShortestDecimal(value) : "null"; }
    void Triple(const Vec3& v) {
        text_ += '[';
        Number(v.x);
        text_ += ',';
        Number(v.y);
        text_ += ',';
        Number(v.z);
        text_ += ']';
    }
    void Integer(long long value) { text_ += std::to_string(value); }
    void Bool(bool value) { text_ += value ? "true" : "false"; }
    void String(const std::string& value) { text_ += nlohmann::json(value).dump(); }
    // `separator` then `"name":`: the separator is ',' for every field but an object's first.
    void Key(char separator, const char* name) {
        if (separator != 0) {
            text_ += separator;
        }
        text_ += '"';
        text_ += name;
        text_ += "\":";
    }
    void Raw(const char* text) { text_ += text; }
    std::string Take() { return std::move(text_); }

private:
    std::string text_;
};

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
    if (std::string name = ModelName(world.streaming, model); !name.empty()) {
        return name;
    }
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", model);
    return text;
}

}  // namespace

std::string WorldLogLine(const World& world, const nlohmann::json* config) {
    Line line;
    line.Key('{', "frame");
    line.Integer(world.frame);
    line.Key(',', "tick");
    line.Integer(world.tick);
    // What the player held this frame, by the names the session used.
    line.Key(',', "controls");
    char separator = '[';
    for (const auto& [hash, state] : world.input.controls) {
        if (state.held) {
            line.Raw(separator == '[' ? "[" : ",");
            separator = ',';
            const auto name = world.input.names.find(hash);
            char text[16];
            std::snprintf(text, sizeof text, "0x%08X", hash);
            line.String(name != world.input.names.end() ? name->second : text);
        }
    }
    line.Raw(separator == '[' ? "[]" : "]");
    line.Key(',', "camera");
    line.Key('{', "position");
    line.Triple(CameraPosition(world));
    line.Key(',', "rotation");
    line.Triple(Vec3{world.camera.pitch, world.camera.roll, world.camera.yaw});
    line.Raw("}");
    // The planes things rest on; null water: none.
    line.Key(',', "ground");
    line.Number(world.ground.height);
    line.Key(',', "water");
    if (world.water.present) {
        line.Number(world.water.height);
    } else {
        line.Raw("null");
    }
    // Only for a water with a shore: a point on the line, and the way out over the water.
    if (world.water.present && world.water.bounded) {
        const Shore& shore = world.water.shore;
        line.Key(',', "shore");
        line.Key('{', "at");
        line.Raw("[");
        line.Number(shore.x);
        line.Raw(",");
        line.Number(shore.y);
        line.Raw("]");
        line.Key(',', "toward");
        line.Raw("[");
        line.Number(shore.towardX);
        line.Raw(",");
        line.Number(shore.towardY);
        line.Raw("]}");
    }
    const auto roles = EntityRoles(world, config);
    line.Key(',', "entities");
    line.Raw("[");
    bool first = true;
    for (const auto& [handle, entity] : world.entities.all) {
        if (!entity.exists) {
            continue;
        }
        if (!first) {
            line.Raw(",");
        }
        first = false;
        line.Key('{', "handle");
        line.Integer(handle);
        line.Key(',', "kind");
        line.String(KindName(entity.kind));
        line.Key(',', "role");
        line.String(RoleName(roles.at(handle)));
        line.Key(',', "model");
        line.String(ModelName(world, entity.model));
        line.Key(',', "position");
        line.Triple(world.entities.WorldPosition(entity));
        line.Key(',', "rotation");
        line.Triple(world.entities.WorldRotation(entity));
        line.Key(',', "velocity");
        line.Triple(entity.velocity);
        line.Key(',', "visible");
        line.Bool(entity.visible);
        line.Key(',', "attachedTo");
        line.Integer(entity.attachedTo);
        if (entity.attachedTo != 0) {
            line.Key(',', "offset");
            line.Triple(entity.offset);
            line.Key(',', "attachRotation");
            line.Triple(entity.attachRotation);
        }
        line.Raw("}");
    }
    line.Raw("]");
    // Explosions placed this frame, so a shot can be seen landing.
    first = true;
    for (const Explosion& explosion : world.entities.explosions) {
        if (explosion.frame == world.frame) {
            line.Raw(first ? ",\"explosions\":[" : ",");
            first = false;
            line.Key('{', "kind");
            line.Integer(explosion.kind);
            line.Key(',', "at");
            line.Triple(explosion.at);
            line.Raw("}");
        }
    }
    if (!first) {
        line.Raw("]");
    }
    line.Raw("}");
    return line.Take();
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
