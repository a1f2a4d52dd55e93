// The authors' guide carries the key table between two markers; it must be what the checker
// makes from its table of keys, or the guide would tell authors about keys the plug-in no
// longer reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Checker.h"

namespace {

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of('\n');
    const auto last = text.find_last_not_of('\n');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

TEST(AuthoringGuide, KeyTableIsWhatTheCheckerMakes) {
    const auto guide = std::filesystem::path(ADDON_EXAMPLE_CONFIG).parent_path().parent_path() /
                       "docs" / "authoring.md";
    std::ifstream file(guide);
    ASSERT_TRUE(file.is_open()) << guide;
    std::stringstream text;
    text << file.rdbuf();
    const std::string doc = text.str();

    const std::string begin = "<!-- keys:begin";
    const std::string end = "<!-- keys:end -->";
    const auto from = doc.find(begin);
    ASSERT_NE(from, std::string::npos) << "no " << begin << " marker";
    const auto start = doc.find("-->", from) + 3;
    const auto stop = doc.find(end, start);
    ASSERT_NE(stop, std::string::npos) << "no " << end << " marker";
    EXPECT_EQ(Trimmed(doc.substr(start, stop - start)), Trimmed(KeysMarkdown()))
        << "regenerate the table between the markers of docs/authoring.md with "
           "addon-check --keys-markdown";
}

}  // namespace
