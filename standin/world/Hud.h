// The HUD: what the plug-in draws each frame (sprites and texts), its prompts, the menu's
// frontend sounds, and the game strings it makes for drawing.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace standin {

struct SpriteDraw {
    std::string dictionary;
    std::string texture;
    float x, y, width, height, heading;  // screen fractions, degrees
    int r, g, b, a;
    int drawOrder;
};

struct TextDraw {
    std::string markup;
    float x, y;  // screen fractions as handed to the game
    int r, g, b, a;
};

struct HudItem {
    bool isSprite;
    SpriteDraw sprite;
    TextDraw text;
};

// How a prompt's standard mode completes. The game completes a prompt on its own terms
// (held long enough, pressed through another device), so the session may make it complete
// or stay active without its raw control ever being released.
enum class PromptCompletion {
    OnRelease,  // completes in the frame its control is released while it is active
    Once,       // completes the next time it is asked while active, then as OnRelease
    Never,      // stays active and never completes, whatever its control does
    // A prompt of the game's own on the same control wins it: ours stays valid, shown and
    // enabled, but is not active and never completes while the game's holds the control.
    TakenByGame,
};

struct Prompt {
    std::int32_t handle = 0;
    std::uint32_t control = 0;
    std::string text;
    bool registered = false;
    bool visible = true;
    bool enabled = true;
    int priority = 0;
    int standardMode = 0;
    std::map<int, bool> attributes;  // attribute number: on or off
};

struct SoundEvent {
    int frame;
    std::string name;
    std::string soundSet;
    bool stop;  // a stop call rather than a play
};

// A drawn text as the player reads it: the body between the colour reset "~s~" and the
// closing FONT tag, with the markup escapes (&lt; &gt; &amp;) read back.
std::string ReadableText(const std::string& markup);
// The value of the attribute NAME='VALUE' in a drawn text's markup ("" when it has none).
std::string MarkupAttribute(const std::string& markup, const std::string& name);

struct Hud {
    std::vector<HudItem> drawing;  // what this frame drew so far
    std::vector<HudItem> last;     // the last whole frame
    int textR = 255, textG = 255, textB = 255, textA = 255;
    int drawOrder = 0;
    bool radarShown = true;
    // Sprites asked for from a texture dictionary that had not streamed in, this session.
    int spritesNotDrawn = 0;

    std::map<std::int32_t, Prompt> prompts;
    std::int32_t nextPromptHandle = 1;
    // How prompts on a control complete, by control hash; OnRelease where none is set.
    std::map<std::uint32_t, PromptCompletion> promptCompletion;

    std::vector<SoundEvent> sounds;

    // Help texts (the game's cached objective): the one set, and each shown, in order.
    std::string cachedObjective;
    std::vector<std::string> objectivesShown;

    // Game strings made this frame; their addresses stay valid until the frame ends.
    std::deque<std::string> strings;

    const char* MakeString(const std::string& text);
    void BeginFrame();
    void EndFrame() { last = drawing; }
};

}  // namespace standin
