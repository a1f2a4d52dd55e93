// Our native list against the public native database: the same names, and argument counts
// that differ only where the list says so.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "host/NativeRegistry.h"

namespace {

TEST(NativeList, MatchesThePublicDatabase) {
    std::ifstream file(ADDON_NATIVES_DATABASE);
    if (!file) {
        GTEST_SKIP() << "no native database at " << ADDON_NATIVES_DATABASE;
    }
    const auto database = nlohmann::json::parse(file);
    std::map<std::uint64_t, const nlohmann::json*> byHash;
    for (const auto& [space, natives] : database.items()) {
        for (const auto& [hash, native] : natives.items()) {
            byHash[std::stoull(hash, nullptr, 16)] = &native;
        }
    }
    for (const auto& [hash, ours] : standin::NativeDescriptors()) {
        const auto found = byHash.find(hash);
        ASSERT_NE(found, byHash.end()) << ours.name << " is not in the database";
        std::string name = (*found->second)["name"];
        if (!name.empty() && name[0] == '_') {
            name.erase(0, 1);
        }
        EXPECT_EQ(ours.name, name);
        EXPECT_EQ(ours.databaseParameters, static_cast<int>((*found->second)["params"].size()))
            << ours.name;
    }
}

TEST(NativeList, EachHashOnceAndEveryArgumentKindKnown) {
    std::size_t rows = 0;
#define ADDON_NATIVE(name, hash, arguments, Result, databaseParameters) \
    ++rows;                                                             \
    EXPECT_EQ(std::string(arguments).find_first_not_of("ifsp"), std::string::npos) << #name;
#include "platform/NativeList.h"
#undef ADDON_NATIVE
    EXPECT_EQ(standin::NativeDescriptors().size(), rows) << "a hash is listed twice";
}

}  // namespace
