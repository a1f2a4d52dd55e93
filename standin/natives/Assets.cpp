// Streaming of what is not a model: animation dictionaries by name and particle assets by
// name hash, each loading a few frames after its first request when the game has it
// (world/Streaming.h).
#include "natives/Assets.h"

#include "host/NativeRegistry.h"
#include "world/World.h"

namespace standin {

namespace {

template <class Key>
void Request(const std::set<Key>& known, std::map<Key, int>& assets, const Key& key) {
    if (known.count(key) != 0) {
        assets.emplace(key, TheWorld().frame);  // a later request keeps the first one's frame
    }
}

template <class Key>
bool Loaded(const std::map<Key, int>& assets, const Key& key, int loadFrames) {
    const auto found = assets.find(key);
    return found != assets.end() && TheWorld().frame - found->second >= loadFrames;
}

}  // namespace

void AddAssetNatives(NativeHandlers& handlers) {
    handlers[HashOf<Native::REQUEST_ANIM_DICT>()] = [](NativeContext& call) {
        Streaming& streaming = TheWorld().streaming;
        Request(streaming.knownAnimDictionaries, streaming.animDictionaries,
                std::string(call.String(0)));
    };
    handlers[HashOf<Native::HAS_ANIM_DICT_LOADED>()] = [](NativeContext& call) {
        call.ReturnBool(AnimDictionaryLoaded(call.String(0)));
    };
    handlers[HashOf<Native::REQUEST_NAMED_PTFX_ASSET>()] = [](NativeContext& call) {
        Streaming& streaming = TheWorld().streaming;
        Request(streaming.knownParticleAssets, streaming.particleAssets, call.UInt(0));
    };
    handlers[HashOf<Native::HAS_NAMED_PTFX_ASSET_LOADED>()] = [](NativeContext& call) {
        const World& world = TheWorld();
        call.ReturnBool(Loaded(world.streaming.particleAssets, call.UInt(0),
                               world.streaming.particleAssetLoadFrames));
    };
}

bool ParticleAssetLoaded(const std::string& name) {
    const World& world = TheWorld();
    return Loaded(world.streaming.particleAssets, HashOfName(name),
                  world.streaming.particleAssetLoadFrames);
}

bool AnimDictionaryLoaded(const std::string& name) {
    const World& world = TheWorld();
    return Loaded(world.streaming.animDictionaries, name, world.streaming.animDictionaryLoadFrames);
}

}  // namespace standin
