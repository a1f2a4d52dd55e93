#include "host/NativeRegistry.h"

#include <cstring>
#include <type_traits>

namespace standin {

namespace {

template <class T>
constexpr ResultKind KindOf() {
    if constexpr (std::is_void_v<T>) {
        return ResultKind::Void;
    } else if constexpr (std::is_same_v<T, bool>) {
        return ResultKind::Bool;
    } else if constexpr (std::is_same_v<T, float>) {
        return ResultKind::Float;
    } else if constexpr (std::is_same_v<T, const char*>) {
        return ResultKind::String;
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return ResultKind::Vector;
    } else if constexpr (std::is_same_v<T, std::uint64_t>) {
        return ResultKind::UInt64;
    } else if constexpr (std::is_unsigned_v<T>) {
        return ResultKind::UInt;
    } else {
        return ResultKind::Int;
    }
}

}  // namespace

float NativeContext::Float(int i) const {
    const auto bits = static_cast<std::uint32_t>(slots_[i]);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void NativeContext::ReturnFloat(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    results_[0] = bits;
}

void NativeContext::ReturnVector(const Vector3& value) {
    for (int i = 0; i < 3; ++i) {
        const float component = i == 0 ? value.x : (i == 1 ? value.y : value.z);
        std::uint32_t bits;
        std::memcpy(&bits, &component, sizeof bits);
        results_[i] = bits;
    }
}

const std::map<std::uint64_t, NativeDescriptor>& NativeDescriptors() {
    static const std::map<std::uint64_t, NativeDescriptor> descriptors = [] {
        std::map<std::uint64_t, NativeDescriptor> table;
#define ADDON_NATIVE(name, hash, arguments, Result, databaseParameters) \
    table[hash] = NativeDescriptor{hash, #name, arguments, KindOf<Result>(), databaseParameters};
#include "platform/NativeList.h"
#undef ADDON_NATIVE
        return table;
    }();
    return descriptors;
}

const NativeDescriptor* FindNative(std::uint64_t hash) {
    const auto& table = NativeDescriptors();
    const auto found = table.find(hash);
    return found == table.end() ? nullptr : &found->second;
}

const NativeHandlers& Handlers() {
    static const NativeHandlers handlers = [] {
        NativeHandlers all;
        AddMiscNatives(all);
        AddHudNatives(all);
        AddPadNatives(all);
        AddAudioNatives(all);
        AddStreamingNatives(all);
        AddEntityNatives(all);
        return all;
    }();
    return handlers;
}

}  // namespace standin
