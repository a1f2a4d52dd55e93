// The natives the stand-in answers: every row of the plug-in's native list, each with a
// handler (or none: the call is recorded and answers zero).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/Native.h"

namespace standin {

enum class ResultKind { Void, Int, UInt, Bool, Float, String, UInt64, Vector };

struct NativeDescriptor {
    std::uint64_t hash;
    const char* name;
    const char* arguments;  // one letter per slot: i, f, s, p
    ResultKind result;
    int databaseParameters;
};

class NativeContext;
using NativeHandler = void (*)(NativeContext&);

class NativeContext {
public:
    NativeContext(const NativeDescriptor& native, const std::uint64_t* slots,
                  std::uint64_t* results)
        : native(native), slots_(slots), results_(results) {}

    std::int32_t Int(int i) const { return static_cast<std::int32_t>(UInt(i)); }
    std::uint32_t UInt(int i) const { return static_cast<std::uint32_t>(slots_[i]); }
    bool Bool(int i) const { return UInt(i) != 0; }
    float Float(int i) const;
    const char* String(int i) const {
        return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slots_[i]));
    }
    template <class T>
    T* Out(int i) const {
        return reinterpret_cast<T*>(static_cast<std::uintptr_t>(slots_[i]));
    }

    void ReturnInt(std::int32_t value) { results_[0] = static_cast<std::uint32_t>(value); }
    void ReturnBool(bool value) { results_[0] = value ? 1 : 0; }
    void ReturnFloat(float value);
    void ReturnString(const char* value) { results_[0] = reinterpret_cast<std::uintptr_t>(value); }
    void ReturnVector(const Vector3& value);

    const NativeDescriptor& native;

private:
    const std::uint64_t* slots_;
    std::uint64_t* results_;
};

// Every native of the plug-in's list, by hash.
const std::map<std::uint64_t, NativeDescriptor>& NativeDescriptors();
const NativeDescriptor* FindNative(std::uint64_t hash);

// Handlers by hash, filled by the natives/ sources.
using NativeHandlers = std::map<std::uint64_t, NativeHandler>;
const NativeHandlers& Handlers();

void AddMiscNatives(NativeHandlers& handlers);
void AddHudNatives(NativeHandlers& handlers);
void AddPadNatives(NativeHandlers& handlers);
void AddAudioNatives(NativeHandlers& handlers);
void AddStreamingNatives(NativeHandlers& handlers);
void AddEntityNatives(NativeHandlers& handlers);

template <Native N>
constexpr std::uint64_t HashOf() {
    return static_cast<std::uint64_t>(N);
}

}  // namespace standin
