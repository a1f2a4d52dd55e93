// Streaming: the game's models by name hash (the game's list, world/GameModels.h, and the
// author's own props a session declares), animation dictionaries, particle assets and
// texture dictionaries, each loading a few frames after its first request. Names the game
// does not have never load, and a session can make a name the game has one that never loads
// (or loads again), or one that arrives late. The game keeps a request pending until its
// asset arrives: one made while the asset cannot load is served once it can.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "world/GameModels.h"

namespace standin {

// A model the world has been asked about: one of the game's list, one of the author's own, or
// a name a session made never load (`exists` false when the game does not have it).
struct ModelState {
    std::string name;
    bool exists = false;
    ModelKind kind = ModelKind::Object;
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

// What the game streams of one kind that is not a model: animation dictionaries by name,
// particle assets by name hash. Only names the game has (`known`; AddKnownModels lists them)
// ever load, `loadFrames` after their first request, and not before `lateMs` of game time
// for an asset the session made late.
template <class Key>
struct AssetShelf {
    std::set<Key> known;
    // Kept whether or not the game has the asset at the time: the game keeps a request
    // pending until its asset arrives. A later request keeps the first one's frame.
    std::map<Key, AssetRequest> requests;
    // Since which frame an asset the session made loadable again can load: a request pending
    // from before loads `loadFrames` after that.
    std::map<Key, int> backSince;
    std::map<Key, std::uint32_t> lateMs;
    int loadFrames = 2;

    void Request(const Key& key, int frame, std::uint32_t tick) {
        requests.emplace(key, AssetRequest{frame, tick});
    }
    bool Loaded(const Key& key, int frame, std::uint32_t tick) const {
        const auto request = requests.find(key);
        if (known.count(key) == 0 || request == requests.end()) {
            return false;
        }
        const auto back = backSince.find(key);
        const int from = back != backSince.end() && back->second > request->second.frame
                             ? back->second
                             : request->second.frame;
        const auto late = lateMs.find(key);
        return frame - from >= loadFrames &&
               tick - request->second.tick >= (late != lateMs.end() ? late->second : 0);
    }
    // Never loads from now on, forgetting a request already made (the game dropping what it
    // streamed); or loads again, `loadFrames` from now for a request still pending. Either
    // way no longer late.
    void SetNeverLoads(const Key& key, bool never, int frame) {
        if (never) {
            known.erase(key);
            requests.erase(key);
        } else if (known.insert(key).second) {
            backSince[key] = frame;
        }
        lateMs.erase(key);
    }
};

struct Streaming {
    // Only the models asked about so far; the rest is in the game's list and `ownModels`.
    std::map<std::uint32_t, ModelState> models;
    // The author's own props, streamed into the game by their own files: object models the
    // game's list does not name. Declared before the plug-in asks (Options::ownModels).
    std::map<std::uint32_t, std::string> ownModels;
    int modelLoadFrames = 3;
    AssetShelf<std::string> animDictionaries;
    AssetShelf<std::uint32_t> particleAssets;
    // By name: a sprite is drawn only from one that has loaded (natives/Hud.cpp).
    AssetShelf<std::string> textureDictionaries;
};

// The model of that name hash as the game has it (the list's, or the author's own), its entry
// made on first use; nullptr for a name the game does not have, which never loads.
ModelState* FindModel(Streaming& streaming, std::uint32_t hash);
const ModelState* FindModel(const Streaming& streaming, std::uint32_t hash);
// Its name, for logs and pictures: empty for a hash the game does not have.
std::string ModelName(const Streaming& streaming, std::uint32_t hash);
// Declares `name` one of the author's own props (a model of kind object from now on).
void DeclareOwnModel(Streaming& streaming, const std::string& name);

enum class AssetKind { AnimDictionary, ParticleAsset, Model, TextureDictionary };

// The texture dictionaries the stand-in's game has: those the plug-in draws from, and one
// more for tests to play with. The game has far more, and keeps some of its own loaded
// anyway; which, nothing public says, so none is loaded before a script asks for it.
void AddGameTextureDictionaries(Streaming& streaming);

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
