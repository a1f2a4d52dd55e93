#include "world/Streaming.h"

#include "world/World.h"

namespace standin {

void SetNeverLoads(Streaming& streaming, AssetKind kind, const std::string& name, bool never) {
    switch (kind) {
        case AssetKind::AnimDictionary:
            streaming.animDictionaries.SetNeverLoads(name, never, TheWorld().frame);
            return;
        case AssetKind::ParticleAsset:
            streaming.particleAssets.SetNeverLoads(HashOfName(name), never, TheWorld().frame);
            return;
        case AssetKind::TextureDictionary:
            streaming.textureDictionaries.SetNeverLoads(name, never, TheWorld().frame);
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
            streaming.animDictionaries.lateMs[name] = ms;
            return;
        case AssetKind::ParticleAsset:
            streaming.particleAssets.lateMs[HashOfName(name)] = ms;
            return;
        case AssetKind::TextureDictionary:
            streaming.textureDictionaries.lateMs[name] = ms;
            return;
        case AssetKind::Model:
            if (const auto model = streaming.models.find(HashOfName(name));
                model != streaming.models.end()) {
                model->second.lateMs = ms;
            }
            return;
    }
}

void AddGameTextureDictionaries(Streaming& streaming) {
    for (const char* name :
         {"generic_textures", "menu_textures", "hud_textures", "satchel_textures"}) {
        streaming.textureDictionaries.known.insert(name);
    }
}

}  // namespace standin
