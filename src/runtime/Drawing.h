// Screen metrics and the two drawing helpers every HUD element goes through.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// What the plug-in knows of the screen and the game window, in pixels. Made as a load makes it:
// the primary screen asked for at once, the game window measured once the menu routine starts
// (MeasureGameWindow), the text scale's screen width on the first text drawn.
struct ScreenMetrics {
    ScreenMetrics();

    float width;      // primary screen width
    float height;     // primary screen height
    float rowHeight;  // menu row pitch: 5% of the screen height
    // The game window's width: the primary screen width until the window is measured.
    std::int32_t gameWindowWidth;
    // Read on the first draw, not at load, as the game window may not have its size yet; -1
    // until then.
    int drawTextScreenWidth = -1;
};

// A texture dictionary the plug-in draws from: whether it is being asked for (missing when
// last drawn), since when (game time), and whether its failure to arrive has been told.
struct TextureDictionaryWait {
    const char* name = nullptr;  // null: a free slot
    bool asking = false;
    std::int32_t firstAsked = 0;
    bool reported = false;
};
// One slot per dictionary the plug-in draws from ("generic_textures", "menu_textures",
// "hud_textures"), with room to spare.
using TextureDictionaryWaits = std::array<TextureDictionaryWait, 4>;

// Members of the plug-in's one record (runtime/PluginState.h).
extern float& screenWidth;
extern float& screenHeight;
extern float& rowHeight;

constexpr int kFontCount = 18;
extern const char* const FontTable[kFontCount];

constexpr int kFontBody = 0;
constexpr int kFontTitle = 16;

enum Justification { kJustifyLeft = 0, kJustifyCenter = 1, kJustifyRight = 2 };

// Centre, width and height as screen fractions; heading in degrees; colour 0-255.
void DrawSprite(const char* dictionary, const char* texture, float x, float y, float width,
                float height, float heading, int r, int g, int b, int a);

// Whether the sprites of `dictionary` can be drawn this frame: the game draws a sprite only
// from a texture dictionary a script asked for and that has streamed in. Asks for it in every
// frame until it is in (the game keeps one request pending, and a dropped dictionary needs
// asking again); never waits, so what is drawn without it (texts) and the controls go on
// meanwhile. One still missing after kAssetWaitLimitMs of game time is named once in the
// log, and its sprites stay out until it arrives. `dictionary` is a name that lives as long
// as the library (a literal).
bool TextureDictionaryReady(const char* dictionary);

// x and y in pixels; size is the markup SIZE before it is scaled to the game window.
void DrawText(const std::string& text, int font, int r, int g, int b, int a, int justification,
              int size, float x, float y, int letterSpacing);

// The markup DrawText sends, with the six values substituted in order.
std::string FormatTextMarkup(const std::string& text, int font, int justification, int size,
                             float x, int letterSpacing);
