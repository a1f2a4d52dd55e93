// The add-on vehicle laid out once for its picture: which parts it has and their roles, where
// each stands on the base vehicle and at what size, in both views, with the metre grid, the
// labels and the table of offsets placed. Painting it (VehiclePicture.cpp writes SVG) takes no
// rule of the world's.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace standin {

struct World;

// A line of the metre grid, at `metres` from the centre, where it falls inside the panel.
struct VehicleGridStep {
    const char* colour;   // the centre line darkest, whole metres lighter, tenths lightest
    bool across = false;  // a line across the panel at x = `x`
    bool along = false;   // a line along the panel at y = `y`
    double x = 0, y = 0;
    bool labelled = false;  // a whole metre other than the centre, numbered along both edges
    long metres = 0;
};

struct VehicleJoin {
    double x1, y1, x2, y2;  // a part and what it rides on
};

struct VehicleShape {
    std::string role;
    bool round;           // an ellipse, else a rectangle
    double x, y;          // the centre
    double halfX, halfY;  // half its size across the panel
    const char* colour;
    bool ghost;  // the hidden base vehicle, drawn faint and dashed
};

struct VehicleLabel {
    double x, y;
    bool leftward;  // anchored at its end, pointing away from the centre line
    std::string role;
};

struct VehiclePanel {
    std::string caption;
    double captionX;
    double left, top, right, bottom;
    std::vector<VehicleGridStep> grid;
    double barX, barY;  // the scale bar, a metre long
    std::vector<VehicleJoin> joins;
    std::vector<VehicleShape> shapes;  // the largest first
    std::vector<VehicleLabel> labels;  // one per spot
};

struct VehicleTableRow {
    double y;
    std::string role, model;
    std::string offset;  // "x, y, z" to the centimetre
};

struct VehicleLayout {
    double width = 0, height = 0;
    double metre = 0;        // pixels
    VehiclePanel panels[2];  // from above, from the side
    double panel = 0;
    double tableTop = 0;
    std::vector<VehicleTableRow> rows;
    double legendY = 0;
    std::string legend;  // which models play each role
};

// The add-on vehicle (the base vehicle with something riding on it, the latest made), its
// parts given their roles as the vehicle's entry in `config` tells them. False, with `error`
// set, when there is none.
bool LayOutVehicle(const World& world, const nlohmann::json* config, VehicleLayout& layout,
                   std::string& error);

}  // namespace standin
