// Pictures for people checking a session without the game: one frame's HUD, and the add-on
// vehicle seen from above and from the side. Each is an SVG, with a PNG beside it when a
// converter exists.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace standin {

struct World;
struct TextDraw;

// How the game lays out a drawn text, read from its markup: alignment ("Center", "Right" or
// empty for left), font size in pixels, right margin, font face and the text itself.
struct TextLook {
    std::string align;
    double size = 0;
    double rightMargin = 0;
    std::string face;
    std::string body;
};
TextLook ReadTextLook(const TextDraw& text);

// Writes the last complete frame's HUD as SVG (and PNG next to it when a converter exists).
bool SaveHudPicture(const World& world, const std::string& svgPath, std::string& pngPath);

// Writes a top view and a side view of the add-on vehicle: the base vehicle, the body and
// every prop riding on them at its world position, each labelled by its role (script/Roles.h)
// as the vehicle's entry in `config` (the vehicleconfig.json document, or null) tells it by
// the offsets it lists. False when there is no vehicle to draw or the file cannot be written.
bool SaveVehiclePicture(const World& world, const nlohmann::json* config,
                        const std::string& svgPath, std::string& pngPath, std::string& error);

// The PNG beside an SVG, made when rsvg-convert exists; empty when none was made.
std::string ConvertSvgToPng(const std::string& svgPath);
std::string SvgEscape(const std::string& text);

}  // namespace standin
