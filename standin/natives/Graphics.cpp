// Looped particle effects on entities (world/Particles.h).
#include "host/NativeRegistry.h"
#include "natives/Assets.h"
#include "world/World.h"

namespace standin {

void AddGraphicsNatives(NativeHandlers& handlers) {
    handlers[HashOf<Native::USE_PARTICLE_FX_ASSET>()] = [](NativeContext& call) {
        TheWorld().particles.nextAsset = call.String(0);
    };
    // As in the game, an effect starts only from an asset that is selected and loaded, on an
    // entity that exists; otherwise nothing starts and the handle is 0. The selection is
    // used up either way.
    handlers[HashOf<Native::START_PARTICLE_FX_LOOPED_ON_ENTITY>()] = [](NativeContext& call) {
        World& world = TheWorld();
        Particles& particles = world.particles;
        const std::string asset = particles.nextAsset;
        particles.nextAsset.clear();
        if (asset.empty() || !ParticleAssetLoaded(asset) ||
            world.entities.Find(call.Int(1)) == nullptr) {
            call.ReturnInt(0);
            return;
        }
        ParticleEffect effect;
        effect.handle = particles.nextHandle++;
        effect.asset = asset;
        effect.name = call.String(0);
        effect.entity = call.Int(1);
        effect.offset = Vec3{call.Float(2), call.Float(3), call.Float(4)};
        effect.rotation = Vec3{call.Float(5), call.Float(6), call.Float(7)};
        effect.scale = call.Float(8);
        particles.effects.push_back(effect);
        call.ReturnInt(effect.handle);
    };
    handlers[HashOf<Native::STOP_PARTICLE_FX_LOOPED>()] = [](NativeContext& call) {
        if (ParticleEffect* effect = TheWorld().particles.Find(call.Int(0))) {
            if (!effect->running) {
                TheWorld().particles.stopsOfEnded.push_back(effect->handle);
            }
            effect->running = false;
        }
    };
}

}  // namespace standin
