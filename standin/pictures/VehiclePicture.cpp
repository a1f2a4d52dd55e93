// The vehicle's layout (pictures/VehicleLayout.h) painted as SVG.
#include <cmath>
#include <fstream>

#include "pictures/Pictures.h"
#include "pictures/VehicleLayout.h"

namespace standin {

namespace {

// Paints one panel whose coordinates the layout has already worked out. SVG paints later elements
// over earlier ones, so the order of the loops is the stacking order: grid, frame, scale bar,
// joins, shapes and, on top, labels. `scale` is the pixels to a metre and `panel` the panel's
// height; both come from the layout, as the two panels share them.
void PaintPanel(std::ostream& svg, const VehiclePanel& p, double scale, double panel) {
    svg << "<text x='" << p.captionX << "' y='20' font-size='14'>" << SvgEscape(p.caption)
        << "</text>\n";
    for (const VehicleGridStep& step : p.grid) {
        if (step.across) {
            svg << "<line x1='" << step.x << "' y1='" << p.top << "' x2='" << step.x << "' y2='"
                << p.bottom << "' stroke='" << step.colour << "'/>\n";
        }
        // Tested apart from `across`, since the same distance from the centre can fall inside the
        // panel in one direction and outside it in the other.
        if (step.along) {
            svg << "<line x1='" << p.left << "' y1='" << step.y << "' x2='" << p.right << "' y2='"
                << step.y << "' stroke='" << step.colour << "'/>\n";
        }
        if (step.labelled) {
            svg << "<text x='" << step.x << "' y='" << p.bottom - 4
                << "' text-anchor='middle' fill='rgb(120,120,120)' font-size='9'>" << step.metres
                << "</text>\n"
                << "<text x='" << p.left + 3 << "' y='" << step.y + 3
                << "' fill='rgb(120,120,120)' font-size='9'>" << step.metres << "</text>\n";
        }
    }
    svg << "<rect x='" << p.left << "' y='" << p.top << "' width='" << panel - 10 << "' height='"
        << panel << "' fill='none' stroke='rgb(160,160,160)'/>\n";
    // The scale bar: one metre in tenths.
    svg << "<rect class='scale-bar' x='" << p.barX << "' y='" << p.barY << "' width='" << scale
        << "' height='5' fill='white' stroke='black'/>\n";
    // Every other tenth is painted black over the white bar. With 100 pixels to the metre the
    // black blocks are 10 wide and start 0, 20, 40, 60 and 80 pixels from its left end.
    for (int i = 0; i < 10; i += 2) {
        svg << "<rect x='" << p.barX + i * scale / 10 << "' y='" << p.barY << "' width='"
            << scale / 10 << "' height='5' fill='black'/>\n";
    }
    svg << "<text x='" << p.barX + scale + 6 << "' y='" << p.barY + 6 << "'>1 m</text>\n";
    for (const VehicleJoin& join : p.joins) {
        svg << "<line x1='" << join.x1 << "' y1='" << join.y1 << "' x2='" << join.x2 << "' y2='"
            << join.y2 << "' stroke='rgb(180,180,180)' stroke-dasharray='3,3'/>\n";
    }
    // The shapes come largest first, so a small part stays visible on top of a big one, and the
    // partly clear fill lets what lies below show through.
    for (const VehicleShape& s : p.shapes) {
        svg << "<" << (s.round ? "ellipse" : "rect") << " class='part' data-role='" << s.role
            << "' ";
        if (s.round) {
            svg << "cx='" << s.x << "' cy='" << s.y << "' rx='" << s.halfX << "' ry='" << s.halfY
                << "'";
        } else {
            // SVG places a rectangle by its top left corner and full size, while the layout gives
            // centre and half size: a centre x of 100 with halfX 20 becomes x 80 and width 40.
            svg << "x='" << s.x - s.halfX << "' y='" << s.y - s.halfY << "' width='" << 2 * s.halfX
                << "' height='" << 2 * s.halfY << "'";
        }
        // After each shape comes a small black cross, three pixels to each side of its centre,
        // marking the point that the part's offset refers to.
        svg << " fill='" << s.colour << "' fill-opacity='" << (s.ghost ? 0.12 : 0.55)
            << "' stroke='" << s.colour << "'" << (s.ghost ? " stroke-dasharray='6,4'" : "")
            << "/>\n"
            << "<line x1='" << s.x - 3 << "' y1='" << s.y << "' x2='" << s.x + 3 << "' y2='" << s.y
            << "' stroke='black'/><line x1='" << s.x << "' y1='" << s.y - 3 << "' x2='" << s.x
            << "' y2='" << s.y + 3 << "' stroke='black'/>\n";
    }
    for (const VehicleLabel& label : p.labels) {
        svg << "<text x='" << label.x << "' y='" << label.y << "' text-anchor='"
            << (label.leftward ? "end" : "start") << "'>" << SvgEscape(label.role) << "</text>\n";
    }
}

}  // namespace

// The layout is made before the file is opened, so a world without an add-on vehicle leaves a
// picture already at `svgPath` untouched. `error` is then the layout's own text. The result tells
// of the SVG alone: a missing PNG does not make it false.
bool SaveVehiclePicture(const World& world, const nlohmann::json* config,
                        const std::string& svgPath, std::string& pngPath, std::string& error) {
    VehicleLayout layout;
    if (!LayOutVehicle(world, config, layout, error)) {
        return false;
    }
    std::ofstream svg(svgPath);
    if (!svg) {
        error = "cannot write " + svgPath;
        return false;
    }
    // `data-metre` records the pixels to a metre, so that a reader of the SVG can turn its
    // distances back into metres.
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << layout.width << "' height='"
        << layout.height << "' font-family='sans-serif' font-size='11' data-metre='" << layout.metre
        << "'>\n"
        << "<rect width='100%' height='100%' fill='white'/>\n";
    for (const VehiclePanel& panel : layout.panels) {
        PaintPanel(svg, panel, layout.metre, layout.panel);
    }
    // The headings stand at x 10, 110 and 330, the same columns as the rows below; move both
    // together.
    const double top = layout.tableTop;
    svg << "<text x='10' y='" << top << "' font-weight='bold'>part</text>"
        << "<text x='110' y='" << top << "' font-weight='bold'>model</text>"
        << "<text x='330' y='" << top
        << "' font-weight='bold'>x, y, z on the base vehicle (m)</text>\n";
    for (const VehicleTableRow& row : layout.rows) {
        svg << "<text x='10' y='" << row.y << "'>" << SvgEscape(row.role)
            << "</text><text x='110' y='" << row.y << "'>" << SvgEscape(row.model)
            << "</text><text class='offset' x='330' y='" << row.y << "'>" << row.offset
            << "</text>\n";
    }
    svg << "<text x='10' y='" << layout.legendY << "'>" << SvgEscape(layout.legend) << "</text>\n";
    svg << "</svg>\n";
    // Closed before the conversion, which opens the file by its path and would otherwise miss
    // whatever is still in the stream's buffer.
    svg.close();
    pngPath = ConvertSvgToPng(svgPath);
    return true;
}

}  // namespace standin
