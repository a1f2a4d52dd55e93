// The natives the stand-in answers, and the rule each call is checked by.
//
// The rule comes from the public native database's rows, copied into NativeDatabase.inc by
// scripts/extract-natives.py, and never from the plug-in's own list (platform/NativeList.h):
// the list is what the plug-in pushes, so a wrong row there must not also be the rule it is
// checked by. From the list the stand-in takes only how the plug-in reads each result,
// which decides how a recorded result is shown.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Native.h"

// The natives the stand-in answers beyond the plug-in's (host/StandinNativeList.h), named and
// called as the plug-in's are: CallNative<StandinNative::NAME>(...).
enum class StandinNative : std::uint64_t {
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define ADDON_NATIVE(name, hash, arguments, Result, databaseParameters) name = hash,
#include "host/StandinNativeList.h"
#undef ADDON_NATIVE
};

#define ADDON_NATIVE(name_, hash, arguments_, Result_, databaseParameters_) \
    ADDON_NATIVE_INFO(StandinNative, name_, arguments_, Result_)
#include "host/StandinNativeList.h"
#undef ADDON_NATIVE

namespace standin {

enum class ResultKind { Void, Int, UInt, Bool, Float, String, UInt64, Vector };

// One row of the public native database.
struct DatabaseParameter {
    const char* type;  // as the database spells it: "float", "const char*", "Entity", "Any*"
    const char* name;
};
struct DatabaseNative {
    std::uint64_t hash;
    const char* name;  // as the database spells it, with its leading underscore if any
    const char* returnType;
    std::vector<DatabaseParameter> parameters;
};
const std::vector<DatabaseNative>& DatabaseNatives();

// What a slot carries, by the database's parameter type: 'f' float, 's' string, 'p' pointer,
// 'i' anything else (integers, booleans, handles, hashes, Any); 0 for the variadic "...".
char ArgumentKindOf(std::string_view databaseType);

// Where the game's rule differs from the database's row, all here and only here:
// - natives pushed otherwise: only a variadic tail ("...") may be spelled out, which the
//   database lists as one parameter; the letters before the tail must be the row's own;
// - string and pointer parameters that take null (pushed as 0): the database does not say
//   which do, and the game reads through the others.
struct PushedOtherwise {
    std::uint64_t hash;
    const char* arguments;
    const char* why;
};
const std::vector<PushedOtherwise>& ArgumentExceptions();
struct NullableParameter {
    std::uint64_t hash;
    const char* parameter;  // the database's parameter name
    const char* why;
};
const std::vector<NullableParameter>& NullableParameters();

struct NativeDescriptor {
    std::uint64_t hash;
    const char* name;        // the database's name without its leading underscore
    std::string arguments;   // one letter per slot, from the database's row (see above)
    std::uint32_t nullable;  // bit i: slot i, a string or pointer, may be null
    // Bit i: slot i names an entity (Entity, Ped, Vehicle, Object), or points at one's handle
    // (entityPointers), by the database's row; a native that asks whether a handle still
    // names the script's entity has none.
    std::uint32_t entityValues;
    std::uint32_t entityPointers;
    ResultKind result;  // as the plug-in reads it
    int resultSlots;    // how many result slots a call records: 0, 1 or 3
    int index;          // 0..n-1, for per-native tables
    const DatabaseNative* row;

    bool AllowsNull(int slot) const { return slot < 32 && ((nullable >> slot) & 1u) != 0; }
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

// Every native of the database rows, by hash.
const std::map<std::uint64_t, NativeDescriptor>& NativeDescriptors();
const NativeDescriptor* FindNative(std::uint64_t hash);

// Addresses below this are never mapped (Linux's and Windows' lowest 64 KiB; in WebAssembly,
// what lies under emscripten's first static data): a slot there where a string or pointer
// belongs is a small integer pushed by mistake.
#if defined(__EMSCRIPTEN__)
constexpr std::uint64_t kLowestAddress = 1024;
#else
constexpr std::uint64_t kLowestAddress = 0x10000;
#endif

// What is wrong with the slots pushed for `native`, or an empty text. Checked per slot:
// - the count is the row's;
// - 'i' and 'f': the high half is zero, as integers and floats travel in the low 32 bits (a
//   pointer pushed instead shows there on 64-bit Linux; a float and an integer cannot be
//   told apart, as either is any 32-bit pattern);
// - 's' and 'p': an address, not a small integer; null (0) only where NullableParameters()
//   lists the parameter, as the game reads and writes through the others.
std::string CheckArguments(const NativeDescriptor& native, const std::uint64_t* slots, int count);

// Handlers by hash, filled by the natives/ sources.
using NativeHandlers = std::map<std::uint64_t, NativeHandler>;
const NativeHandlers& Handlers();

void AddMiscNatives(NativeHandlers& handlers);
void AddHudNatives(NativeHandlers& handlers);
void AddPadNatives(NativeHandlers& handlers);
void AddAudioNatives(NativeHandlers& handlers);
void AddStreamingNatives(NativeHandlers& handlers);
void AddEntityNatives(NativeHandlers& handlers);
void AddLifetimeNatives(NativeHandlers& handlers);
void AddPedNatives(NativeHandlers& handlers);
void AddVehicleNatives(NativeHandlers& handlers);
void AddUiLogNatives(NativeHandlers& handlers);
void AddRiderNatives(NativeHandlers& handlers);
void AddAssetNatives(NativeHandlers& handlers);
void AddGraphicsNatives(NativeHandlers& handlers);
void AddCameraNatives(NativeHandlers& handlers);

template <auto N>
constexpr std::uint64_t HashOf() {
    return static_cast<std::uint64_t>(N);
}

}  // namespace standin
