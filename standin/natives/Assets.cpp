// Streaming of what is not a model: animation dictionaries by name and particle assets by
// name hash, each loading a few frames after its first request when the game has it
// (world/Streaming.h).
#include "natives/Assets.h"

#include <algorithm>

#include "host/NativeRegistry.h"
#include "world/World.h"

namespace standin {

namespace {

// Recorded whether or not the game has the asset now: the game keeps a request pending until
// its asset arrives.
template <class Key>
void Request(std::map<Key, AssetRequest>& requests, const Key& key) {
    const World& world = TheWorld();
    // A later request keeps the first one's frame.
    requests.emplace(key, AssetRequest{world.frame, world.tick});
}

template <class Key>
bool Loaded(const std::set<Key>& known, const std::map<Key, AssetRequest>& requests,
            const std::map<Key, int>& back, const std::map<Key, std::uint32_t>& late,
            const Key& key, int loadFrames) {
    const World& world = TheWorld();
    const auto request = requests.find(key);
    if (known.count(key) == 0 || request == requests.end()) {
        return false;
    }
    const auto since = back.find(key);
    const int from = since != back.end() ? std::max(request->second.frame, since->second)
                                         : request->second.frame;
    const auto lateness = late.find(key);
    const std::uint32_t lateMs = lateness != late.end() ? lateness->second : 0;
    return world.frame - from >= loadFrames && world.tick - request->second.tick >= lateMs;
}

}  // namespace

void AddAssetNatives(NativeHandlers& handlers) {
    handlers[HashOf<Native::REQUEST_ANIM_DICT>()] = [](NativeContext& call) {
        Streaming& streaming = TheWorld().streaming;
        Request(streaming.animDictionaries, std::string(call.String(0)));
    };
    handlers[HashOf<Native::HAS_ANIM_DICT_LOADED>()] = [](NativeContext& call) {
        call.ReturnBool(AnimDictionaryLoaded(call.String(0)));
    };
    handlers[HashOf<Native::REQUEST_NAMED_PTFX_ASSET>()] = [](NativeContext& call) {
        Streaming& streaming = TheWorld().streaming;
        Request(streaming.particleAssets, call.UInt(0));
    };
    handlers[HashOf<Native::HAS_NAMED_PTFX_ASSET_LOADED>()] = [](NativeContext& call) {
        const Streaming& streaming = TheWorld().streaming;
        call.ReturnBool(Loaded(streaming.knownParticleAssets, streaming.particleAssets,
                               streaming.particleAssetsBack, streaming.lateParticleAssets,
                               call.UInt(0), streaming.particleAssetLoadFrames));
    };
}

bool ParticleAssetLoaded(const std::string& name) {
    const Streaming& streaming = TheWorld().streaming;
    return Loaded(streaming.knownParticleAssets, streaming.particleAssets,
                  streaming.particleAssetsBack, streaming.lateParticleAssets, HashOfName(name),
                  streaming.particleAssetLoadFrames);
}

bool AnimDictionaryLoaded(const std::string& name) {
    const Streaming& streaming = TheWorld().streaming;
    return Loaded(streaming.knownAnimDictionaries, streaming.animDictionaries,
                  streaming.animDictionariesBack, streaming.lateAnimDictionaries, name,
                  streaming.animDictionaryLoadFrames);
}

}  // namespace standin
