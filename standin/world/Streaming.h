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
    // Animation dictionaries by name and particle assets by name hash, each with the frame of
    // its first request. The game has far more of both than the stand-in could list, so any
    // name loads, its kind's number of frames after its first request.
    std::map<std::string, int> animDictionaries;
    std::map<std::uint32_t, int> particleAssets;
    int animDictionaryLoadFrames = 2;
    int particleAssetLoadFrames = 2;
};

}  // namespace standin
