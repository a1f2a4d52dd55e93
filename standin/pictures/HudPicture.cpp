// A picture of one frame's HUD for people checking a layout without the game: the layout the
// playground paints too (pictures/HudLayout.h), written as SVG over a background of the game's
// out-of-doors greys and greens.
#include <cstdlib>
#include <fstream>

#include "pictures/HudLayout.h"
#include "pictures/Pictures.h"
#include "world/World.h"

namespace standin {

std::string SvgEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool SaveHudPicture(const World& world, const std::string& svgPath, std::string& pngPath,
                    std::set<std::string>& unknownTextures) {
    const HudLayout layout = LayOutHud(world);
    std::ofstream svg(svgPath);
    if (!svg) {
        return false;
    }
    svg << HudLayoutSvg(layout, "rgb(96,110,92)");
    svg.close();
    unknownTextures = layout.unknownTextures;
    pngPath = ConvertSvgToPng(svgPath);
    return static_cast<bool>(svg);
}

std::string ConvertSvgToPng(const std::string& svgPath) {
    const std::string png = svgPath.substr(0, svgPath.size() - 4) + ".png";
    // rsvg-convert comes with Debian's librsvg2-bin; without it the SVG alone is written.
    const std::string command = "command -v rsvg-convert >/dev/null 2>&1 && rsvg-convert -o '" +
                                png + "' '" + svgPath + "'";
    if (svgPath.find('\'') == std::string::npos && std::system(command.c_str()) == 0) {
        return png;
    }
    return "";
}

}  // namespace standin
