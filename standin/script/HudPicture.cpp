// A picture of one frame's HUD for people checking a layout without the game: sprites as
// tinted rectangles labelled with their texture, texts placed and sized as the markup says.
#include "script/Pictures.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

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
            default:
                out += c;
        }
    }
    return out;
}

namespace {

std::string Attribute(const std::string& markup, const std::string& name) {
    const std::regex pattern(name + "='([^']*)'");
    std::smatch match;
    return std::regex_search(markup, match, pattern) ? match[1].str() : "";
}

// The text between the colour reset "~s~" and the closing FONT tag.
std::string Body(const std::string& markup) {
    const std::size_t start = markup.find("~s~");
    const std::size_t end = markup.rfind("</FONT>");
    if (start == std::string::npos || end == std::string::npos || end < start + 3) {
        return markup;
    }
    return markup.substr(start + 3, end - start - 3);
}

std::string Rgba(int r, int g, int b) {
    std::ostringstream out;
    out << "rgb(" << r << "," << g << "," << b << ")";
    return out.str();
}

}  // namespace

TextLook ReadTextLook(const TextDraw& text) {
    return {Attribute(text.markup, "ALIGN"), std::atof(Attribute(text.markup, "SIZE").c_str()),
            std::atof(Attribute(text.markup, "RIGHTMARGIN").c_str()),
            Attribute(text.markup, "FACE"), Body(text.markup)};
}

bool SaveHudPicture(const World& world, const std::string& svgPath, std::string& pngPath) {
    const double W = world.screen.width;
    const double H = world.screen.height;
    std::ofstream svg(svgPath);
    if (!svg) {
        return false;
    }
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << W << "' height='" << H
        << "' viewBox='0 0 " << W << " " << H << "'>\n";
    svg << "<rect width='100%' height='100%' fill='rgb(96,110,92)'/>\n";
    for (const HudItem& item : world.hud.last) {
        if (item.isSprite) {
            const SpriteDraw& s = item.sprite;
            const double w = s.width * W;
            const double h = s.height * H;
            const double x = s.x * W - w / 2;
            const double y = s.y * H - h / 2;
            svg << "<rect x='" << x << "' y='" << y << "' width='" << w << "' height='" << h
                << "' fill='" << Rgba(s.r, s.g, s.b) << "' fill-opacity='" << s.a / 255.0
                << "' stroke='rgb(255,200,0)' stroke-opacity='0.5' stroke-width='1'/>\n";
            // Only sprites large enough to hold their name are labelled; the small ones
            // (indicators, highlight edges) would bury the layout under text.
            if (w >= 120 && h >= 14) {
                svg << "<text x='" << x + 3 << "' y='" << y + 11
                    << "' font-family='monospace' font-size='10' fill='rgb(255,200,0)'>"
                    << SvgEscape(s.texture) << "</text>\n";
            }
        } else {
            const TextDraw& t = item.text;
            const TextLook look = ReadTextLook(t);
            const std::string& align = look.align;
            const double size = look.size;
            const double margin = look.rightMargin;
            // The game lays the text in a box from the given position to the right edge.
            const double boxLeft = t.x * W;
            double x = boxLeft;
            const char* anchor = "start";
            if (align == "Center") {
                x = (boxLeft + W) / 2;
                anchor = "middle";
            } else if (align == "Right") {
                x = W - margin;
                anchor = "end";
            }
            svg << "<text x='" << x << "' y='" << t.y * H + size << "' font-size='" << size
                << "' text-anchor='" << anchor << "' font-family='"
                << (look.face == "$title" ? "serif" : "sans-serif") << "' fill='"
                << Rgba(t.r, t.g, t.b) << "' fill-opacity='" << t.a / 255.0 << "'>"
                << SvgEscape(look.body) << "</text>\n";
        }
    }
    svg << "</svg>\n";
    svg.close();

    pngPath = ConvertSvgToPng(svgPath);
    return true;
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
