// The command line of addon-sim and addon-runner: each program lists its options once, as a
// table, and this one reader gives both the same help text, the same error lines and the same
// exit codes. Header-only, standard C++ alone: the runner is built by MinGW for Windows.
//
//   --help, -h          the help on standard output; exit 0
//   a bad command line  one line on standard error naming what is wrong, then the help; exit 2
#pragma once

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/OwnModels.h"

namespace cli {

constexpr int kHelpShown = 0;
constexpr int kBadCommandLine = 2;

struct Option {
    const char* name;   // "--config"
    const char* value;  // the value's name in the help ("FILE"); null: the option takes none
    const char* help;   // what it does; '\n' starts another line of it
    // Takes the option's value (empty for one that takes none). Answers an empty text, or
    // what the option takes when this value is not that ("1 to 1000 ms").
    std::function<std::string(const std::string& value)> take;
};

struct Program {
    const char* name;  // "addon-sim"
    bool scriptRequired;
    std::vector<Option> options;
};

// An option that only switches something on.
inline Option Switch(const char* name, const char* help, bool& target) {
    return {name, nullptr, help, [&target](const std::string&) {
                target = true;
                return std::string();
            }};
}

// An option whose value is kept as it is written.
inline Option Text(const char* name, const char* value, const char* help, std::string& target) {
    return {name, value, help, [&target](const std::string& text) {
                target = text;
                return std::string();
            }};
}

// A whole number from `least` to `most` (decimal digits only, no sign).
inline bool WholeNumber(const std::string& text, long least, long most, long& number) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        text.size() > 9) {
        return false;
    }
    number = std::strtol(text.c_str(), nullptr, 10);
    return number >= least && number <= most;
}

// An option whose value is a whole number from `least` to `most`; `takes` says so in an error.
inline Option Number(const char* name, const char* value, const char* help, long least, long most,
                     const char* takes, long& target) {
    return {name, value, help, [least, most, takes, &target](const std::string& text) {
                return WholeNumber(text, least, most, target) ? std::string() : std::string(takes);
            }};
}

// The options every session player has, with one help text each: the configuration and the
// files a session writes through the stand-in's shared writers, which compare across the two
// platforms line for line.
inline std::vector<Option> SessionFileOptions(std::string& config, std::string& trace,
                                              std::string& world, std::string& audioTimeline) {
    return {
        Text("--config", "FILE",
             "vehicle configuration, copied into the game folder as vehicleconfig.json", config),
        Text("--trace", "FILE", "write every native call as JSON Lines", trace),
        Text("--world", "FILE", "write every entity, frame by frame, as JSON Lines", world),
        Text("--audio-timeline", "FILE", "write each source voice's calls as JSON Lines",
             audioTimeline),
    };
}

// The author's own props (common/OwnModels.h); may be given more than once.
inline Option OwnModels(std::vector<std::string>& names) {
    return {"--own-models", "PATH",
            "the author's own props, which their own files stream into the game:\na file of "
            "model names, one a line, or a folder of meshes named after them",
            [&names](const std::string& path) { return ReadOwnModels(path, names); }};
}

inline std::string Help(const Program& program) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const Option& option : program.options) {
        rows.emplace_back(std::string(option.name) +
                              (option.value ? std::string(" ") + option.value : std::string()),
                          option.help);
    }
    rows.emplace_back("-h, --help", "this text");
    std::size_t width = 0;
    for (const auto& row : rows) {
        width = row.first.size() > width ? row.first.size() : width;
    }
    std::string text = std::string("usage: ") + program.name + " [options] " +
                       (program.scriptRequired ? "SCRIPT" : "[SCRIPT]") + "\n";
    for (const auto& [left, help] : rows) {
        std::string indent = "  " + left + std::string(width - left.size() + 2, ' ');
        for (std::size_t start = 0; start <= help.size();) {
            const std::size_t end = help.find('\n', start);
            text += indent + help.substr(start, end - start) + "\n";
            indent = std::string(width + 4, ' ');
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
    }
    return text;
}

// Reads argv against the program's options, each option's value taken as it comes, and the
// one script. Answers -1 when the program should run, or the status it should exit with
// (kHelpShown, or kBadCommandLine once the error line and the help are written).
inline int Read(const Program& program, int argc, const char* const* argv, std::string& script,
                std::ostream& out, std::ostream& err) {
    auto bad = [&](const std::string& line) {
        err << program.name << ": " << line << "\n" << Help(program);
        return kBadCommandLine;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            out << Help(program);
            return kHelpShown;
        }
        if (arg.empty()) {
            return bad("an empty argument");
        }
        if (arg[0] != '-') {
            if (!script.empty()) {
                return bad("one script only, not \"" + script + "\" and \"" + arg + "\"");
            }
            script = arg;
            continue;
        }
        const Option* option = nullptr;
        for (const Option& candidate : program.options) {
            option = arg == candidate.name ? &candidate : option;
        }
        if (option == nullptr) {
            return bad("unknown option " + arg);
        }
        std::string value;
        if (option->value != nullptr) {
            if (i + 1 >= argc) {
                return bad(arg + " needs a value (" + option->value + ")");
            }
            value = argv[++i];
        }
        if (const std::string takes = option->take(value); !takes.empty()) {
            return bad(arg + " takes " + takes + ", not \"" + value + "\"");
        }
    }
    if (program.scriptRequired && script.empty()) {
        return bad("no script given");
    }
    return -1;
}

}  // namespace cli
