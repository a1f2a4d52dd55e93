// Streaming: the game's models by name hash, each loading a few frames after its first
// request. Names the game does not have never load.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace standin {

struct ModelState {
    std::string name;
    int requestedAtFrame = -1;  // -1: never requested
};

struct Streaming {
    std::map<std::uint32_t, ModelState> models;
    int modelLoadFrames = 3;
};

}  // namespace standin
