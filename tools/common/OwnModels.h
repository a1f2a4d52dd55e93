// The author's own props, streamed into the game by their own files, as a session player or
// the checker is told of them: a file of model names, one a line ('#' starts a note), or a
// folder of meshes named after them (each file's name without its extension). Header-only,
// standard C++ alone: the runner and the checker are built by MinGW for Windows too.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace cli {

// Appends the names `path` gives; answers an empty text, or why it gives none.
inline std::string ReadOwnModels(const std::string& path, std::vector<std::string>& names) {
    namespace fs = std::filesystem;
    const auto lower = [](std::string name) {
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return name;
    };
    std::error_code error;
    if (fs::is_directory(path, error)) {
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(path, error)) {
            if (entry.is_regular_file(error)) {
                found.push_back(lower(entry.path().stem().string()));
            }
        }
        // The folder's order is the file system's: sorted, a session is the same everywhere.
        std::sort(found.begin(), found.end());
        names.insert(names.end(), found.begin(), found.end());
        return found.empty() ? "a folder with at least one mesh in it" : "";
    }
    std::ifstream file(path);
    if (!file) {
        return "a file of model names or a folder of meshes";
    }
    for (std::string line; std::getline(file, line);) {
        line = line.substr(0, line.find('#'));
        const std::size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos) {
            continue;
        }
        const std::size_t end = line.find_last_not_of(" \t\r");
        names.push_back(lower(line.substr(start, end - start + 1)));
    }
    return "";
}

}  // namespace cli
