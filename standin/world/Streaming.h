// Streaming: the game's models by name hash, animation dictionaries and particle assets,
// each loading a few frames after its first request. Names the game does not have never
// load, and a session can make a name the game has one that never loads (or loads again).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace standin {

struct ModelState {
    std::string name;
    int requestedAtFrame = -1;  // -1: never requested
    bool neverLoads = false;    // the session made it one that never streams in
};

struct Streaming {
    std::map<std::uint32_t, ModelState> models;
    int modelLoadFrames = 3;
    // Animation dictionaries by name and particle assets by name hash that the game has
    // (AddKnownModels lists them), and of those the ones requested, each with the frame of
    // its first request: it loads its kind's number of frames later. A name the game does
    // not have is never loaded, as with models.
    std::set<std::string> knownAnimDictionaries;
    std::set<std::uint32_t> knownParticleAssets;
    std::map<std::string, int> animDictionaries;
    std::map<std::uint32_t, int> particleAssets;
    int animDictionaryLoadFrames = 2;
    int particleAssetLoadFrames = 2;
};

enum class AssetKind { AnimDictionary, ParticleAsset, Model };

// From now on the asset `name` never loads (`never`), as if the game did not have it, or it
// loads as the game's own do again. An animation dictionary or particle asset made never to
// load also forgets a request already made of it; a model name the game never had stays one
// that never loads.
void SetNeverLoads(Streaming& streaming, AssetKind kind, const std::string& name, bool never);

}  // namespace standin
