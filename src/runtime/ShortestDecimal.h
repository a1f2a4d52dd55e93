// The shortest decimal that reads back to the same number, as text: 0.1f is "0.1", not
// "0.100000001". Not every toolchain the plug-in and the stand-in are built with has the
// floating-point std::to_chars (emscripten's library lacks it), so the digits come from our
// JSON library's own shortest-number writer, the one it prints every number with: Grisu2,
// which always reads back and is the shortest form for all but a few numbers in a million
// (those get one digit more). It writes a float's digits for a float, a double's for a
// double, and keeps ".0" on whole numbers ("123456.0").
#pragma once

#include <cmath>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

template <class Number>
std::string ShortestDecimal(Number value) {
    static_assert(std::is_floating_point_v<Number>, "a float or a double");
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    char text[64];
    const char* end = nlohmann::detail::to_chars(text, text + sizeof text, value);
    return std::string(text, static_cast<std::size_t>(end - text));
}
