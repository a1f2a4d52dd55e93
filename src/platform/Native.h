// The one typed way to call a game native:
//     CallNative<Native::DRAW_SPRITE>("generic_textures", "tick", x, y, w, h, 0.0f, ...);
// The argument count and each argument's kind are checked at compile time against the
// native's row in NativeList.h; the result is read as that row's result type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/Host.h"

// A position, rotation or direction as the host lays it out: each float in its own
// 64-bit slot. Native results, out-parameters and our stored poses all use it.
struct Vector3 {
    alignas(8) float x = 0.0f;
    alignas(8) float y = 0.0f;
    alignas(8) float z = 0.0f;
};
static_assert(sizeof(Vector3) == 24, "Vector3 must match the host's three-slot layout");
static_assert(offsetof(Vector3, y) == 8 && offsetof(Vector3, z) == 16,
              "Vector3 components sit in the low halves of three slots");

inline Vector3 MakeVector(float x, float y, float z) {
    Vector3 v;
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}

using Entity = std::int32_t;
using Hash = std::uint32_t;

enum class Native : std::uint64_t {
// The hash is a literal of the list; an enumerator's value cannot take parentheses' worth.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define ADDON_NATIVE(name, hash, arguments, Result, databaseParameters) name = hash,
#include "platform/NativeList.h"
#undef ADDON_NATIVE
};

// By enumerator: the plug-in's natives here, and any other list of rows in the same form (the
// stand-in keeps one of the natives it answers beyond ours).
template <auto N>
struct NativeInfo;

// One list's row as its NativeInfo, the list's enumeration named by `List`.
#define ADDON_NATIVE_INFO(List, name_, arguments_, Result_)  \
    template <>                                              \
    struct NativeInfo<List::name_> {                         \
        static constexpr const char* name = #name_;          \
        static constexpr const char* arguments = arguments_; \
        using Result = Result_;                              \
    };
#define ADDON_NATIVE(name_, hash, arguments_, Result_, databaseParameters_) \
    ADDON_NATIVE_INFO(Native, name_, arguments_, Result_)
#include "platform/NativeList.h"
#undef ADDON_NATIVE

namespace native_detail {

template <class T>
constexpr char ArgumentKind() {
    using U = std::decay_t<T>;
    if constexpr (std::is_same_v<U, float>) {
        return 'f';
    } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
        return 's';
    } else if constexpr (std::is_pointer_v<U>) {
        return 'p';
    } else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>) {
        return 'i';
    } else {
        // A double, say: it would push the wrong bit pattern, so it is not accepted.
        return '?';
    }
}

constexpr std::size_t Length(const char* s) {
    std::size_t n = 0;
    while (s[n] != '\0') {
        ++n;
    }
    return n;
}

template <class... Args>
constexpr bool KindsMatch(const char* expected) {
    constexpr char kinds[] = {ArgumentKind<Args>()..., '\0'};
    for (std::size_t i = 0; i < sizeof...(Args); ++i) {
        if (kinds[i] != expected[i]) {
            return false;
        }
    }
    return true;
}

template <class T>
std::uint64_t ToSlot(T value) {
    using U = std::decay_t<T>;
    if constexpr (std::is_same_v<U, float>) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    } else if constexpr (std::is_pointer_v<U>) {
        return reinterpret_cast<std::uintptr_t>(value);
    } else if constexpr (std::is_same_v<U, bool>) {
        return value ? 1u : 0u;
    } else {
        // Integers travel as their 32-bit pattern with the high half zero: -1 is 0xFFFFFFFF.
        return static_cast<std::uint32_t>(value);
    }
}

inline float LowFloat(std::uint64_t slot) {
    const auto bits = static_cast<std::uint32_t>(slot);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

template <class Result>
Result FromSlots(const std::uint64_t* slots) {
    if constexpr (std::is_same_v<Result, bool>) {
        return static_cast<std::uint32_t>(slots[0]) != 0;
    } else if constexpr (std::is_same_v<Result, float>) {
        return LowFloat(slots[0]);
    } else if constexpr (std::is_same_v<Result, Vector3>) {
        Vector3 v;
        v.x = LowFloat(slots[0]);
        v.y = LowFloat(slots[1]);
        v.z = LowFloat(slots[2]);
        return v;
    } else if constexpr (std::is_same_v<Result, const char*>) {
        return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slots[0]));
    } else if constexpr (std::is_same_v<Result, std::uint64_t>) {
        return slots[0];
    } else {
        return static_cast<Result>(static_cast<std::uint32_t>(slots[0]));
    }
}

}  // namespace native_detail

template <auto N, class... Args>
typename NativeInfo<N>::Result CallNative(Args... args) {
    using Info = NativeInfo<N>;
    static_assert(sizeof...(Args) == native_detail::Length(Info::arguments),
                  "wrong number of arguments for this native");
    static_assert(native_detail::KindsMatch<Args...>(Info::arguments),
                  "argument kinds do not match this native (i, f, s, p)");
    host::nativeInit(static_cast<std::uint64_t>(N));
    (host::nativePush64(native_detail::ToSlot(args)), ...);
    const std::uint64_t* slots = host::nativeCall();
    if constexpr (!std::is_void_v<typename Info::Result>) {
        return native_detail::FromSlots<typename Info::Result>(slots);
    }
}
