// Pictures for people checking a session without the game: one frame's HUD, and the add-on
// vehicle seen from above and from the side. Each is an SVG, with a PNG beside it when a
// converter exists.
#pragma once

#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace standin {

struct World;

// Writes the last complete frame's HUD as SVG (and PNG next to it when a converter exists),
// laid out as pictures/HudLayout.h lays it out for the playground too; `unknownTextures` gets the
// textures drawn that the looks table has no look for.
bool SaveHudPicture(const World& world, const std::string& svgPath, std::string& pngPath,
                    std::set<std::string>& unknownTextures);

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
