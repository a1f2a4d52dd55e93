#include "runtime/Drawing.h"

#include <cstring>
#include <iostream>

#include "platform/Host.h"
#include "platform/Native.h"
#include "runtime/Log.h"
#include "runtime/PluginState.h"
#include "runtime/Routines.h"

ScreenMetrics::ScreenMetrics()
    : width(static_cast<float>(host::GetSystemMetrics(host::kMetricScreenWidth))),
      height(static_cast<float>(host::GetSystemMetrics(host::kMetricScreenHeight))),
      rowHeight(0.05f * height),
      gameWindowWidth(host::GetSystemMetrics(host::kMetricScreenWidth)) {}

const char* const FontTable[kFontCount] = {
    "body",        "body1",
    "catalog1",    "catalog2",
    "catalog3",    "catalog4",
    "catalog5",    "chalk",
    "Debug_BOLD",  "FixedWidthNumbers",
    "Font5",       "gamername",
    "handwritten", "ledger",
    "RockstarTAG", "SOCIAL_CLUB_COND_BOLD",
    "title",       "wantedPostersGeneric",
};

namespace {

// The last tag has no slash: the game accepts it as written and the text must match.
const char kTextFormatTemplate[] =
    "<TEXTFORMAT RIGHTMARGIN='%s'><P ALIGN='%s'><FONT FACE='$%s' LETTERSPACING='%s' "
    "SIZE='%s'>~s~%s</FONT></P><TEXTFORMAT>";

const char* AlignmentWord(int justification) {
    switch (justification) {
        case kJustifyCenter:
            return "Center";
        case kJustifyRight:
            return "Right";
        default:
            return "Left";
    }
}

}  // namespace

namespace {

// The dictionary's slot, claimed on its first use; null only when every slot holds another.
TextureDictionaryWait* WaitOf(const char* dictionary) {
    for (TextureDictionaryWait& slot : Plugin().textureWaits) {
        if (slot.name == nullptr) {
            slot.name = dictionary;
            return &slot;
        }
        if (std::strcmp(slot.name, dictionary) == 0) {
            return &slot;
        }
    }
    return nullptr;
}

}  // namespace

bool TextureDictionaryReady(const char* dictionary) {
    TextureDictionaryWait* wait = WaitOf(dictionary);
    if (CallNative<Native::HAS_STREAMED_TEXTURE_DICT_LOADED>(dictionary)) {
        if (wait != nullptr) {
            wait->asking = false;
        }
        return true;
    }
    CallNative<Native::REQUEST_STREAMED_TEXTURE_DICT>(dictionary, 0);
    if (wait == nullptr) {
        return false;
    }
    // Timed from the first frame it was missing: a dictionary the game dropped after it had
    // loaded is given its full time again.
    if (!wait->asking) {
        wait->asking = true;
        wait->firstAsked = GameTime();
        return false;
    }
    if (!wait->reported &&
        GameTimeSince(wait->firstAsked) >= static_cast<std::uint32_t>(kAssetWaitLimitMs)) {
        wait->reported = true;
        LogLine(std::cerr, std::string("AddonVehicles: texture dictionary \"") + dictionary +
                               "\" has not loaded in " + std::to_string(kAssetWaitLimitMs / 1000) +
                               " s; its sprites are left out until it does");
    }
    return false;
}

void DrawSprite(const char* dictionary, const char* texture, float x, float y, float width,
                float height, float heading, int r, int g, int b, int a) {
    CallNative<Native::DRAW_SPRITE>(dictionary, texture, x, y, width, height, heading, r, g, b, a,
                                    0);
}

std::string FormatTextMarkup(const std::string& text, int font, int justification, int size,
                             float x, int letterSpacing) {
    int& drawTextScreenWidth = Plugin().screen.drawTextScreenWidth;
    if (drawTextScreenWidth == -1) {
        drawTextScreenWidth = host::GetSystemMetrics(host::kMetricScreenWidth);
    }
    const int effectiveSize =
        drawTextScreenWidth > 0 ? size * gameWindowWidth / drawTextScreenWidth : size;
    const std::string rightMargin =
        justification == kJustifyRight
            ? std::to_string(static_cast<int>(screenWidth) - static_cast<int>(x))
            : "0";
    const std::string values[] = {
        rightMargin,
        AlignmentWord(justification),
        FontTable[(font >= 0 && font < kFontCount) ? font : kFontBody],
        std::to_string(letterSpacing),
        std::to_string(effectiveSize),
        text,
    };
    // Each value goes into the first "%s" left in the string, searching from the start, so
    // a "%s" inside the text itself (always substituted last) is never expanded.
    std::string markup = kTextFormatTemplate;
    for (const std::string& value : values) {
        const std::size_t at = markup.find("%s");
        if (at == std::string::npos) {
            break;
        }
        markup.replace(at, 2, value);
    }
    return markup;
}

void DrawText(const std::string& text, int font, int r, int g, int b, int a, int justification,
              int size, float x, float y, int letterSpacing) {
    float left = 0.0f;
    if (justification == kJustifyLeft) {
        left = x / screenWidth;
    } else if (justification == kJustifyCenter) {
        // The text box runs from here to the right edge, so this centres the text on x.
        left = 2.0f * (x / screenWidth) - 1.0f;
    }
    CallNative<Native::BG_SET_TEXT_COLOR>(r, g, b, a);
    const std::string markup = FormatTextMarkup(text, font, justification, size, x, letterSpacing);
    const char* handle = CallNative<Native::VAR_STRING>(10, "LITERAL_STRING", markup.c_str());
    CallNative<Native::BG_DISPLAY_TEXT>(handle, left, y / screenHeight);
}
