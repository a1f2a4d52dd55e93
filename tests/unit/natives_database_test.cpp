// Our native list against the public database's rows the stand-in checks calls by
// (standin/host/NativeDatabase.inc, kept current by scripts/extract-natives.py --check): a
// row the plug-in compiles against must say what the database says, so a wrong row fails
// here at once, before any session runs into it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <type_traits>

#include "host/NativeRegistry.h"

namespace unit_natives_database {

struct ListRow {
    const char* name;
    std::uint64_t hash;
    const char* arguments;
    int databaseParameters;
    // Which database return types the plug-in's result type reads correctly.
    bool (*readsResult)(const std::string& returnType);
};

template <class Result>
bool Reads(const std::string& type) {
    if constexpr (std::is_void_v<Result>) {
        return true;  // a result the plug-in ignores may be anything
    } else if constexpr (std::is_same_v<Result, bool>) {
        return type == "BOOL";
    } else if constexpr (std::is_same_v<Result, float>) {
        return type == "float";
    } else if constexpr (std::is_same_v<Result, const char*>) {
        return type == "const char*" || type == "char*";
    } else if constexpr (std::is_same_v<Result, Vector3>) {
        return type == "Vector3";
    } else if constexpr (std::is_integral_v<Result> && sizeof(Result) == 4) {
        return type != "void" && type != "BOOL" && type != "float" && type != "Vector3" &&
               type.find('*') == std::string::npos;
    } else {
        return false;
    }
}

std::vector<ListRow> ListRows() {
    return {
#define ADDON_NATIVE(name, hash, arguments, Result, databaseParameters) \
    {#name, hash, arguments, databaseParameters, &Reads<Result>},
#include "host/StandinNativeList.h"
#include "platform/NativeList.h"
#undef ADDON_NATIVE
    };
}

TEST(NativeList, MatchesThePublicDatabase) {
    std::map<std::uint64_t, const standin::DatabaseNative*> database;
    for (const auto& row : standin::DatabaseNatives()) {
        database[row.hash] = &row;
    }
    std::set<std::uint64_t> listed;
    for (const ListRow& ours : ListRows()) {
        listed.insert(ours.hash);
        const auto found = database.find(ours.hash);
        ASSERT_NE(found, database.end())
            << ours.name << " has no database row: run scripts/extract-natives.py";
        const standin::DatabaseNative& row = *found->second;
        std::string name = row.name;
        if (name[0] == '_') {
            name.erase(0, 1);
        }
        EXPECT_EQ(ours.name, name);
        EXPECT_EQ(ours.databaseParameters, static_cast<int>(row.parameters.size())) << ours.name;
        // The plug-in pushes integer 0 for a string or pointer it leaves out, where the game
        // takes null.
        const standin::NativeDescriptor& rule = *standin::FindNative(ours.hash);
        std::string pushed = ours.arguments;
        for (std::size_t i = 0; i < pushed.size() && i < rule.arguments.size(); ++i) {
            if (pushed[i] == 'i' && rule.AllowsNull(static_cast<int>(i))) {
                pushed[i] = rule.arguments[i];
            }
        }
        EXPECT_EQ(pushed, rule.arguments)
            << ours.name << ": the slots pushed differ from the database's parameters";
        EXPECT_TRUE(ours.readsResult(row.returnType))
            << ours.name << " reads a result the database calls " << row.returnType;
    }
    EXPECT_EQ(listed.size(), database.size())
        << "the database rows hold natives the list no longer has: run "
           "scripts/extract-natives.py";
}

TEST(NativeList, EachHashOnceAndEveryArgumentKindKnown) {
    std::set<std::uint64_t> hashes;
    for (const ListRow& row : ListRows()) {
        EXPECT_TRUE(hashes.insert(row.hash).second) << row.name << ": its hash is listed twice";
        EXPECT_EQ(std::string(row.arguments).find_first_not_of("ifsp"), std::string::npos)
            << row.name;
    }
}

}  // namespace unit_natives_database
