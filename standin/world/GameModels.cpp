/*
 * Hashes model names and looks models up by hash in the built-in list. The list is parsed on first
 * request; the index built over it holds pointers into that vector, which stay valid because
 * nothing changes it afterwards.
 */
#include "world/GameModels.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "world/GameModelList.h"

namespace standin {

std::uint32_t HashOfName(std::string_view name) {
    std::uint32_t hash = 0;
    // Unsigned, because std::tolower is undefined for negative values other than EOF.
    for (unsigned char c : name) {
        hash += static_cast<std::uint32_t>(std::tolower(c));
        hash += hash << 10;
        hash ^= hash >> 6;
    }
    hash += hash << 3;
    hash ^= hash >> 11;
    hash += hash << 15;
    return hash;
}

namespace {

// "name<TAB>kind" lines; '#' starts the line naming the list's source.
std::vector<GameModel> ReadList() {
    std::vector<GameModel> models;
    const std::string_view text(kGameModelList);
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(at, end - at);
        // After a last line without a newline this lands past the end, which ends the loop.
        at = end + 1;
        const std::size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string_view::npos) {
            continue;
        }
        const std::string_view name = line.substr(0, tab);
        // Only an exact "vehicle" makes a vehicle; any other text after the tab counts as an
        // object.
        const ModelKind kind =
            line.substr(tab + 1) == "vehicle" ? ModelKind::Vehicle : ModelKind::Object;
        // The name stays a view into the list's text, not a copy.
        models.push_back(GameModel{name, HashOfName(name), kind});
    }
    return models;
}

}  // namespace

const std::vector<GameModel>& GameModels() {
    static const std::vector<GameModel> models = ReadList();
    return models;
}

const GameModel* FindGameModel(std::uint32_t hash) {
    static const std::unordered_map<std::uint32_t, const GameModel*> byHash = [] {
        std::unordered_map<std::uint32_t, const GameModel*> map;
        map.reserve(GameModels().size());
        for (const GameModel& model : GameModels()) {
            // For a repeated hash, emplace keeps the model listed first.
            map.emplace(model.hash, &model);
        }
        return map;
    }();
    const auto found = byHash.find(hash);
    return found != byHash.end() ? found->second : nullptr;
}

}  // namespace standin
