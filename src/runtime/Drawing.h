// Screen metrics and the two drawing helpers every HUD element goes through.
#pragma once

#include <string>

extern float screenWidth;   // primary screen width, pixels
extern float screenHeight;  // primary screen height, pixels
extern float rowHeight;     // menu row pitch: 5% of the screen height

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
