// What the game's list of models (data/game-models.tsv) says of a model name in a vehicle's
// entry: every model the plug-in makes from an entry is a prop, which the game makes only of
// its object models, or of the author's own props, which their own files stream in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class ModelVerdict {
    Prop,          // one of the game's objects, or declared as the author's own
    GameVehicle,   // one of the game's vehicles: the game most likely makes nothing of it
    NotInTheGame,  // neither listed nor declared: it must come from the author's files
};

// The edit distance of two names, letter case aside, or `limit` + 1 as soon as every path is
// past `limit`: most of the list is far from any one name, and stopping early keeps a search
// of the whole list quick.
std::size_t NameDistance(std::string_view a, std::string_view b, std::size_t limit);

ModelVerdict JudgeModel(const std::string& name, const std::vector<std::string>& ownModels);

// The listed names nearest to `name` by edit distance (letter case aside), at most `most` of
// them and only close ones (two edits for a short name, three otherwise), nearest first.
std::vector<std::string> NearestModels(const std::string& name, std::size_t most = 3);
