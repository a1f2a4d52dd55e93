// Files the tests read whole: logs, the example configuration, a session's output.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace test {

// The file's bytes as they are, or nothing when it cannot be read.
inline std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The text's lines, without their ends; a last line without one still counts.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The example configuration (examples/vehicleconfig.json), as the plug-in reads it.
inline nlohmann::json ExampleConfig() {
    return nlohmann::json::parse(ReadFile(ADDON_EXAMPLE_CONFIG));
}

}  // namespace test
