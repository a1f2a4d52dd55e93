// The session script language shared by the simulator and the Windows runner. One command
// per line; '#' starts a comment. See the README for the commands.
#pragma once

#include <cstdint>
#include <functional>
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

// Parses a script; on the first bad line answers nothing and sets `error`.
std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, std::string& error);

// A virtual-key code from its name ("F7", "SHIFT", "A", "0x76", "118"), or nothing.
std::optional<std::uint32_t> VirtualKeyFromName(const std::string& name);
// A control hash from "0x..." or an input name such as "INPUT_SPRINT".
std::uint32_t ControlFromName(const std::string& name);

}  // namespace standin
