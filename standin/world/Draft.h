// Horse-drawn vehicles: the game makes a draft vehicle with its team harnessed, unless the
// creating script asks it not to (CREATE_VEHICLE's bDontAutoCreateDraftAnimals). The evidence
// and what is guessed are in standin/README.md ("Horse-drawn base vehicles").
#pragma once

#include <cstdint>

namespace standin {

struct World;
struct GameEntity;

// The draft models the stand-in knows, with the horses their team has: the coach's four and
// the buggy's one are guesses from the game's own vehicles (the database has no table).
struct DraftModel {
    const char* model;
    int team;
};
constexpr DraftModel kDraftModels[] = {{"coach4", 4}, {"buggy01", 1}};
constexpr const char kGameDraftHorseModel[] = "a_c_horse_belgian_blondchestnut";

// The team of a draft vehicle just made, harnessed in front of it in pairs: peds of the
// game's own (no script's mission entities), riding on the vehicle as attached entities do.
// Deleting the vehicle leaves them standing loose where they were, as anything attached.
void HarnessTeam(World& world, GameEntity& vehicle);

}  // namespace standin
