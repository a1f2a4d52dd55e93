// Streaming of what is not a model: animation dictionaries and texture dictionaries by name
// and particle assets by name hash, each loading a few frames after its first request when the game
// has it (world/Streaming.h).
#include "natives/Assets.h"

#include "host/NativeRegistry.h"
#include "world/World.h"

namespace standin {

// Each handler fetches the world when it is called and captures nothing at registration, so it
// works on the frame and tick current at the call.
void AddAssetNatives(NativeHandlers& handlers) {
    handlers[HashOf<Native::REQUEST_ANIM_DICT>()] = [](NativeContext& call) {
        World& world = TheWorld();
        world.streaming.animDictionaries.Request(call.String(0), world.frame, world.tick);
    };
    // Asking starts no load, since the helper reads the world as const; a script must make the
    // request itself and then poll here.
    handlers[HashOf<Native::HAS_ANIM_DICT_LOADED>()] = [](NativeContext& call) {
        call.ReturnBool(AnimDictionaryLoaded(call.String(0)));
    };
    handlers[HashOf<Native::REQUEST_STREAMED_TEXTURE_DICT>()] = [](NativeContext& call) {
        World& world = TheWorld();
        world.streaming.textureDictionaries.Request(call.String(0), world.frame, world.tick);
    };
    handlers[HashOf<Native::HAS_STREAMED_TEXTURE_DICT_LOADED>()] = [](NativeContext& call) {
        call.ReturnBool(TextureDictionaryLoaded(call.String(0)));
    };
    // The argument is already a hash, so it is the key as passed, where the dictionaries above are
    // keyed by their text.
    handlers[HashOf<Native::REQUEST_NAMED_PTFX_ASSET>()] = [](NativeContext& call) {
        World& world = TheWorld();
        world.streaming.particleAssets.Request(call.UInt(0), world.frame, world.tick);
    };
    // Only the hash arrives here, so the table is asked directly; ParticleAssetLoaded takes a name
    // and would hash it first.
    handlers[HashOf<Native::HAS_NAMED_PTFX_ASSET_LOADED>()] = [](NativeContext& call) {
        const World& world = TheWorld();
        call.ReturnBool(
            world.streaming.particleAssets.Loaded(call.UInt(0), world.frame, world.tick));
    };
}

// Hashing the name gives the kind of key REQUEST_NAMED_PTFX_ASSET stores, so a caller holding the
// text finds a request made by hash.
bool ParticleAssetLoaded(const std::string& name) {
    const World& world = TheWorld();
    return world.streaming.particleAssets.Loaded(HashOfName(name), world.frame, world.tick);
}

bool TextureDictionaryLoaded(const std::string& name) {
    const World& world = TheWorld();
    return world.streaming.textureDictionaries.Loaded(name, world.frame, world.tick);
}

// TASK_PLAY_ANIM asks this too, so a ped takes a clip under the same condition that
// HAS_ANIM_DICT_LOADED reports to scripts.
bool AnimDictionaryLoaded(const std::string& name) {
    const World& world = TheWorld();
    return world.streaming.animDictionaries.Loaded(name, world.frame, world.tick);
}

}  // namespace standin
