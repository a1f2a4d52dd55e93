// The shortest decimal that reads back to the same number, as text: 0.1f is "0.1", not
// "0.100000001". Written with snprintf, tried at one more significant digit at a time,
// because not every toolchain the plug-in and the stand-in are built with has the
// floating-point std::to_chars.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

template <class Number>
std::string ShortestDecimal(Number value) {
    static_assert(std::is_floating_point_v<Number>, "a float or a double");
    constexpr int kMostDigits = std::is_same_v<Number, float> ? 9 : 17;
    char text[40];
    for (int digits = 1;; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        Number back;
        if constexpr (std::is_same_v<Number, float>) {
            back = std::strtof(text, nullptr);
        } else {
            back = std::strtod(text, nullptr);
        }
        // Not a number never reads back equal; it prints the same at any precision.
        if (back == value || digits >= kMostDigits || value != value) {
            return text;
        }
    }
}
