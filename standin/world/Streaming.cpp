#include "world/Streaming.h"

#include "world/World.h"

namespace standin {

void SetNeverLoads(Streaming& streaming, AssetKind kind, const std::string& name, bool never) {
    switch (kind) {
        case AssetKind::AnimDictionary:
            if (never) {
                streaming.knownAnimDictionaries.erase(name);
                streaming.animDictionaries.erase(name);
            } else if (streaming.knownAnimDictionaries.insert(name).second) {
                streaming.animDictionariesBack[name] = TheWorld().frame;
            }
            streaming.lateAnimDictionaries.erase(name);
            return;
        case AssetKind::ParticleAsset:
            if (never) {
                streaming.knownParticleAssets.erase(HashOfName(name));
                streaming.particleAssets.erase(HashOfName(name));
            } else if (streaming.knownParticleAssets.insert(HashOfName(name)).second) {
                streaming.particleAssetsBack[HashOfName(name)] = TheWorld().frame;
            }
            streaming.lateParticleAssets.erase(HashOfName(name));
            return;
        case AssetKind::Model:
            if (never) {
                ModelState& model = streaming.models[HashOfName(name)];
                model.name = name;
                model.neverLoads = true;
            } else if (const auto model = streaming.models.find(HashOfName(name));
                       model != streaming.models.end()) {
                model->second.neverLoads = false;
                model->second.lateMs = 0;
            }
            return;
    }
}

void SetArrivesLate(Streaming& streaming, AssetKind kind, const std::string& name,
                    std::uint32_t ms) {
    SetNeverLoads(streaming, kind, name, false);
    switch (kind) {
        case AssetKind::AnimDictionary:
            streaming.lateAnimDictionaries[name] = ms;
            return;
        case AssetKind::ParticleAsset:
            streaming.lateParticleAssets[HashOfName(name)] = ms;
            return;
        case AssetKind::Model:
            if (const auto model = streaming.models.find(HashOfName(name));
                model != streaming.models.end()) {
                model->second.lateMs = ms;
            }
            return;
    }
}

}  // namespace standin
