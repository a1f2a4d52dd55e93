// What the vehicle picture shows and where, for the people who write vehicle entries: seen from
// above and from the side on a metre grid, every part where the world has it and at its role's
// size, with a table of the offsets, so a wheel offset with the wrong sign, a rotor below the
// body or a wheel 0.1 m off shows at a glance.
#include "pictures/VehicleLayout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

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
    if (std::string name = ModelName(world.streaming, model); !name.empty()) {
        return name;
    }
    std::ostringstream hex;
    hex << "0x" << std::hex << std::uppercase << model;
    return hex.str();
}

int AxisIndex(char axis) {
    return axis == 'x' ? 0 : axis == 'y' ? 1 : 2;
}

// A role's nominal size as the 3D viewer draws it (roles.json's "viewer" shape and size), as
// half extents along the base vehicle's axes.
glm::dvec3 HalfSize(Role role) {
    const RoleRow& row = RoleOf(role);
    const std::string shape = row.viewerShape;
    const double* size = row.viewerSize;
    glm::dvec3 half(0.2);
    if (shape == "box" || shape == "hull" || shape == "turret") {
        half = glm::dvec3(size[0], size[1], size[2]) / 2.0;
    } else if (shape == "lamp") {
        half = glm::dvec3(size[0]);
    } else if (shape == "wheel" || shape == "cylinder") {
        // A wheel: radius and width about its axle; a cylinder: radius and length along its axis.
        half = glm::dvec3(size[0]);
        half[AxisIndex(row.viewerAxis)] = size[1] / 2;
    } else if (shape == "blades") {
        // The disc the blades sweep, thin along the axis they turn about.
        half = glm::dvec3(size[0] / 2);
        half[AxisIndex(row.viewerAxis)] = size[1] / 2;
    } else if (shape == "figure") {
        half = glm::dvec3(size[0] / 2, size[0] / 2, size[1] / 2);
    }
    return half;
}

// Round in a view where the part's turning axis (or, for a lamp, every axis) points at the
// viewer: the top view looks along z, the side view along x.
bool Round(Role role, int view) {
    const RoleRow& row = RoleOf(role);
    const std::string shape = row.viewerShape;
    if (shape == "lamp") {
        return true;
    }
    if (shape != "wheel" && shape != "cylinder" && shape != "blades") {
        return false;
    }
    return row.viewerAxis == (view == 0 ? 'z' : 'x');
}

// The add-on vehicle: the base vehicle with something riding on it (the latest made).
const GameEntity* FindBase(const World& world) {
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
    return base;
}

// Everything but peds riding on the base, each given its role: a part sits at an offset its
// entry lists under a key that names the role.
std::vector<Part> FindParts(const World& world, const nlohmann::json* config,
                            const GameEntity* base, bool& bodyFound) {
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
    const auto roles = EntityRoles(world, config);
    bodyFound = false;
    for (Part& part : parts) {
        const auto role = roles.find(part.entity->handle);
        part.role = role == roles.end() ? Role::Part : role->second;
        bodyFound = bodyFound || part.role == Role::Body;
    }
    return parts;
}

void LayOutPanel(const VehicleLayout& layout, int view, double extent,
                 const std::vector<Part>& parts, const std::vector<glm::dvec3>& local,
                 const std::vector<glm::dvec3>& half, VehiclePanel& out) {
    const double panel = layout.panel, scale = layout.metre;
    const double ox = view * panel + panel / 2, oy = panel / 2 + 30;
    out.left = view * panel + 5;
    out.top = 30;
    out.right = out.left + panel - 10;
    out.bottom = out.top + panel;
    out.captionX = view * panel + 10;
    // The metre grid, a tenth of a metre where it is wide enough to read, and the metres
    // along the panel's edges.
    const double minor = scale >= 60 ? 0.1 : 0.5;
    const int steps = static_cast<int>(std::floor(extent / minor + 0.5));
    for (int i = -steps; i <= steps; ++i) {
        const double metres = i * minor;
        const bool whole = std::fabs(metres - std::round(metres)) < 1e-9;
        VehicleGridStep step;
        step.colour = i == 0 ? "rgb(150,150,150)" : whole ? "rgb(205,205,205)" : "rgb(238,238,238)";
        step.x = ox + metres * scale;
        step.y = oy - metres * scale;
        step.across = step.x > out.left && step.x < out.right;
        step.along = step.y > out.top && step.y < out.bottom;
        step.labelled = whole && i != 0;
        step.metres = std::lround(metres);
        out.grid.push_back(step);
    }
    out.barX = out.left + 20;
    out.barY = out.top + 18;
    auto at = [&](const glm::dvec3& p) {
        return std::make_pair(view == 0 ? ox + p.x * scale : ox + p.y * scale,
                              view == 0 ? oy - p.y * scale : oy - p.z * scale);
    };
    auto across = [&](const glm::dvec3& h) {
        return std::make_pair(view == 0 ? h.x * scale : h.y * scale,
                              view == 0 ? h.y * scale : h.z * scale);
    };
    // Each part joined to what it rides on.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (std::size_t j = 0; j < parts.size(); ++j) {
            if (parts[i].entity->attachedTo == parts[j].entity->handle) {
                const auto [x1, y1] = at(local[i]);
                const auto [x2, y2] = at(local[j]);
                out.joins.push_back({x1, y1, x2, y2});
            }
        }
    }
    // The largest first, so that no part hides a smaller one.
    std::vector<std::size_t> order(parts.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return half[a].x * half[a].y * half[a].z > half[b].x * half[b].y * half[b].z;
    });
    for (const std::size_t i : order) {
        const auto [x, y] = at(local[i]);
        const auto [hx, hy] = across(half[i]);
        out.shapes.push_back({RoleName(parts[i].role), Round(parts[i].role, view), x, y, hx, hy,
                              RoleOf(parts[i].role).pictureColour, parts[i].role == Role::Base});
    }
    // Mirrored pairs fall on one spot in the side view: one label per spot.
    std::vector<std::pair<double, double>> labelled;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Plain names, not a structured binding: the lambda below captures them.
        const auto point = at(local[i]);
        const double x = point.first;
        const double y = point.second;
        const double r = across(half[i]).first;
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
        const double reach = parts[i].role == Role::Base || parts[i].role == Role::Body ? 4 : r + 2;
        out.labels.push_back({left ? x - reach : x + reach, y + dy, left, RoleName(parts[i].role)});
    }
}

}  // namespace

bool LayOutVehicle(const World& world, const nlohmann::json* config, VehicleLayout& layout,
                   std::string& error) {
    const GameEntity* base = FindBase(world);
    if (base == nullptr) {
        error = "no vehicle with parts on it to draw";
        return false;
    }
    bool bodyFound = false;
    const std::vector<Part> parts = FindParts(world, config, base, bodyFound);

    // Both views in the base vehicle's own axes: x to the right, y forward, z up. Each entity
    // is drawn as large as the 3D viewer draws its role (roles.json), so that an offset a tenth
    // of a metre out shows against the metre grid.
    const Pose pose = world.entities.WorldPose(*base);
    std::vector<glm::dvec3> local, half;
    for (const Part& part : parts) {
        local.push_back(glm::transpose(pose.rotation) * (ToGlm(part.at) - pose.position));
        half.push_back(HalfSize(part.role));
    }
    double extent = 2.0;
    for (std::size_t i = 0; i < local.size(); ++i) {
        const glm::dvec3 far = glm::abs(local[i]) + half[i] + 0.5;
        extent = std::max({extent, far.x, far.y, far.z});
    }
    extent = std::ceil(extent);
    layout.panel = 480.0;
    layout.metre = (layout.panel / 2 - 30) / extent;
    layout.tableTop = layout.panel + 70;
    layout.width = 2 * layout.panel;
    layout.height = layout.tableTop + 22 + 15.0 * static_cast<double>(parts.size());
    const std::string note = bodyFound ? "" : " (no entry found for its body)";
    const char* views[2] = {"from above: x right, y forward", "from the side: y forward, z up"};
    for (int view = 0; view < 2; ++view) {
        layout.panels[view].caption = views[view] + note;
        LayOutPanel(layout, view, extent, parts, local, half, layout.panels[view]);
    }
    // Where each part sits on the base vehicle, to the centimetre.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::ostringstream where;
        where.setf(std::ios::fixed);
        where.precision(2);
        where << local[i].x << ", " << local[i].y << ", " << local[i].z;
        layout.rows.push_back({layout.tableTop + 16 + 15.0 * static_cast<double>(i),
                               RoleName(parts[i].role), parts[i].model, where.str()});
    }
    // Which model plays each role, once.
    std::map<std::string, std::string> models;
    for (const Part& part : parts) {
        std::string& list = models[RoleName(part.role)];
        if (list.find(part.model) == std::string::npos) {
            list += (list.empty() ? "" : ", ") + part.model;
        }
    }
    layout.legendY = layout.panel + 48;
    for (const auto& [role, list] : models) {
        layout.legend += (layout.legend.empty() ? "" : ";  ") + role + ": " + list;
    }
    return true;
}

}  // namespace standin
