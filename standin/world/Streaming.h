// Streaming: the game's models by name hash, animation dictionaries and particle assets,
// each loading a few frames after its first request. Names the game does not have never
// load, and a session can make a name the game has one that never loads (or loads again), or
// one that arrives late. The game keeps a request pending until its asset arrives: one made
// while the asset cannot load is served once it can.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace standin {

struct ModelState {
    std::string name;
    int requestedAtFrame = -1;  // -1: never requested
    std::uint32_t requestedAtTick = 0;
    bool neverLoads = false;   // the session made it one that never streams in
    std::uint32_t lateMs = 0;  // it arrives this much game time after its first request
};

// A request of an animation dictionary or particle asset: its frame and tick.
struct AssetRequest {
    int frame = 0;
    std::uint32_t tick = 0;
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
    std::map<std::string, AssetRequest> animDictionaries;
    std::map<std::uint32_t, AssetRequest> particleAssets;
    int animDictionaryLoadFrames = 2;
    int particleAssetLoadFrames = 2;
    // Since which frame an asset the session made loadable again can load: a request pending
    // from before loads its kind's number of frames after that.
    std::map<std::string, int> animDictionariesBack;
    std::map<std::uint32_t, int> particleAssetsBack;
    // Assets that arrive this much game time after their first request.
    std::map<std::string, std::uint32_t> lateAnimDictionaries;
    std::map<std::uint32_t, std::uint32_t> lateParticleAssets;
};

enum class AssetKind { AnimDictionary, ParticleAsset, Model };

// From now on the asset `name` never loads (`never`), as if the game did not have it, or it
// loads as the game's own do again. An animation dictionary or particle asset made never to
// load also forgets a request already made of it (as the game may drop what it streamed);
// a request made afterwards stays pending and loads once the asset is back. A model name the
// game never had stays one that never loads.
void SetNeverLoads(Streaming& streaming, AssetKind kind, const std::string& name, bool never);
// From now on the asset `name` (one the game has) arrives `ms` of game time after its first
// request, and not before its kind's frames; 0 makes it as prompt as the game's own again.
void SetArrivesLate(Streaming& streaming, AssetKind kind, const std::string& name,
                    std::uint32_t ms);

}  // namespace standin
