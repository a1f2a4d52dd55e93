/*
 * Keeps the one shared world and its per-frame state. When a frame begins, each control's pending
 * level becomes held and the old level becomes previous, so a press or release shows as a
 * difference between the two. Ending a frame copies the HUD, which the next beginning clears.
 */
#include "World.h"

#include <cctype>

namespace standin {

World& TheWorld() {
    static World world;
    return world;
}

std::uint32_t HashOfName(const std::string& name) {
    std::uint32_t hash = 0;
    for (unsigned char c : name) {
        hash += static_cast<std::uint32_t>(std::tolower(c));
        hash += hash << 10;
        hash ^= hash >> 6;
    }
    hash += hash << 3;
    hash ^= hash >> 11;
    hash += hash << 15;
    return hash;
}

bool World::JustPressed(std::uint32_t hash) {
    const ControlState& c = Control(hash);
    return c.held && !c.previous;
}

bool World::JustReleased(std::uint32_t hash) {
    const ControlState& c = Control(hash);
    return !c.held && c.previous;
}

const char* World::MakeString(const std::string& text) {
    strings.push_back(text);
    return strings.back().c_str();
}

void World::BeginFrame() {
    for (auto& [hash, c] : controls) {
        c.previous = c.held;
        c.held = c.pending;
        c.disabled = false;
        // Tested after pending was copied, so a tap stays held for this frame and drops at the
        // next.
        if (c.releaseAfterNextFrame) {
            c.pending = false;
            c.releaseAfterNextFrame = false;
        }
    }
    hud.clear();
    strings.clear();
    drawOrder = 0;
}

void World::EndFrame() {
    lastHud = hud;
}

}  // namespace standin
