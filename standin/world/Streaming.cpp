/*
 * Answers which models the game has and sets how assets load: normally, late or never. Model
 * entries are made on demand: the FindModel that takes a mutable Streaming copies one from
 * ownModels or the game's list into streaming.models, and later calls use that entry.
 * SetNeverLoads and SetArrivesLate pick the store by asset kind; models and particle assets are
 * keyed by hash, animation and texture dictionaries by name.
 */
#include "world/Streaming.h"

#include <optional>

#include "world/World.h"

namespace standin {

namespace {

// An entry for a model the game has, or none.
std::optional<ModelState> ModelOfGame(const Streaming& streaming, std::uint32_t hash) {
    ModelState model;
    // Declared models are looked up first, so one that shares a hash with a listed model is an
    // object under its declared name.
    if (const auto own = streaming.ownModels.find(hash); own != streaming.ownModels.end()) {
        model.name = own->second;
        model.kind = ModelKind::Object;
    } else if (const GameModel* listed = FindGameModel(hash)) {
        model.name = std::string(listed->name);
        model.kind = listed->kind;
    } else {
        return std::nullopt;
    }
    model.exists = true;
    return model;
}

}  // namespace

ModelState* FindModel(Streaming& streaming, std::uint32_t hash) {
    if (const auto found = streaming.models.find(hash); found != streaming.models.end()) {
        // An entry may be there just to hold a setting for a name the game lacks. It answers null,
        // and the lists are not searched again.
        return found->second.exists ? &found->second : nullptr;
    }
    std::optional<ModelState> model = ModelOfGame(streaming, hash);
    // The pointer is to the stored entry, not to the local copy, so what a caller changes through
    // it lasts.
    return model ? &streaming.models.emplace(hash, *model).first->second : nullptr;
}

const ModelState* FindModel(const Streaming& streaming, std::uint32_t hash) {
    // Cannot add entries, so a model the game has still gives null here until the other overload
    // has looked it up.
    const auto found = streaming.models.find(hash);
    return found != streaming.models.end() && found->second.exists ? &found->second : nullptr;
}

std::string ModelName(const Streaming& streaming, std::uint32_t hash) {
    // Unlike FindModel this ignores `exists`, so a name noted by SetNeverLoads can still be read
    // back. A hash found nowhere gives an empty string.
    if (const auto found = streaming.models.find(hash); found != streaming.models.end()) {
        return found->second.name;
    }
    const std::optional<ModelState> model = ModelOfGame(streaming, hash);
    return model ? model->name : std::string();
}

void DeclareOwnModel(Streaming& streaming, const std::string& name) {
    const std::uint32_t hash = HashOfName(name);
    streaming.ownModels[hash] = name;
    // A name asked about before it was declared becomes the author's object model.
    if (const auto found = streaming.models.find(hash); found != streaming.models.end()) {
        // FindModel goes by the stored entry before ownModels, so without this an entry marked as
        // missing would go on hiding the declared model. Its neverLoads setting is kept.
        found->second.exists = true;
        found->second.kind = ModelKind::Object;
    }
}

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
                if (ModelState* model = FindModel(streaming, HashOfName(name))) {
                    model->neverLoads = true;
                } else {
                    // A name the game lacks needs an entry to carry the setting; if
                    // DeclareOwnModel adds the model later, it will still never load.
                    ModelState& unknown = streaming.models[HashOfName(name)];
                    unknown.name = name;
                    unknown.neverLoads = true;
                }
            } else if (ModelState* model = FindModel(streaming, HashOfName(name))) {
                model->neverLoads = false;
                // Lifting the ban also removes any delay, so the model is back to loading
                // normally.
                model->lateMs = 0;
            }
            return;
    }
}

void SetArrivesLate(Streaming& streaming, AssetKind kind, const std::string& name,
                    std::uint32_t ms) {
    // Has to come before the delay is stored: for a model this call sets lateMs to 0, and in the
    // other order would wipe out the new value.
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
            // For a name the game lacks nothing is stored, as no entry is made here.
            if (ModelState* model = FindModel(streaming, HashOfName(name))) {
                model->lateMs = ms;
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
