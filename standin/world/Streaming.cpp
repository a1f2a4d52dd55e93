#include "world/Streaming.h"

#include "world/World.h"

namespace standin {

void SetNeverLoads(Streaming& streaming, AssetKind kind, const std::string& name, bool never) {
    switch (kind) {
        case AssetKind::AnimDictionary:
            if (never) {
                streaming.knownAnimDictionaries.erase(name);
                streaming.animDictionaries.erase(name);
            } else {
                streaming.knownAnimDictionaries.insert(name);
            }
            return;
        case AssetKind::ParticleAsset:
            if (never) {
                streaming.knownParticleAssets.erase(HashOfName(name));
                streaming.particleAssets.erase(HashOfName(name));
            } else {
                streaming.knownParticleAssets.insert(HashOfName(name));
            }
            return;
        case AssetKind::Model:
            if (never) {
                ModelState& model = streaming.models[HashOfName(name)];
                model.name = name;
                model.neverLoads = true;
            } else if (const auto model = streaming.models.find(HashOfName(name));
                       model != streaming.models.end()) {
                model->second.neverLoads = false;
            }
            return;
    }
}

}  // namespace standin
