// The HUD as the player sees it, laid out once: the game's text rules and the textures' looks.
#include "pictures/HudLayout.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>

#include "pictures/Pictures.h"
#include "pictures/TextureLooks.h"
#include "world/World.h"

namespace standin {

namespace {

using nlohmann::json;

constexpr double kPi = 3.14159265358979323846;

// A look's layer as the table gives it, read once: its place in fractions of the sprite (the
// rectangle's left, top, right and bottom, or a shape's points) and its colours before the
// sprite's tint. A frame only places and tints it.
struct LookLayer {
    // Holds what the table fixes for the layer: kind, stops, line width, closed flag and untinted
    // colours. Its pixel fields stay at their defaults here; PaintLook fills them in on a copy for
    // each sprite drawn.
    HudPaint paint;
    double rect[4] = {};
    // Filled for Shape layers only, while `rect` serves the other three kinds.
    std::vector<std::pair<double, double>> points;
    double gradientAlpha = 1;  // the layer's alpha, over each stop's own
};

// Takes exactly seven characters, "#" and six hex digits, and throws on another length or a
// missing "#". The alpha comes from the caller, since the table keeps it beside the colour:
// "#ff8000" with 0.5 gives 255, 128, 0 at 0.5.
Rgba ParseColour(const std::string& hex, double alpha) {
    if (hex.size() != 7 || hex[0] != '#') {
        throw std::runtime_error("textures.json: colour \"" + hex + "\" is not #rrggbb");
    }
    // Skips the "#" and reads the digits as one number; the shifts then take red from the top
    // byte, green from the middle and blue from the lowest.
    const long value = std::strtol(hex.c_str() + 1, nullptr, 16);
    return {static_cast<double>((value >> 16) & 0xff), static_cast<double>((value >> 8) & 0xff),
            static_cast<double>(value & 0xff), alpha};
}

// The game multiplies a texture by the sprite's colour.
Rgba Tinted(const Rgba& colour, const SpriteDraw& s) {
    // Channels stay on 0 to 255 and alpha on 0 to 1, while the sprite's own alpha counts to 255. A
    // red of 200 under a sprite red of 128 becomes about 100.4; a layer alpha of 0.5 under a
    // sprite alpha of 51 becomes 0.1.
    return {colour.r * s.r / 255.0, colour.g * s.g / 255.0, colour.b * s.b / 255.0,
            colour.a * s.a / 255.0};
}

// The keys present choose the kind. With "rect" it is a gradient, else an outline, else a plain
// fill, tested in that order; without "rect" it is a shape, from "ellipse" or else "points". A
// required key that is absent makes `at` throw, so a broken row stops the loading rather than
// painting wrongly.
LookLayer ReadLayer(const json& layer) {
    const double alpha = layer.value("alpha", 1.0);
    LookLayer out;
    HudPaint& paint = out.paint;
    if (layer.contains("rect")) {
        const auto r = layer.at("rect").get<std::vector<double>>();
        for (int i = 0; i < 4; ++i) {
            // The checked `at` throws when the row lists fewer than four numbers.
            out.rect[i] = r.at(i);
        }
        if (layer.contains("gradient")) {
            paint.kind = HudPaint::Kind::Gradient;
            const json& g = layer.at("gradient");
            // Any value other than "x" makes the gradient run from top to bottom.
            paint.alongX = g.at("along") == "x";
            // A stop is its offset, its colour and, optionally, its own alpha, which is 1 when
            // left out.
            for (const json& stop : g.at("stops")) {
                paint.stops.push_back(
                    {stop.at(0).get<double>(),
                     ParseColour(stop.at(1), stop.size() > 2 ? stop.at(2).get<double>() : 1.0)});
            }
            // Kept apart from the stops' alphas until PaintLook multiplies the two: a stop at 0.5
            // in a layer at 0.4 ends at 0.2 before the sprite's tint counts.
            out.gradientAlpha = alpha;
        } else if (layer.contains("outline")) {
            paint.kind = HudPaint::Kind::Outline;
            paint.colour = ParseColour(layer.at("outline"), alpha);
            paint.lineWidth = layer.value("width", 1.0);
        } else {
            // The kind needs no setting here, as Fill is HudPaint's default.
            paint.colour = ParseColour(layer.at("fill"), alpha);
        }
        return out;
    }
    paint.kind = HudPaint::Kind::Shape;
    // An ellipse is given as centre x, centre y, radius x and radius y, and becomes a polygon of
    // 32 points, so the painters need no ellipse case. Point 0 is the rightmost; point 8, a
    // quarter turn on, is the lowest, because y grows downwards. The first point is not repeated
    // at the end: `closed` joins the last back to it.
    if (layer.contains("ellipse")) {
        const auto e = layer.at("ellipse").get<std::vector<double>>();
        for (int i = 0; i < 32; ++i) {
            const double t = 2 * kPi * i / 32;
            out.points.emplace_back(e.at(0) + e.at(2) * std::cos(t),
                                    e.at(1) + e.at(3) * std::sin(t));
        }
        paint.closed = true;
    } else {
        for (const json& p : layer.at("points")) {
            out.points.emplace_back(p.at(0).get<double>(), p.at(1).get<double>());
        }
        paint.closed = layer.value("closed", false);
    }
    // Fill and stroke are independent, and a shape may have both. One that is not given keeps
    // Rgba's default alpha of 0, which the writers below take as "none".
    if (layer.contains("fill")) {
        paint.fill = ParseColour(layer.at("fill"), alpha);
    }
    if (layer.contains("stroke")) {
        paint.stroke = ParseColour(layer.at("stroke"), alpha);
        paint.lineWidth = layer.value("width", 1.0);
    }
    return out;
}

// Parsed on the first call and shared by later ones. If the parsing throws, the static stays
// uninitialised and the next call tries again. The keys are "dictionary/texture", which LayOutHud
// must build in the same form to find a look.
const std::map<std::string, std::vector<LookLayer>>& Looks() {
    static const std::map<std::string, std::vector<LookLayer>> looks = [] {
        std::map<std::string, std::vector<LookLayer>> table;
        const json document = json::parse(kTextureLooksJson);
        for (const json& row : document.at("textures")) {
            // `operator[]` makes the entry or returns the one already there, so two rows for the
            // same texture add up to one look, the later row's layers on top.
            std::vector<LookLayer>& layers = table[row.at("dictionary").get<std::string>() + "/" +
                                                   row.at("texture").get<std::string>()];
            // The order in the table is the order of painting, first layer at the bottom.
            for (const json& layer : row.at("paint")) {
                layers.push_back(ReadLayer(layer));
            }
        }
        return table;
    }();
    return looks;
}

// Turns a look's fractions into pixels of one sprite's rectangle: with `left` 100 and `w` 200, an
// fx of 0.25 lands at 150. The sprite's rotation is not applied here; it travels separately in the
// layout item.
std::vector<HudPaint> PaintLook(const std::vector<LookLayer>& layers, const SpriteDraw& s,
                                double left, double top, double w, double h) {
    std::vector<HudPaint> out;
    auto px = [&](double fx) { return left + fx * w; };
    auto py = [&](double fy) { return top + fy * h; };
    for (const LookLayer& layer : layers) {
        // A copy, because the layers belong to the table that all sprites share; tinting them in
        // place would darken them further with each frame.
        HudPaint paint = layer.paint;
        if (paint.kind == HudPaint::Kind::Shape) {
            for (const auto& [fx, fy] : layer.points) {
                paint.points.emplace_back(px(fx), py(fy));
            }
            // Tinting multiplies, so an absent fill or stroke keeps its alpha of 0 and still
            // counts as none.
            paint.fill = Tinted(paint.fill, s);
            paint.stroke = Tinted(paint.stroke, s);
        } else {
            paint.x = px(layer.rect[0]);
            paint.y = py(layer.rect[1]);
            // The table gives right and bottom edges, HudPaint wants sizes. With `left` 100 and
            // `w` 200, edges of 0.25 and 0.75 give x 150 and a width of 250 - 150 = 100.
            paint.width = px(layer.rect[2]) - paint.x;
            paint.height = py(layer.rect[3]) - paint.y;
            paint.colour = Tinted(paint.colour, s);
            for (GradientStop& stop : paint.stops) {
                stop.colour = Tinted(stop.colour, s);
                // Only now does the layer's alpha join the stop's, which has already been
                // multiplied by the sprite's.
                stop.colour.a *= layer.gradientAlpha;
            }
        }
        out.push_back(std::move(paint));
    }
    return out;
}

// How the game lays out a drawn text, read from its markup: alignment ("Center", "Right" or
// empty for left), font size in pixels, right margin and font face. Its words are
// ReadableText's.
struct TextLook {
    std::string align;
    double size = 0;
    double rightMargin = 0;
    std::string face;
};
TextLook ReadTextLook(const TextDraw& text) {
    // The attributes arrive as text, and `atof` gives 0 for one that does not start with a number.
    // A size of 0 also makes the advance 0, so such a text is never wrapped for width.
    const std::string& m = text.markup;
    return {MarkupAttribute(m, "ALIGN"), std::atof(MarkupAttribute(m, "SIZE").c_str()),
            std::atof(MarkupAttribute(m, "RIGHTMARGIN").c_str()), MarkupAttribute(m, "FACE")};
}

// The game wraps a text at its box's width. The stand-in has none of the game's font
// metrics, so a line is measured by an average advance per character: the display font's
// capitals run wider than the body font's letters.
std::vector<std::string> WrapLines(const std::string& text, double boxWidth, double advance) {
    // Breaks first at each "~n~", then fills lines greedily with whole words. A paragraph always
    // yields at least one line, so an empty text gives one empty line and "a~n~~n~b" gives three,
    // the middle one blank.
    std::vector<std::string> lines;
    std::string paragraph;
    std::size_t from = 0;
    while (true) {
        const std::size_t newline = text.find("~n~", from);
        paragraph =
            text.substr(from, newline == std::string::npos ? std::string::npos : newline - from);
        // Reading word by word drops leading and trailing spaces and turns runs of them into one.
        std::istringstream words(paragraph);
        std::string word, line;
        while (words >> word) {
            const std::string longer = line.empty() ? word : line + " " + word;
            // A line may fill the box exactly: at an advance of 10 in a box of 100, ten characters
            // fit, and "hello world" with eleven is split. The test for an empty line keeps a word
            // wider than the box whole on a line of its own, and avoids pushing an empty line
            // before it.
            if (!line.empty() && static_cast<double>(longer.size()) * advance > boxWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
        }
        // Pushed even when empty, so that a blank paragraph keeps its height in the picture.
        lines.push_back(line);
        if (newline == std::string::npos) {
            break;
        }
        // Steps over the three characters of "~n~".
        from = newline + 3;
    }
    return lines;
}

// Rounds to two decimals and prints without trailing zeros, so 2.5 stays "2.5" and 0.333 becomes
// "0.33". The stream's default precision also limits the result to six significant digits.
std::string Number(double value) {
    std::ostringstream out;
    out << std::round(value * 100) / 100;
    return out.str();
}

// Leaves the alpha out; callers write it as a separate fill, stroke or stop opacity.
std::string SvgColour(const Rgba& c) {
    return "rgb(" + Number(std::round(c.r)) + "," + Number(std::round(c.g)) + "," +
           Number(std::round(c.b)) + ")";
}

json ColourJson(const Rgba& c) {
    // Whole channels and an alpha to three decimals, as an array of four: 128 / 255 is written as
    // 0.502.
    return {std::round(c.r), std::round(c.g), std::round(c.b), std::round(c.a * 1000) / 1000};
}

}  // namespace

HudLayout LayOutHud(const World& world) {
    return LayOutHud(world.hud, world.screen.width, world.screen.height);
}

// Keeps the order of `hud.last`, which is the order of painting, so later items cover earlier
// ones. A sprite gives one item; a text gives one for each wrapped line.
HudLayout LayOutHud(const Hud& hud, double W, double H) {
    HudLayout layout;
    layout.width = W;
    layout.height = H;
    for (const HudItem& drawn : hud.last) {
        HudLayoutItem item;
        if (drawn.isSprite) {
            const SpriteDraw& s = drawn.sprite;
            item.isSprite = true;
            item.texture = s.dictionary + "/" + s.texture;
            // Sizes and positions come as fractions of the screen, and a sprite's position is its
            // centre. On a screen 1920 wide, x 0.5 and width 0.1 give 192 pixels starting at 960 -
            // 96 = 864.
            item.width = s.width * W;
            item.height = s.height * H;
            item.x = s.x * W - item.width / 2;
            item.y = s.y * H - item.height / 2;
            // Only carried along: the rectangle and the paints stay unturned, and the painter
            // turns them together about the centre.
            item.rotation = s.heading;
            const auto look = Looks().find(item.texture);
            item.known = look != Looks().end();
            if (item.known) {
                item.paints = PaintLook(look->second, s, item.x, item.y, item.width, item.height);
            } else {
                // As it always was: a rectangle of its tint, edged so that it shows.
                layout.unknownTextures.insert(item.texture);
                HudPaint fill;
                fill.x = item.x;
                fill.y = item.y;
                fill.width = item.width;
                fill.height = item.height;
                fill.colour = {static_cast<double>(s.r), static_cast<double>(s.g),
                               static_cast<double>(s.b), s.a / 255.0};
                // Takes the fill's rectangle but not its tint: the edge has a fixed colour and
                // alpha, so the sprite shows even when its own alpha is 0.
                HudPaint edge = fill;
                edge.kind = HudPaint::Kind::Outline;
                edge.colour = {255, 200, 0, 0.5};
                edge.lineWidth = 1;
                item.paints = {fill, edge};
            }
            layout.items.push_back(std::move(item));
            continue;
        }
        const TextDraw& t = drawn.text;
        const TextLook look = ReadTextLook(t);
        item.size = look.size;
        // The alpha is brought from 0 to 255 down to 0 to 1, while the colour channels keep their
        // range.
        item.colour = {static_cast<double>(t.r), static_cast<double>(t.g), static_cast<double>(t.b),
                       t.a / 255.0};
        const bool title = look.face == "$title";
        item.font = title ? "serif" : "sans-serif";
        // The game lays the text in a box from the given position to the right edge (less
        // the right margin), aligned in it; the baseline sits one font size below the top.
        item.boxLeft = t.x * W;
        // The margin counts for right-aligned texts only: at a width of 1920 and a margin of 40
        // their box ends at 1880. The others run to the screen's edge.
        item.boxRight = look.align == "Right" ? W - look.rightMargin : W;
        double x = item.boxLeft;
        item.anchor = "start";
        if (look.align == "Center") {
            // The middle of the box, not of the screen. On a screen 1920 wide a text at x 0
            // centres on 960, but one at 0.5 centres on (960 + 1920) / 2 = 1440.
            x = (item.boxLeft + item.boxRight) / 2;
            item.anchor = "middle";
        } else if (look.align == "Right") {
            x = item.boxRight;
            item.anchor = "end";
        }
        // The meaning of x depends on the anchor set with it: the line's start, middle or end. The
        // two must change together.
        item.x = x;
        // Scales with the font size: at 20 pixels a title counts 12.4 per character and other text
        // 10.
        const double advance = look.size * (title ? 0.62 : 0.5);
        const std::vector<std::string> lines =
            WrapLines(ReadableText(t.markup), item.boxRight - item.boxLeft, advance);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Each line copies the finished item, so only its words and baseline differ;
            // everything shared must be set before this loop.
            HudLayoutItem line = item;
            line.text = lines[i];
            // Lines are 1.2 font sizes apart. At y 0.1 on a screen 1080 high with size 20, the
            // first baseline is at 108 + 20 = 128 and the second at 152.
            line.baseline = t.y * H + look.size + static_cast<double>(i) * look.size * 1.2;
            layout.items.push_back(std::move(line));
        }
    }
    return layout;
}

// Rows carry no kind field: a reader tells them apart by their keys, "sprite" or "text" for items,
// and "fill", "outline", "stops" or "points" for paints. Renaming a key here therefore needs the
// same change in the page that reads it.
json HudLayoutJson(const HudLayout& layout) {
    // Made an array explicitly, because a default json value is null and a frame without items
    // would otherwise be written as null instead of an empty list.
    json items = json::array();
    for (const HudLayoutItem& item : layout.items) {
        if (item.isSprite) {
            json paints = json::array();
            for (const HudPaint& p : item.paints) {
                json row;
                switch (p.kind) {
                    case HudPaint::Kind::Fill:
                        row = {{"rect", {p.x, p.y, p.width, p.height}},
                               {"fill", ColourJson(p.colour)}};
                        break;
                    case HudPaint::Kind::Outline:
                        row = {{"rect", {p.x, p.y, p.width, p.height}},
                               {"outline", ColourJson(p.colour)},
                               {"width", p.lineWidth}};
                        break;
                    case HudPaint::Kind::Gradient: {
                        json stops = json::array();
                        for (const GradientStop& stop : p.stops) {
                            // Each stop is its offset followed by the array of its colour and
                            // alpha.
                            stops.push_back({stop.at, ColourJson(stop.colour)});
                        }
                        row = {{"rect", {p.x, p.y, p.width, p.height}},
                               {"along", p.alongX ? "x" : "y"},
                               {"stops", stops}};
                        break;
                    }
                    case HudPaint::Kind::Shape: {
                        json points = json::array();
                        for (const auto& [x, y] : p.points) {
                            points.push_back({x, y});
                        }
                        row = {{"points", points}, {"closed", p.closed}};
                        // An absent fill or stroke is left out altogether, and the line width goes
                        // only with a stroke.
                        if (p.fill.a > 0) {
                            row["fill"] = ColourJson(p.fill);
                        }
                        if (p.stroke.a > 0) {
                            row["stroke"] = ColourJson(p.stroke);
                            row["width"] = p.lineWidth;
                        }
                        break;
                    }
                }
                paints.push_back(std::move(row));
            }
            items.push_back({{"sprite", item.texture},
                             {"known", item.known},
                             {"rect", {item.x, item.y, item.width, item.height}},
                             {"rotation", item.rotation},
                             {"paints", paints}});
        } else {
            items.push_back({{"text", item.text},
                             {"x", item.x},
                             {"baseline", item.baseline},
                             {"anchor", item.anchor},
                             {"font", item.font},
                             {"size", item.size},
                             {"rgba", ColourJson(item.colour)},
                             {"box", {item.boxLeft, item.boxRight}}});
        }
    }
    return {{"width", layout.width}, {"height", layout.height}, {"items", items}};
}

// Writes the same layout as HudLayoutJson, item by item in painting order. Attributes are in
// single quotes, which SvgEscape also replaces, so texture names and words can hold any of the
// quoted characters. The background goes in as given and has to be an SVG colour, such as the
// "rgb(96,110,92)" that SaveHudPicture passes.
std::string HudLayoutSvg(const HudLayout& layout, const std::string& background) {
    std::ostringstream svg;
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << layout.width << "' height='"
        << layout.height << "' viewBox='0 0 " << layout.width << " " << layout.height << "'>\n";
    if (!background.empty()) {
        svg << "<rect width='100%' height='100%' fill='" << background << "'/>\n";
    }
    // Counts across the whole picture, not per sprite, since an id must be unique in the document
    // and each rectangle finds its gradient by it.
    int gradients = 0;
    for (const HudLayoutItem& item : layout.items) {
        if (!item.isSprite) {
            // `text-anchor` makes x the line's start, middle or end, so no text width has to be
            // measured. `data-box` has no effect on the drawing; it only records the box.
            svg << "<text class='hud-text' x='" << Number(item.x) << "' y='"
                << Number(item.baseline) << "' font-size='" << Number(item.size)
                << "' text-anchor='" << item.anchor << "' font-family='" << item.font << "' fill='"
                << SvgColour(item.colour) << "' fill-opacity='" << Number(item.colour.a)
                << "' data-box='" << Number(item.boxLeft) << " " << Number(item.boxRight) << "'>"
                << SvgEscape(item.text) << "</text>\n";
            continue;
        }
        // One group per sprite, so that a single transform turns all its layers, and the label
        // below, as one.
        svg << "<g class='sprite' data-texture='" << SvgEscape(item.texture) << "' data-rect='"
            << Number(item.x) << " " << Number(item.y) << " " << Number(item.width) << " "
            << Number(item.height) << "'";
        // SVG's rotate takes the centre after the angle; without it the sprite would turn about
        // the picture's top left corner. For x 864 and width 192 the centre is 960.
        if (item.rotation != 0) {
            svg << " transform='rotate(" << Number(item.rotation) << " "
                << Number(item.x + item.width / 2) << " " << Number(item.y + item.height / 2)
                << ")'";
        }
        svg << ">\n";
        for (const HudPaint& p : item.paints) {
            const std::string rect = "x='" + Number(p.x) + "' y='" + Number(p.y) + "' width='" +
                                     Number(p.width) + "' height='" + Number(p.height) + "'";
            switch (p.kind) {
                case HudPaint::Kind::Fill:
                    svg << "<rect " << rect << " fill='" << SvgColour(p.colour)
                        << "' fill-opacity='" << Number(p.colour.a) << "'/>\n";
                    break;
                // SVG draws a stroke half to each side of its path, so the path moves in by half
                // the line width. With a width of 100 and a line of 2, it starts 1 pixel in and is
                // 98 wide, and the outer edge meets the rectangle's.
                case HudPaint::Kind::Outline:
                    // Inside the rectangle, as a texture's edge is.
                    svg << "<rect x='" << Number(p.x + p.lineWidth / 2) << "' y='"
                        << Number(p.y + p.lineWidth / 2) << "' width='"
                        << Number(p.width - p.lineWidth) << "' height='"
                        << Number(p.height - p.lineWidth) << "' fill='none' stroke='"
                        << SvgColour(p.colour) << "' stroke-opacity='" << Number(p.colour.a)
                        << "' stroke-width='" << Number(p.lineWidth) << "'/>\n";
                    break;
                case HudPaint::Kind::Gradient: {
                    // The gradient has to be written with its id, and the counter moved on, before
                    // the rectangle that refers to it.
                    const std::string id = "g" + std::to_string(gradients++);
                    // `userSpaceOnUse` makes the end points pixels, like the rectangle's. They
                    // differ in x alone or in y alone, which makes the gradient run straight
                    // across or straight down.
                    svg << "<linearGradient id='" << id << "' gradientUnits='userSpaceOnUse' x1='"
                        << Number(p.x) << "' y1='" << Number(p.y) << "' x2='"
                        << Number(p.alongX ? p.x + p.width : p.x) << "' y2='"
                        << Number(p.alongX ? p.y : p.y + p.height) << "'>";
                    for (const GradientStop& stop : p.stops) {
                        svg << "<stop offset='" << Number(stop.at) << "' stop-color='"
                            << SvgColour(stop.colour) << "' stop-opacity='" << Number(stop.colour.a)
                            << "'/>";
                    }
                    svg << "</linearGradient>\n<rect " << rect << " fill='url(#" << id << ")'/>\n";
                    break;
                }
                case HudPaint::Kind::Shape: {
                    std::ostringstream points;
                    for (const auto& [x, y] : p.points) {
                        points << Number(x) << "," << Number(y) << " ";
                    }
                    // A polygon joins its last point to the first, a polyline does not. "none" has
                    // to be written out for an absent fill, because SVG fills shapes black by
                    // default; an absent stroke can be left out, as its default is none.
                    svg << "<" << (p.closed ? "polygon" : "polyline") << " points='" << points.str()
                        << "' fill='" << (p.fill.a > 0 ? SvgColour(p.fill) : std::string("none"))
                        << "'" << (p.fill.a > 0 ? " fill-opacity='" + Number(p.fill.a) + "'" : "");
                    if (p.stroke.a > 0) {
                        svg << " stroke='" << SvgColour(p.stroke) << "' stroke-opacity='"
                            << Number(p.stroke.a) << "' stroke-width='" << Number(p.lineWidth)
                            << "' stroke-linejoin='round' stroke-linecap='round'";
                    }
                    svg << "/>\n";
                    break;
                }
            }
        }
        // A texture without a look is labelled when it is large enough to hold its name.
        if (!item.known && item.width >= 120 && item.height >= 14) {
            // The baseline 11 pixels below the top suits the 10 pixel font and the least height of
            // 14 asked for above. The label is written after the paints to lie over them.
            svg << "<text x='" << Number(item.x + 3) << "' y='" << Number(item.y + 11)
                << "' font-family='monospace' font-size='10' fill='rgb(255,200,0)'>"
                << SvgEscape(item.texture) << "</text>\n";
        }
        svg << "</g>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace standin
