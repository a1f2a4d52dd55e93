/*
 * Draws one frame of the open menu from the controller's state, without changing that state. The
 * fixed panel and header come first, then the scroller and highlight, whose places depend on the
 * cursor and the number of rows, then the texts and the visible rows. The page shown must not be
 * null, which Tick checks before calling. Positions are in pixels, and Sprite turns them into
 * fractions of the screen.
 */
#include <algorithm>
#include <string>

#include "menu/MenuController.h"
#include "platform/Native.h"
#include "runtime/Drawing.h"

namespace {

// Layout in pixels of the actual screen; the menu is not rescaled to a reference size.
constexpr float kCentreX = 312.5f;

struct Colour {
    int r, g, b, a;
};
constexpr Colour kWhite{255, 255, 255, 255};
constexpr Colour kTextWhite{245, 245, 245, 255};

constexpr char kGenericTextures[] = "generic_textures";
constexpr char kMenuTextures[] = "menu_textures";

// Which of the menu's dictionaries have streamed in this frame: the sprites of one that has
// not are left out, and the menu works as text meanwhile.
struct LoadedDictionaries {
    bool generic;
    bool menu;
};

void Sprite(bool dictionaryLoaded, const char* dictionary, const char* texture, float x, float y,
            float width, float height, Colour colour) {
    if (!dictionaryLoaded) {
        return;
    }
    CallNative<Native::SET_SCRIPT_GFX_DRAW_ORDER>(0);
    // x and y are the sprite's centre. The scroller's pieces show it: the left one, 207.5 wide at
    // 193.75, ends at 297.5, just where the 30 wide middle piece at 312.5 begins.
    DrawSprite(dictionary, texture, x / screenWidth, y / screenHeight, width / screenWidth,
               height / screenHeight, 0.0f, colour.r, colour.g, colour.b, colour.a);
}

// Labels and descriptions come from the configuration, and the game reads the text as
// markup: a vehicle named with '<' would otherwise open a tag of its own.
std::string EscapeMarkup(const std::string& text) {
    // Goes over the input once, so the ampersands it adds are not escaped again.
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '&':
                escaped += "&amp;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

}  // namespace

void DrawMenu(const MenuController& menu) {
    const Submenu& page = *menu.current;
    const int c = menu.cursor;
    const int n = static_cast<int>(page.options.size());
    const int d = page.maxVisible;
    const float h = rowHeight;
    // r is the number of rows on screen and k the highlighted one among them. With 12 options, 8
    // visible and the cursor at 9, r is 8 and k is 7: once the list scrolls, the highlight stays
    // on the bottom row.
    const int r = std::min(n, d);
    const int k = std::min(c, d - 1);
    const float bottomY = static_cast<float>(r) * h + 256.5f;
    const LoadedDictionaries loaded{TextureDictionaryReady(kGenericTextures),
                                    TextureDictionaryReady(kMenuTextures)};

    Sprite(loaded.generic, kGenericTextures, "inkroller_1a", kCentreX, 537.5f, 575.0f, 1025.0f,
           {0, 0, 0, 230});
    Sprite(loaded.generic, kGenericTextures, "menu_header_1a", kCentreX, 106.0f, 445.0f, 110.0f,
           kWhite);
    Sprite(loaded.generic, kGenericTextures, "menu_bar", kCentreX, 971.5f, 445.0f, 2.0f,
           {255, 255, 255, 175});
    Sprite(loaded.menu, kMenuTextures, "scroller_left_top", 193.75f, 227.5f, 207.5f, 25.0f, kWhite);
    Sprite(loaded.menu, kMenuTextures, "scroller_right_top", 431.25f, 227.5f, 207.5f, 25.0f,
           kWhite);
    // The upper arrow appears once the cursor has reached d, which is when the first option has
    // scrolled out of view.
    Sprite(loaded.menu, kMenuTextures, c < d ? "scroller_line_up" : "scroller_arrow_top", kCentreX,
           227.5f, 30.0f, 25.0f, kWhite);
    Sprite(loaded.menu, kMenuTextures, "scroller_left_bottom", 193.75f, bottomY, 207.5f, 25.0f,
           kWhite);
    Sprite(loaded.menu, kMenuTextures, "scroller_right_bottom", 431.25f, bottomY, 207.5f, 25.0f,
           kWhite);
    // The lower arrow means that options remain below the window. With 12 options and 8 visible it
    // shows for cursors 0 to 10 and goes at 11, when the window ends at the last option.
    Sprite(loaded.menu, kMenuTextures,
           (n > d && c != n - 1) ? "scroller_arrow_bottom" : "scroller_line_down", kCentreX,
           bottomY, 30.0f, 25.0f, kWhite);

    // The frame follows the row on screen, not the option's index, and uses the same 269 pixel
    // base as the rows below. Its top and bottom edges lie 22 pixels either side of that centre.
    const float rowY = static_cast<float>(k) * h;
    constexpr Colour kHighlight{204, 0, 0, 255};
    Sprite(loaded.menu, kMenuTextures, "crafting_highlight_l", 87.0f, rowY + 269.0f, 19.0f, 54.0f,
           kHighlight);
    Sprite(loaded.menu, kMenuTextures, "crafting_highlight_r", 538.0f, rowY + 269.0f, 19.0f, 54.0f,
           kHighlight);
    Sprite(loaded.menu, kMenuTextures, "crafting_highlight_t", kCentreX, rowY + 247.0f, 453.0f,
           22.0f, kHighlight);
    Sprite(loaded.menu, kMenuTextures, "crafting_highlight_b", kCentreX, rowY + 291.0f, 453.0f,
           22.0f, kHighlight);

    DrawText(page.title, kFontTitle, 245, 245, 245, 255, kJustifyCenter, 45, kCentreX, 81.25f, 0);
    DrawText(page.subtitle, kFontTitle, 245, 245, 245, 255, kJustifyCenter, 22, kCentreX, 172.0f,
             0);
    // The cursor counts from 0, so the counter adds one: cursor 9 of 12 options reads "10 of 12".
    DrawText(std::to_string(c + 1) + " of " + std::to_string(n), kFontBody, 144, 144, 144, 230,
             kJustifyRight, 20, 535.0f, static_cast<float>(r) * h + 243.0f, -1);

    // The window of visible rows: the first d options, or the d ending at the cursor.
    const int first = c < d ? 0 : c - d + 1;
    // With 8 visible rows, cursor 3 gives rows 0 to 7 and cursor 9 gives rows 2 to 9. On a short
    // page this may lie past the end, but it is only compared with the indices of existing
    // options.
    const int last = c < d ? d - 1 : c;
    for (const auto& option : page.options) {
        // The stored index must equal the option's position in the list, because Select finds the
        // option by position while the drawing goes by this number.
        const int index = option->index;
        if (index >= first && index <= last) {
            const float y = static_cast<float>(index - first) * h;
            Sprite(loaded.generic, kGenericTextures, "selection_box_bg_1c", kCentreX, y + 269.0f,
                   445.0f, 50.0f, {50, 50, 50, 110});
            DrawText(EscapeMarkup(option->label), kFontBody, kTextWhite.r, kTextWhite.g,
                     kTextWhite.b, kTextWhite.a, kJustifyLeft, 22, 98.0f, y + 253.0f, 0);
            if (option->isBool) {
                const auto* toggle = static_cast<const BoolOption*>(option.get());
                // A toggle without a value is drawn as an empty box, like one that is off.
                if (toggle->value != nullptr && *toggle->value) {
                    Sprite(loaded.generic, kGenericTextures, "tick", 510.0f, y + 269.0f, 30.0f,
                           30.0f, kWhite);
                }
                Sprite(loaded.generic, kGenericTextures, "tick_box", 510.0f, y + 269.0f, 30.0f,
                       30.0f, kWhite);
            }
        }
        // Only the option under the cursor has its description drawn, at a fixed place that does
        // not move with the rows.
        if (index == c) {
            DrawText(EscapeMarkup(option->description), kFontBody, kTextWhite.r, kTextWhite.g,
                     kTextWhite.b, kTextWhite.a, kJustifyCenter, 18, kCentreX, 977.5f, 0);
        }
    }
}
