// Streaming of what is not a model: animation dictionaries by name and particle assets by
// name hash, each loading a few frames after its first request (world/Streaming.h).
#include "natives/Assets.h"

#include "host/NativeRegistry.h"
#include "world/World.h"

namespace standin {

namespace {

template <class Key>
void Request(std::map<Key, int>& assets, const Key& key) {
    assets.emplace(key, TheWorld().frame);  // a later request keeps the first one's frame
}

template <class Key>
bool Loaded(const std::map<Key, int>& assets, const Key& key) {
    const World& world = TheWorld();
    const auto found = assets.find(key);
    return found != assets.end() && world.frame - found->second >= world.streaming.assetLoadFrames;
}

}  // namespace

void AddAssetNatives(NativeHandlers& handlers) {
    handlers[HashOf<Native::REQUEST_ANIM_DICT>()] = [](NativeContext& call) {
        Request(TheWorld().streaming.animDictionaries, std::string(call.String(0)));
    };
    handlers[HashOf<Native::HAS_ANIM_DICT_LOADED>()] = [](NativeContext& call) {
        call.ReturnBool(Loaded(TheWorld().streaming.animDictionaries, std::string(call.String(0))));
    };
    handlers[HashOf<Native::REQUEST_NAMED_PTFX_ASSET>()] = [](NativeContext& call) {
        Request(TheWorld().streaming.particleAssets, call.UInt(0));
    };
    handlers[HashOf<Native::HAS_NAMED_PTFX_ASSET_LOADED>()] = [](NativeContext& call) {
        call.ReturnBool(Loaded(TheWorld().streaming.particleAssets, call.UInt(0)));
    };
}

bool ParticleAssetLoaded(const std::string& name) {
    return Loaded(TheWorld().streaming.particleAssets, HashOfName(name));
}

}  // namespace standin
