// The game's models as the modding community lists them (data/game-models.tsv, built into the
// program): each name with its kind. The game keeps vehicle models and object models apart:
// CREATE_VEHICLE makes the one, CREATE_OBJECT the other. The list cannot know an add-on's own
// props (streamed by the author's files), nor every name the game has.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

enum class ModelKind : std::uint8_t { Vehicle, Object };

struct GameModel {
    std::string_view name;  // lower case, as listed
    std::uint32_t hash;
    ModelKind kind;
};

// The list, read once, in its order (names sorted within their kind).
const std::vector<GameModel>& GameModels();
// The model of that name hash, or nullptr for one the list does not have.
const GameModel* FindGameModel(std::uint32_t hash);

// The game's name hash (Jenkins one-at-a-time over the lower-cased name).
std::uint32_t HashOfName(std::string_view name);

}  // namespace standin
