// A picture of the assembled add-on vehicle for the people who write vehicle entries: seen
// from above and from the side, every part where the world has it, so a wheel offset with
// the wrong sign or a rotor below the body shows at a glance.
#include "script/Pictures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "script/Roles.h"
#include "world/Transform.h"
#include "world/World.h"

namespace standin {

namespace {

struct Part {
    const GameEntity* entity;
    Vec3 at;  // world position
    Role role;
    std::string model;
};

std::string ModelLabel(const World& world, std::uint32_t model) {
    const auto known = world.streaming.models.find(model);
    if (known != world.streaming.models.end()) {
        return known->second.name;
    }
    std::ostringstream hex;
    hex << "0x" << std::hex << std::uppercase << model;
    return hex.str();
}

}  // namespace

bool SaveVehiclePicture(const World& world, const nlohmann::json* config,
                        const std::string& svgPath, std::string& pngPath, std::string& error) {
    // The add-on vehicle: the base vehicle with something riding on it (the latest made).
    const GameEntity* base = nullptr;
    for (const auto& [handle, entity] : world.entities.all) {
        if (!entity.exists || entity.kind != EntityKind::Vehicle) {
            continue;
        }
        for (const auto& [other, rider] : world.entities.all) {
            if (rider.exists && rider.attachedTo == handle) {
                base = &entity;
            }
        }
    }
    if (base == nullptr) {
        error = "no vehicle with parts on it to draw";
        return false;
    }
    std::vector<Part> parts;
    for (const auto& [handle, entity] : world.entities.all) {
        if (!entity.exists || entity.kind == EntityKind::Ped) {
            continue;
        }
        const GameEntity* root = world.entities.Root(entity);
        if (root == base) {
            parts.push_back({&entity, world.entities.WorldPosition(entity), Role::Part,
                             ModelLabel(world, entity.model)});
        }
    }
    // Roles: a part sits at an offset its entry lists under a key that names the role.
    const auto roles = EntityRoles(world, config);
    bool bodyFound = false;
    for (Part& part : parts) {
        const auto role = roles.find(part.entity->handle);
        part.role = role == roles.end() ? Role::Part : role->second;
        bodyFound = bodyFound || part.role == Role::Body;
    }

    // Both views in the base vehicle's own axes: x to the right, y forward, z up.
    const Pose pose = world.entities.WorldPose(*base);
    std::vector<glm::dvec3> local;
    for (const Part& part : parts) {
        local.push_back(glm::transpose(pose.rotation) * (ToGlm(part.at) - pose.position));
    }
    double extent = 2.0;
    for (const auto& p : local) {
        extent =
            std::max({extent, std::fabs(p.x) + 1.0, std::fabs(p.y) + 1.0, std::fabs(p.z) + 1.0});
    }
    const double panel = 480.0, scale = (panel / 2 - 30) / extent;
    std::ofstream svg(svgPath);
    if (!svg) {
        error = "cannot write " + svgPath;
        return false;
    }
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << 2 * panel << "' height='"
        << panel + 50 << "' font-family='sans-serif' font-size='11'>\n"
        << "<rect width='100%' height='100%' fill='white'/>\n";
    const std::string title = bodyFound ? "" : " (no entry found for its body)";
    const char* views[2] = {"from above: x right, y forward", "from the side: y forward, z up"};
    for (int view = 0; view < 2; ++view) {
        const double ox = view * panel + panel / 2, oy = panel / 2 + 30;
        svg << "<text x='" << view * panel + 10 << "' y='20' font-size='14'>" << views[view]
            << SvgEscape(title) << "</text>\n"
            << "<rect x='" << view * panel + 5 << "' y='30' width='" << panel - 10 << "' height='"
            << panel << "' fill='none' stroke='rgb(200,200,200)'/>\n"
            << "<line x1='" << ox << "' y1='" << oy - panel / 2 + 10 << "' x2='" << ox << "' y2='"
            << oy + panel / 2 - 10 << "' stroke='rgb(220,220,220)'/>\n";
        auto at = [&](const glm::dvec3& p) {
            return std::make_pair(view == 0 ? ox + p.x * scale : ox + p.y * scale,
                                  view == 0 ? oy - p.y * scale : oy - p.z * scale);
        };
        // Each part joined to what it rides on.
        for (std::size_t i = 0; i < parts.size(); ++i) {
            for (std::size_t j = 0; j < parts.size(); ++j) {
                if (parts[i].entity->attachedTo == parts[j].entity->handle) {
                    const auto [x1, y1] = at(local[i]);
                    const auto [x2, y2] = at(local[j]);
                    svg << "<line x1='" << x1 << "' y1='" << y1 << "' x2='" << x2 << "' y2='" << y2
                        << "' stroke='rgb(180,180,180)' stroke-dasharray='3,3'/>\n";
                }
            }
        }
        // Mirrored pairs fall on one spot in the side view: one label per spot.
        std::vector<std::pair<double, double>> labelled;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // Plain names, not a structured binding: the lambda below captures them.
            const auto point = at(local[i]);
            const double x = point.first;
            const double y = point.second;
            const double r = parts[i].role == Role::Base || parts[i].role == Role::Body ? 9 : 5;
            svg << "<circle cx='" << x << "' cy='" << y << "' r='" << r << "' fill='"
                << RoleOf(parts[i].role).pictureColour << "' fill-opacity='0.8'/>\n";
            const bool taken = std::any_of(labelled.begin(), labelled.end(), [&](const auto& l) {
                return std::fabs(l.first - x) < 3 && std::fabs(l.second - y) < 3;
            });
            if (taken) {
                continue;
            }
            labelled.emplace_back(x, y);
            // Labels point away from the centre line, so a left and right pair stay apart;
            // the base sits under the body, so its label goes below.
            const bool left = x < ox - 1;
            const double dy = parts[i].role == Role::Base ? 16 : 4;
            svg << "<text x='" << (left ? x - r - 2 : x + r + 2) << "' y='" << y + dy
                << "' text-anchor='" << (left ? "end" : "start") << "'>"
                << SvgEscape(RoleName(parts[i].role)) << "</text>\n";
        }
    }
    // Which model plays each role, once.
    std::map<std::string, std::string> models;
    for (const Part& part : parts) {
        std::string& list = models[RoleName(part.role)];
        if (list.find(part.model) == std::string::npos) {
            list += (list.empty() ? "" : ", ") + part.model;
        }
    }
    const double legendY = panel + 45;
    std::string legend;
    for (const auto& [role, list] : models) {
        legend += (legend.empty() ? "" : ";  ") + role + ": " + list;
    }
    svg << "<text x='10' y='" << legendY << "'>" << SvgEscape(legend) << "</text>\n";
    svg << "</svg>\n";
    svg.close();
    pngPath = ConvertSvgToPng(svgPath);
    return true;
}

}  // namespace standin
