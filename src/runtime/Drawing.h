// Screen metrics and the two drawing helpers every HUD element goes through.
#pragma once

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

// x and y in pixels; size is the markup SIZE before it is scaled to the game window.
void DrawText(const std::string& text, int font, int r, int g, int b, int a, int justification,
              int size, float x, float y, int letterSpacing);

// The markup DrawText sends, with the six values substituted in order.
std::string FormatTextMarkup(const std::string& text, int font, int justification, int size,
                             float x, int letterSpacing);
