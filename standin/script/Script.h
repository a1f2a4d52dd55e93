// The session script language shared by the simulator and the Windows runner. One command
// per line; '#' starts a comment. See the README for the commands.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace standin {

struct ScriptCommand {
    int line = 0;
    std::string verb;
    std::vector<std::string> words;  // the words after the verb
    std::string rest;                // everything after the verb, as written
};

// Parses a script and checks every line against its verb's grammar (actions, key names,
// numbers), so a typo is an error naming its line rather than a command that means
// something else. On the first bad line answers nothing and sets `error`.
std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, std::string& error);

// Every verb the language knows, in the order the README lists them.
std::vector<std::string> ScriptVerbs();

// A virtual-key code from its name ("F7", "SHIFT", "A", "0x76", "118"), or nothing.
std::optional<std::uint32_t> VirtualKeyFromName(const std::string& name);
// A control hash from "0x..." or an input name such as "INPUT_SPRINT".
std::uint32_t ControlFromName(const std::string& name);

}  // namespace standin
