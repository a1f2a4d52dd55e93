// The verb table put together from its families, the parser that checks every line against
// its verb's grammar, and the player that runs them; with the grammar and the helpers the
// families share (script/Verbs.h).
#include "script/ScriptRunner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "script/Verbs.h"

namespace standin {

namespace verbs {

// Turns script text into checked commands and plays them on a session. ParseScript finds each
// line's verb in one shared table and applies its word count and then its check, so a bad line is
// refused before anything plays. RunScript looks the verb up again by name and calls its play
// function with a context made for that line. The word helpers come in pairs: a check vets the
// text first, and its converter then reads it without testing it again.
std::string NoCheck(const ScriptCommand&) {
    return "";
}

bool IsInteger(const std::string& word) {
    if (word.empty()) {
        return false;
    }
    // strtoll stops at the first character it cannot use, so "12x" leaves end on the x and fails.
    // A value too large for long long is clamped to its maximum, which the upper bound also
    // refuses. That bound is the largest 32-bit int, so Integer can narrow the value without loss:
    // 2147483647 passes, 2147483648 does not.
    char* end = nullptr;
    const long long value = std::strtoll(word.c_str(), &end, 10);
    return *end == '\0' && value >= 0 && value <= 0x7FFFFFFF;
}

bool IsNumber(const std::string& word) {
    if (word.empty()) {
        return false;
    }
    char* end = nullptr;
    std::strtof(word.c_str(), &end);
    return *end == '\0';
}

std::string NeedIntegers(const ScriptCommand& c) {
    for (const auto& word : c.words) {
        if (!IsInteger(word)) {
            return "\"" + word + "\" is not a whole number of 0 or more";
        }
    }
    return "";
}

std::string NeedNumbers(const ScriptCommand& c) {
    for (const auto& word : c.words) {
        if (!IsNumber(word)) {
            return "\"" + word + "\" is not a number";
        }
    }
    return "";
}

// The list of choices grows while the search runs and is used only when nothing matched, so by
// then it names every choice.
std::string OneOf(const std::string& word, const std::vector<std::string>& choices,
                  const char* what) {
    std::string list;
    for (const std::string& choice : choices) {
        if (word == choice) {
            return "";
        }
        list += list.empty() ? "" : ", ";
        list += choice;
    }
    return "unknown " + std::string(what) + " \"" + word + "\" (expected " + list + ")";
}

float Number(const std::string& word) {
    return std::strtof(word.c_str(), nullptr);
}

int Integer(const std::string& word) {
    return static_cast<int>(std::strtol(word.c_str(), nullptr, 10));
}

// Reads three words without a bounds check, so the caller must know that words first to first + 2
// exist.
Vec3 Point(const ScriptCommand& c, std::size_t first) {
    return Vec3{Number(c.words[first]), Number(c.words[first + 1]), Number(c.words[first + 2])};
}

std::optional<nlohmann::json> ReadSessionConfig(const Session& session) {
    std::ifstream file(session.GameFolder() + "/vehicleconfig.json");
    // With exceptions turned off, a missing file and malformed JSON both come back as a discarded
    // value, which becomes nullopt below.
    nlohmann::json config = nlohmann::json::parse(file, nullptr, false);
    if (config.is_discarded()) {
        return std::nullopt;
    }
    return config;
}

GameEntity* Player(World& world) {
    return world.entities.Find(world.entities.playerPed);
}

const GameEntity* PlayersVehicle(World& world) {
    const GameEntity* player = Player(world);
    return player != nullptr && player->inVehicle != 0 ? world.entities.Find(player->inVehicle)
                                                       : nullptr;
}

// The cast prints a negative handle as its 32-bit pattern: -1 gives 0xFFFFFFFF, ten characters,
// which fits the buffer with its terminator.
std::string HandleText(std::int32_t handle) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(handle));
    return text;
}

}  // namespace verbs

namespace {

using verbs::Verb;

// Built on the first call and never changed afterwards, so the pointers FindVerb hands out stay
// valid.
const std::vector<Verb>& Verbs() {
    static const std::vector<Verb> table = [] {
        std::vector<Verb> all;
        for (auto family : {verbs::TimeAndInputVerbs, verbs::PlayerVerbs, verbs::GameEventVerbs,
                            verbs::CameraAndPictureVerbs, verbs::PlaceVerbs, verbs::SessionVerbs}) {
            for (Verb& verb : family()) {
                all.push_back(std::move(verb));
            }
        }
        return all;
    }();
    return table;
}

const Verb* FindVerb(const std::string& name) {
    const auto& table = Verbs();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const Verb& verb) { return name == verb.name; });
    return found == table.end() ? nullptr : &*found;
}

}  // namespace

std::vector<std::string> ScriptVerbs() {
    std::vector<std::string> names;
    for (const Verb& verb : Verbs()) {
        names.emplace_back(verb.name);
    }
    return names;
}

std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, std::string& error) {
    std::vector<ScriptCommand> commands;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line. The cut comes before any
        // parsing, so free text cannot contain a '#' either.
        std::string line = raw.substr(0, raw.find('#'));
        std::istringstream words(line);
        ScriptCommand command;
        command.line = number;
        // Blank and comment-only lines are skipped after being counted, so error messages keep the
        // script's own line numbers.
        if (!(words >> command.verb)) {
            continue;
        }
        // Only whitespace can precede the verb, so the first match is the verb itself. For "  echo
        // hi  there # x" verbEnd is 6 and rest becomes "hi  there", inner spaces kept, while words
        // holds "hi" and "there".
        const std::size_t verbEnd = line.find(command.verb) + command.verb.size();
        command.rest = line.substr(verbEnd);
        command.rest.erase(0, command.rest.find_first_not_of(" \t"));
        // If nothing is left, npos + 1 wraps to 0 and the erase leaves rest empty.
        command.rest.erase(command.rest.find_last_not_of(" \t\r") + 1);
        for (std::string word; words >> word;) {
            command.words.push_back(word);
        }
        const std::string where = "line " + std::to_string(number) + ": ";
        const Verb* verb = FindVerb(command.verb);
        if (verb == nullptr) {
            error = where + "unknown command \"" + command.verb + "\"";
            return std::nullopt;
        }
        const std::size_t count = command.words.size();
        if (count < verb->minWords ||
            (verb->maxWords != verbs::kFreeText && count > verb->maxWords)) {
            const std::size_t most = verb->maxWords == verbs::kFreeText ? count : verb->maxWords;
            error = where + "\"" + command.verb + "\" takes " + std::to_string(verb->minWords) +
                    (most == verb->minWords ? "" : " to " + std::to_string(most)) +
                    " word(s), found " + std::to_string(count);
            return std::nullopt;
        }
        // Runs after the word count has passed, so a check may index the words its verb requires.
        if (std::string problem = verb->check(command); !problem.empty()) {
            error = where + problem;
            return std::nullopt;
        }
        commands.push_back(std::move(command));
    }
    return commands;
}

bool RunScript(const std::vector<ScriptCommand>& commands, Session& session, ScriptRun& run) {
    std::ostream& log = run.log != nullptr ? *run.log : std::cout;
    for (const ScriptCommand& command : commands) {
        verbs::Context context{session, run, log, session.world(),
                               "line " + std::to_string(command.line) + ": "};
        const Verb* verb = FindVerb(command.verb);
        if (verb == nullptr) {
            log << context.where << "unknown command \"" << command.verb << "\"\n";
            return false;
        }
        if (!verb->play(command, context)) {
            return false;
        }
    }
    // Failures the session recorded without a verb stopping the run still make the answer false.
    return session.Failures().empty();
}

}  // namespace standin
