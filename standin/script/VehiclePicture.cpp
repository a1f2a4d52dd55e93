// A picture of the assembled add-on vehicle for the people who write vehicle entries: seen
// from above and from the side on a metre grid, every part where the world has it and at its
// role's size, with a table of the offsets, so a wheel offset with the wrong sign, a rotor
// below the body or a wheel 0.1 m off shows at a glance.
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
    const double panel = 480.0, scale = (panel / 2 - 30) / extent;
    const double tableTop = panel + 70;
    const double height = tableTop + 22 + 15.0 * static_cast<double>(parts.size());
    std::ofstream svg(svgPath);
    if (!svg) {
        error = "cannot write " + svgPath;
        return false;
    }
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << 2 * panel << "' height='" << height
        << "' font-family='sans-serif' font-size='11' data-metre='" << scale << "'>\n"
        << "<rect width='100%' height='100%' fill='white'/>\n";
    const std::string title = bodyFound ? "" : " (no entry found for its body)";
    const char* views[2] = {"from above: x right, y forward", "from the side: y forward, z up"};
    for (int view = 0; view < 2; ++view) {
        const double ox = view * panel + panel / 2, oy = panel / 2 + 30;
        const double left = view * panel + 5, top = 30, right = left + panel - 10,
                     bottom = top + panel;
        svg << "<text x='" << view * panel + 10 << "' y='20' font-size='14'>" << views[view]
            << SvgEscape(title) << "</text>\n";
        // The metre grid, a tenth of a metre where it is wide enough to read, and the metres
        // along the panel's edges.
        const double minor = scale >= 60 ? 0.1 : 0.5;
        const int steps = static_cast<int>(std::floor(extent / minor + 0.5));
        for (int i = -steps; i <= steps; ++i) {
            const double metres = i * minor;
            const bool whole = std::fabs(metres - std::round(metres)) < 1e-9;
            const char* colour = i == 0  ? "rgb(150,150,150)"
                                 : whole ? "rgb(205,205,205)"
                                         : "rgb(238,238,238)";
            const double px = ox + metres * scale, py = oy - metres * scale;
            if (px > left && px < right) {
                svg << "<line x1='" << px << "' y1='" << top << "' x2='" << px << "' y2='" << bottom
                    << "' stroke='" << colour << "'/>\n";
            }
            if (py > top && py < bottom) {
                svg << "<line x1='" << left << "' y1='" << py << "' x2='" << right << "' y2='" << py
                    << "' stroke='" << colour << "'/>\n";
            }
            if (whole && i != 0) {
                svg << "<text x='" << px << "' y='" << bottom - 4
                    << "' text-anchor='middle' fill='rgb(120,120,120)' font-size='9'>"
                    << std::lround(metres) << "</text>\n"
                    << "<text x='" << left + 3 << "' y='" << py + 3
                    << "' fill='rgb(120,120,120)' font-size='9'>" << std::lround(metres)
                    << "</text>\n";
            }
        }
        svg << "<rect x='" << left << "' y='" << top << "' width='" << panel - 10 << "' height='"
            << panel << "' fill='none' stroke='rgb(160,160,160)'/>\n";
        // The scale bar: one metre in tenths.
        const double barX = left + 20, barY = top + 18;
        svg << "<rect class='scale-bar' x='" << barX << "' y='" << barY << "' width='" << scale
            << "' height='5' fill='white' stroke='black'/>\n";
        for (int i = 0; i < 10; i += 2) {
            svg << "<rect x='" << barX + i * scale / 10 << "' y='" << barY << "' width='"
                << scale / 10 << "' height='5' fill='black'/>\n";
        }
        svg << "<text x='" << barX + scale + 6 << "' y='" << barY + 6 << "'>1 m</text>\n";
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
                    svg << "<line x1='" << x1 << "' y1='" << y1 << "' x2='" << x2 << "' y2='" << y2
                        << "' stroke='rgb(180,180,180)' stroke-dasharray='3,3'/>\n";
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
            const std::string role = RoleName(parts[i].role);
            const bool round = Round(parts[i].role, view);
            const bool ghost = parts[i].role == Role::Base;
            svg << "<" << (round ? "ellipse" : "rect") << " class='part' data-role='" << role
                << "' ";
            if (round) {
                svg << "cx='" << x << "' cy='" << y << "' rx='" << hx << "' ry='" << hy << "'";
            } else {
                svg << "x='" << x - hx << "' y='" << y - hy << "' width='" << 2 * hx << "' height='"
                    << 2 * hy << "'";
            }
            svg << " fill='" << RoleOf(parts[i].role).pictureColour << "' fill-opacity='"
                << (ghost ? 0.12 : 0.55) << "' stroke='" << RoleOf(parts[i].role).pictureColour
                << "'" << (ghost ? " stroke-dasharray='6,4'" : "") << "/>\n"
                << "<line x1='" << x - 3 << "' y1='" << y << "' x2='" << x + 3 << "' y2='" << y
                << "' stroke='black'/><line x1='" << x << "' y1='" << y - 3 << "' x2='" << x
                << "' y2='" << y + 3 << "' stroke='black'/>\n";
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
            const double reach =
                parts[i].role == Role::Base || parts[i].role == Role::Body ? 4 : r + 2;
            svg << "<text x='" << (left ? x - reach : x + reach) << "' y='" << y + dy
                << "' text-anchor='" << (left ? "end" : "start") << "'>"
                << SvgEscape(RoleName(parts[i].role)) << "</text>\n";
        }
    }
    // Where each part sits on the base vehicle, to the centimetre.
    svg << "<text x='10' y='" << tableTop << "' font-weight='bold'>part</text>"
        << "<text x='110' y='" << tableTop << "' font-weight='bold'>model</text>"
        << "<text x='330' y='" << tableTop
        << "' font-weight='bold'>x, y, z on the base vehicle (m)</text>\n";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const double y = tableTop + 16 + 15.0 * static_cast<double>(i);
        std::ostringstream where;
        where.setf(std::ios::fixed);
        where.precision(2);
        where << local[i].x << ", " << local[i].y << ", " << local[i].z;
        svg << "<text x='10' y='" << y << "'>" << RoleName(parts[i].role)
            << "</text><text x='110' y='" << y << "'>" << SvgEscape(parts[i].model)
            << "</text><text class='offset' x='330' y='" << y << "'>" << where.str() << "</text>\n";
    }
    // Which model plays each role, once.
    std::map<std::string, std::string> models;
    for (const Part& part : parts) {
        std::string& list = models[RoleName(part.role)];
        if (list.find(part.model) == std::string::npos) {
            list += (list.empty() ? "" : ", ") + part.model;
        }
    }
    const double legendY = panel + 48;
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
