/*
 * Turns the key and control words of a script into numeric codes. The two lookups share one number
 * parser but use it at opposite ends: a key is tried as a name first and as a number last, a
 * control as a number first and as a hashed name otherwise. So "7" is the digit key's code 0x37 as
 * a key, but plain 7 as a control. An unknown key answers nothing, while any control word gives
 * some value.
 */
#include "script/Script.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "world/World.h"

namespace standin {

namespace {

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::optional<std::uint32_t> ParseNumber(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    try {
        std::size_t used = 0;
        // Base 0 lets the prefix decide: "0x76" is hexadecimal, "118" decimal, and a leading 0
        // means octal. stoul throws when there are no digits or the value overflows, which the
        // catch turns into nothing.
        const unsigned long value = std::stoul(text, &used, 0);
        // stoul stops at the first character it can't use, so "12ab" is refused here by its
        // length.
        if (used != text.size() || value > 0xFFFFFFFFul) {
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(value);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::uint32_t> VirtualKeyFromName(const std::string& name) {
    static const std::map<std::string, std::uint32_t> named = {
        {"BACK", 0x08},   {"TAB", 0x09},     {"RETURN", 0x0D},   {"ENTER", 0x0D},
        {"SHIFT", 0x10},  {"CONTROL", 0x11}, {"CTRL", 0x11},     {"MENU", 0x12},
        {"ALT", 0x12},    {"ESCAPE", 0x1B},  {"ESC", 0x1B},      {"SPACE", 0x20},
        {"LEFT", 0x25},   {"UP", 0x26},      {"RIGHT", 0x27},    {"DOWN", 0x28},
        {"LSHIFT", 0xA0}, {"RSHIFT", 0xA1},  {"LCONTROL", 0xA2}, {"RCONTROL", 0xA3},
    };
    const std::string key = Upper(name);
    if (const auto found = named.find(key); found != named.end()) {
        return found->second;
    }
    if (key.size() == 1 && (std::isalnum(static_cast<unsigned char>(key[0])) != 0)) {
        // Virtual-key codes of letters and digits equal their ASCII codes in upper case: "a" gives
        // 0x41.
        return static_cast<std::uint32_t>(key[0]);
    }
    if (key.size() >= 2 && key[0] == 'F' && std::isdigit(static_cast<unsigned char>(key[1]))) {
        const auto n = ParseNumber(key.substr(1));
        if (n && *n >= 1 && *n <= 24) {
            // F7 gives 0x70 + 7 - 1 = 0x76.
            return 0x70 + *n - 1;
        }
    }
    if (key.rfind("NUMPAD", 0) == 0 && key.size() == 7 &&
        std::isdigit(static_cast<unsigned char>(key[6]))) {
        return 0x60 + static_cast<std::uint32_t>(key[6] - '0');
    }
    return ParseNumber(name);
}

std::uint32_t ControlFromName(const std::string& name) {
    if (const auto number = ParseNumber(name)) {
        return *number;
    }
    // Control hashes are the game's name hash of the control's input name.
    return HashOfName(name);
}

}  // namespace standin
