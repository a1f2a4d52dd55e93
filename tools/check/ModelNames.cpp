/*
 * Judges a model name against the game's list and finds listed names close to a misspelt one. Both
 * lookups lower-case the name first and compare it with the list's names as they stand. The search
 * for close names runs the bounded edit distance over the whole list, then keeps the names tied
 * for the smallest distance.
 */
#include "ModelNames.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "world/GameModels.h"

namespace {

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::size_t NameDistance(std::string_view a, std::string_view b, std::size_t limit) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        std::size_t least = row[0];
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            // One row serves for the whole table: row[j] still holds the previous row's value,
            // row[j - 1] already this row's, and diagonal the previous row's value at j - 1, saved
            // before it was overwritten.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
            least = std::min(least, row[j]);
        }
        // No later row can fall below this row's least value, so the result is already past the
        // limit.
        if (least > limit) {
            return limit + 1;
        }
    }
    return row[b.size()];
}

ModelVerdict JudgeModel(const std::string& name, const std::vector<std::string>& ownModels) {
    const std::string lower = Lower(name);
    // Entries of ownModels are compared unchanged, so they match only in lower case.
    if (std::find(ownModels.begin(), ownModels.end(), lower) != ownModels.end()) {
        return ModelVerdict::Prop;
    }
    const standin::GameModel* model = standin::FindGameModel(standin::HashOfName(lower));
    // A different name of the same hash is no model of that name.
    if (model == nullptr || model->name != lower) {
        return ModelVerdict::NotInTheGame;
    }
    return model->kind == standin::ModelKind::Vehicle ? ModelVerdict::GameVehicle
                                                      : ModelVerdict::Prop;
}

std::vector<std::string> NearestModels(const std::string& name, std::size_t most) {
    const std::string lower = Lower(name);
    // Four characters allow 1 edit, eight allow 2, nine allow 3.
    const std::size_t limit = lower.size() <= 4 ? 1 : lower.size() <= 8 ? 2 : 3;
    std::vector<std::pair<std::size_t, std::string_view>> found;
    for (const standin::GameModel& model : standin::GameModels()) {
        // Names whose lengths differ by more than the limit are that many edits apart at least.
        const std::size_t apart = model.name.size() > lower.size()
                                      ? model.name.size() - lower.size()
                                      : lower.size() - model.name.size();
        if (apart > limit) {
            continue;
        }
        const std::size_t distance = NameDistance(lower, model.name, limit);
        if (distance <= limit) {
            found.emplace_back(distance, model.name);
        }
    }
    // Stable, so names at equal distance keep the list's order.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (std::size_t i = 0; i < found.size() && i < most; ++i) {
        // Only the nearest: a name one edit away is what was meant, not one three away.
        if (found[i].first > found[0].first) {
            break;
        }
        names.emplace_back(found[i].second);
    }
    return names;
}
