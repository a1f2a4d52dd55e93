// One frame's HUD laid out as the player would see it, once, for whoever paints it: the
// pictures (SaveHudPicture writes it as SVG) and the playground's page (it paints the JSON of
// it on a canvas). Texts get their place, alignment, baseline, font and wrapped lines; sprites
// the look of their texture (standin/pictures/textures.json) in pixels of the screen. Painting
// the result takes no rule of the game's, so the two painters cannot drift apart.
#pragma once

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace standin {

struct World;
struct Hud;

struct Rgba {
    double r = 0, g = 0, b = 0;
    double a = 0;  // 0 to 1
};

struct GradientStop {
    double at;
    Rgba colour;
};

// One layer of a sprite's look, in pixels of the screen.
struct HudPaint {
    enum class Kind { Fill, Gradient, Outline, Shape } kind = Kind::Fill;
    double x = 0, y = 0, width = 0, height = 0;     // Fill, Gradient, Outline
    Rgba colour;                                    // Fill, Outline
    bool alongX = false;                            // Gradient
    std::vector<GradientStop> stops;                // Gradient
    std::vector<std::pair<double, double>> points;  // Shape
    bool closed = false;                            // Shape
    Rgba fill, stroke;                              // Shape (alpha 0: none)
    double lineWidth = 0;                           // Outline, Shape
};

struct HudLayoutItem {
    bool isSprite = false;
    // A sprite: its texture, its rectangle and turn about its centre, and its look's layers.
    std::string texture;  // "dictionary/texture"
    bool known = false;   // false: the table has no look for it, painted as its tint
    double x = 0, y = 0, width = 0, height = 0, rotation = 0;
    std::vector<HudPaint> paints;
    // A text line: what it says, where its baseline starts (x by its anchor), its font and
    // colour, and the box the game lays it in.
    std::string text;
    double baseline = 0;
    std::string anchor;  // start, middle, end
    std::string font;    // a CSS font family
    double size = 0;     // pixels
    Rgba colour;
    double boxLeft = 0, boxRight = 0;
};

struct HudLayout {
    double width = 0, height = 0;  // the screen, in pixels
    std::vector<HudLayoutItem> items;
    // Textures drawn that the table has no look for ("dictionary/texture").
    std::set<std::string> unknownTextures;
};

// The last complete frame's HUD on a screen of the world's size.
HudLayout LayOutHud(const World& world);
HudLayout LayOutHud(const Hud& hud, double width, double height);

// The layout as the playground's page paints it.
nlohmann::json HudLayoutJson(const HudLayout& layout);

// The layout as SVG, over the given background (empty: none, transparent).
std::string HudLayoutSvg(const HudLayout& layout, const std::string& background);

}  // namespace standin
