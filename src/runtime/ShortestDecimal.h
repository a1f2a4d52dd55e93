// The shortest decimal that reads back to the same number, as text: 0.1f is "0.1", not
// "0.100000001". Written with snprintf, one more significant digit at a time, because not
// every toolchain the plug-in and the stand-in are built with has the floating-point
// std::to_chars.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace shortest_decimal {

template <class Number>
Number ReadBack(const char* text) {
    if constexpr (std::is_same_v<Number, float>) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

inline std::string Printed(double value, int digits) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

}  // namespace shortest_decimal

template <class Number>
std::string ShortestDecimal(Number value) {
    static_assert(std::is_floating_point_v<Number>, "a float or a double");
    using shortest_decimal::Printed;
    using shortest_decimal::ReadBack;
    constexpr int kMostDigits = std::is_same_v<Number, float> ? 9 : 17;
    if (!std::isfinite(value)) {
        return Printed(value, 1);
    }
    for (int digits = 1; digits < kMostDigits; ++digits) {
        const std::string nearest = Printed(value, digits);
        if (ReadBack<Number>(nearest.c_str()) == value) {
            return nearest;
        }
        // Beside a power of two the numbers below lie twice as close together as those above,
        // so the decimal of this many digits nearest the value can miss it while its
        // neighbour one step up or down reads back: those are as short.
        const double at = std::strtod(nearest.c_str(), nullptr);
        if (at == 0.0) {
            continue;
        }
        const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(at))));
        const double step = std::pow(10.0, exponent - digits + 1);
        std::string best;
        double bestDistance = 0.0;
        for (const double neighbour : {at + step, at - step}) {
            const std::string text = Printed(neighbour, digits);
            const double distance = std::fabs(std::strtod(text.c_str(), nullptr) - value);
            if (ReadBack<Number>(text.c_str()) == value &&
                (best.empty() || distance < bestDistance)) {
                best = text;
                bestDistance = distance;
            }
        }
        if (!best.empty()) {
            return best;
        }
    }
    return Printed(value, kMostDigits);
}
