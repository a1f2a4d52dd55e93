#include "world/Draft.h"

#include "world/World.h"

namespace standin {

namespace {

constexpr float kFirstPairAhead = 3.2f;  // metres in front of the vehicle's centre
constexpr float kPairSpacing = 2.4f;
constexpr float kBesideTheShaft = 0.7f;

}  // namespace

void HarnessTeam(World& world, GameEntity& vehicle) {
    const std::uint32_t model = vehicle.model;
    for (const DraftModel& draft : kDraftModels) {
        if (HashOfName(draft.model) != model) {
            continue;
        }
        for (int i = 0; i < draft.team; ++i) {
            // Entities live in a map: making one leaves the vehicle where it is.
            GameEntity& horse = world.entities.Create(
                EntityKind::Ped, HashOfName(kGameDraftHorseModel), vehicle.position);
            horse.harnessedTo = vehicle.handle;
            const int pair = i / 2;
            const float side =
                draft.team == 1 ? 0.0f : (i % 2 == 0 ? -kBesideTheShaft : kBesideTheShaft);
            horse.offset =
                Vec3{side, kFirstPairAhead + kPairSpacing * static_cast<float>(pair), 0.0f};
            vehicle.harness.push_back(horse.handle);
        }
        return;
    }
}

}  // namespace standin
