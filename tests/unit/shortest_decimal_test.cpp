// The shortest decimal comes from the JSON library's number writer, so that every toolchain
// has it (emscripten's library has no floating-point std::to_chars). Traces, world logs and
// error messages print through it: each must read back to the very float, and be no longer
// than the library's shortest form where the library has one, on the numbers a session prints
// and where the shortest form is hardest to find.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "runtime/ShortestDecimal.h"

namespace {

template <class Number>
std::string LibraryShortest(Number value) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

float FloatFromBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Significant digits: those between the first and the last non-zero digit of the mantissa.
int SignificantDigits(const std::string& text) {
    const std::string mantissa = text.substr(0, text.find_first_of("eE"));
    std::string digits;
    for (char c : mantissa) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return 1;
    }
    return static_cast<int>(digits.find_last_not_of('0') - first + 1);
}

void ExpectShortest(float value) {
    const std::string ours = ShortestDecimal(value);
    const std::string library = LibraryShortest(value);
    ASSERT_EQ(std::strtof(ours.c_str(), nullptr), value) << ours << " does not read back";
    ASSERT_LE(SignificantDigits(ours), SignificantDigits(library))
        << ours << " is longer than the library's " << library;
}

}  // namespace

TEST(ShortestDecimal, ReadsAsTheFewestDigits) {
    const struct {
        double value;
        bool asFloat;
        const char* text;
    } cases[] = {
        {0.1, true, "0.1"},
        {1.5, true, "1.5"},
        {-2.05, true, "-2.05"},
        {0.0, true, "0.0"},
        {-0.0, true, "-0.0"},
        {1e39, false, "1e+39"},
        {-5e38, false, "-5e+38"},
        {1e300, false, "1e+300"},
        {16777216.0, true, "1.6777216e+07"},
        {123456.0, true, "123456.0"},
        {3.4028234663852886e38, true, "3.4028235e+38"},
    };
    for (const auto& c : cases) {
        const std::string text =
            c.asFloat ? ShortestDecimal(static_cast<float>(c.value)) : ShortestDecimal(c.value);
        EXPECT_EQ(text, c.text) << c.value;
    }
}

// Where the shortest form is hardest to find: at and beside every power of two, where the
// gap to the number below is half the gap above, and across the subnormals.
TEST(ShortestDecimal, IsShortestAtEveryPowerOfTwo) {
    for (int exponent = -149; exponent <= 127; ++exponent) {
        const float power = std::ldexp(1.0f, exponent);
        for (float value : {power, std::nextafter(power, 0.0f),
                            std::nextafter(power, std::numeric_limits<float>::infinity())}) {
            ExpectShortest(value);
            ExpectShortest(-value);
        }
    }
}

TEST(ShortestDecimal, ReadsBackOnAnyFloatAndIsShortestOnASessionsNumbers) {
    std::mt19937 bits(20261216);
    // Any float at all reads back; a few in a million take a digit more than they need.
    for (int i = 0; i < 50000; ++i) {
        const float value = FloatFromBits(static_cast<std::uint32_t>(bits()));
        if (std::isfinite(value)) {
            const std::string text = ShortestDecimal(value);
            ASSERT_EQ(std::strtof(text.c_str(), nullptr), value) << text << " does not read back";
        }
    }
    // Positions and speeds a session prints, millimetres to kilometres: always the shortest.
    std::uniform_real_distribution<float> metres(-5000.0f, 5000.0f);
    for (int i = 0; i < 50000; ++i) {
        ExpectShortest(metres(bits));
    }
}
