/*
 * Turns the database rows into a table of descriptors by hash, and checks and converts the raw
 * 64-bit slots of native calls. NativeDescriptors() joins DatabaseNatives(), the two lists of
 * exceptions and the plug-in's result types; FindNative() looks a hash up there, CheckArguments()
 * judges pushed slots by the descriptor found, and handlers read and answer through a
 * NativeContext. The tables are function-local statics, built on first use and constant
 * afterwards, which is why pointers from one into another can be kept.
 */
#include "host/NativeRegistry.h"

#include <cstdio>
#include <cstring>
#include <type_traits>

namespace standin {

namespace {

// The order of the tests matters: bool and std::uint64_t are unsigned types too, so they must be
// matched before the is_unsigned_v branch, or both would come out as UInt. A type that matches
// nothing above, such as a signed integer, ends as Int.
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
    // Copies the bit pattern instead of converting the number: 0x3F800000 reads as 1.0f, where a
    // numeric cast would give 1065353216.0f.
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
        // Each component takes a 64-bit slot of its own, so results_ needs room for three, the
        // resultSlots of a Vector.
        const float component = i == 0 ? value.x : (i == 1 ? value.y : value.z);
        std::uint32_t bits;
        std::memcpy(&bits, &component, sizeof bits);
        results_[i] = bits;
    }
}

const std::vector<DatabaseNative>& DatabaseNatives() {
    static const std::vector<DatabaseNative> rows = {
#include "host/NativeDatabase.inc"
    };
    return rows;
}

char ArgumentKindOf(std::string_view type) {
    if (type.empty()) {
        return 0;  // the database's variadic "..."
    }
    if (type == "float") {
        return 'f';
    }
    // Tested before the pointer rule below, which would also match the trailing '*' and make these
    // 'p'.
    if (type == "const char*" || type == "char*") {
        return 's';
    }
    // back() needs a non-empty text, which the first test ensures. "Any*" gives 'p', "Entity"
    // gives 'i'.
    return type.back() == '*' ? 'p' : 'i';
}

const std::vector<PushedOtherwise>& ArgumentExceptions() {
    // The letters replace the row's derived ones as a whole, so "iss" makes CheckArguments()
    // expect exactly three slots.
    static const std::vector<PushedOtherwise> exceptions = {
        {HashOf<Native::VAR_STRING>(), "iss",
         "the database lists the variadic tail as one parameter; the game takes the format "
         "name (\"LITERAL_STRING\") and the text"},
    };
    return exceptions;
}

const std::vector<NullableParameter>& NullableParameters() {
    static const std::vector<NullableParameter> nullable = {
        {HashOf<Native::TASK_PLAY_ANIM>(), "taskFilter",
         "no filter: the animation plays on the whole body"},
    };
    return nullable;
}

const std::map<std::uint64_t, NativeDescriptor>& NativeDescriptors() {
    static const std::map<std::uint64_t, NativeDescriptor> descriptors = [] {
        // From the plug-in's list only how it reads results, which only shows in records.
        std::map<std::uint64_t, ResultKind> results;
// Expands to one assignment per list entry; only the hash and the result type are used, and the
// entry's own argument letters are ignored.
#define ADDON_NATIVE(name, hash, arguments, Result, databaseParameters) \
    results[hash] = KindOf<Result>();
#include "platform/NativeList.h"
#undef ADDON_NATIVE
        std::map<std::uint64_t, NativeDescriptor> table;
        for (const DatabaseNative& row : DatabaseNatives()) {
            // The braces zero the bit masks, which the loops below only ever add bits to.
            NativeDescriptor native{};
            native.hash = row.hash;
            // Skips one underscore by moving the pointer; the text still belongs to the row.
            native.name = row.name[0] == '_' ? row.name + 1 : row.name;
            for (const DatabaseParameter& parameter : row.parameters) {
                if (const char kind = ArgumentKindOf(parameter.type)) {
                    native.arguments += kind;
                }
            }
            const bool asksAboutHandle =
                row.hash == HashOf<Native::DOES_ENTITY_EXIST>() ||
                row.hash == HashOf<StandinNative::DOES_ENTITY_BELONG_TO_THIS_SCRIPT>() ||
                row.hash == HashOf<Native::GET_ENTITY_MODEL>();
            // The masks hold 32 bits, and shifting 1u by 32 or more is undefined, so parameters
            // from index 32 on are left unmarked.
            for (std::size_t i = 0; i < row.parameters.size() && i < 32 && !asksAboutHandle; ++i) {
                const std::string_view type = row.parameters[i].type;
                for (const char* entityType : {"Entity", "Ped", "Vehicle", "Object"}) {
                    // Compares text, as type is a string_view. A "Ped*" as second parameter (i =
                    // 1) sets entityPointers to 2, while a plain "Ped" there sets the same bit in
                    // entityValues.
                    if (type == entityType) {
                        native.entityValues |= 1u << i;
                    } else if (type == std::string(entityType) + "*") {
                        native.entityPointers |= 1u << i;
                    }
                }
            }
            for (const NullableParameter& parameter : NullableParameters()) {
                // Matched by the database's parameter name: a name spelled differently in
                // NullableParameters() sets no bit, and null stays refused for that slot.
                for (std::size_t i = 0; i < row.parameters.size() && i < 32; ++i) {
                    if (parameter.hash == row.hash &&
                        std::strcmp(parameter.parameter, row.parameters[i].name) == 0) {
                        native.nullable |= 1u << i;
                    }
                }
            }
            // Has to follow the loop that collects the letters, since it overwrites its result.
            for (const PushedOtherwise& exception : ArgumentExceptions()) {
                if (exception.hash == row.hash) {
                    native.arguments = exception.arguments;
                }
            }
            // A native absent from the plug-in's list gets Void, hence no result slots.
            const auto result = results.find(row.hash);
            native.result = result == results.end() ? ResultKind::Void : result->second;
            native.resultSlots = native.result == ResultKind::Void     ? 0
                                 : native.result == ResultKind::Vector ? 3
                                                                       : 1;
            // Read before the insertion, so the first row gets 0 and the next 1, in row order
            // rather than hash order. Session uses it to address its counters, which relies on
            // each hash having one row.
            native.index = static_cast<int>(table.size());
            native.row = &row;
            table[row.hash] = native;
        }
        return table;
    }();
    return descriptors;
}

const NativeDescriptor* FindNative(std::uint64_t hash) {
    const auto& table = NativeDescriptors();
    const auto found = table.find(hash);
    return found == table.end() ? nullptr : &found->second;
}

namespace {

// digits is a minimum width and never cuts: Hex(10, 1) gives 0xA, Hex(10, 16) pads with zeros to
// sixteen digits.
std::string Hex(std::uint64_t value, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

std::string DescribeArgument(const NativeDescriptor& native, int i) {
    std::string text = "argument " + std::to_string(i + 1);
    const auto& parameters = native.row->parameters;
    // A spelled-out variadic tail has no typed parameter of its own in the row, and may have more
    // slots than the row has parameters; such a slot is described by its number alone.
    if (i < static_cast<int>(parameters.size()) && ArgumentKindOf(parameters[i].type) != 0) {
        text += std::string(" (") + parameters[i].type + " " + parameters[i].name + ")";
    }
    return text + " of " + native.name;
}

}  // namespace

std::string CheckArguments(const NativeDescriptor& native, const std::uint64_t* slots, int count) {
    const int expected = static_cast<int>(native.arguments.size());
    // Checked first because the loop below indexes the argument letters by slot.
    if (count != expected) {
        return std::string("native ") + native.name + " (" + Hex(native.hash, 16) +
               ") called with " + std::to_string(count) + " arguments; it takes " +
               std::to_string(expected);
    }
    for (int i = 0; i < count; ++i) {
        const std::uint64_t slot = slots[i];
        switch (native.arguments[i]) {
            case 's':
            case 'p':
                // A slot of 5 is refused even where null is allowed; 0 passes only if the
                // parameter's nullable bit is set.
                if (slot < kLowestAddress && !(slot == 0 && native.AllowsNull(i))) {
                    return DescribeArgument(native, i) + " is " + Hex(slot, 1) +
                           (native.arguments[i] == 's' ? ", not the address of a string"
                                                       : ", not the address to write to");
                }
                break;
            default:
                // A -1 pushed as 0x00000000FFFFFFFF passes, but one sign-extended to 64 bits is
                // refused.
                if ((slot >> 32) != 0) {
                    return DescribeArgument(native, i) + " is " + Hex(slot, 16) +
                           ": integers and floats travel in the low 32 bits, the high half zero";
                }
                break;
        }
    }
    return "";
}

const NativeHandlers& Handlers() {
    // The sources are called explicitly on first use, so filling the map does not depend on the
    // order in which static objects of different sources are initialized.
    static const NativeHandlers handlers = [] {
        NativeHandlers all;
        AddMiscNatives(all);
        AddHudNatives(all);
        AddPadNatives(all);
        AddAudioNatives(all);
        AddStreamingNatives(all);
        AddEntityNatives(all);
        AddLifetimeNatives(all);
        AddPedNatives(all);
        AddVehicleNatives(all);
        AddUiLogNatives(all);
        AddRiderNatives(all);
        AddAssetNatives(all);
        AddGraphicsNatives(all);
        AddCameraNatives(all);
        return all;
    }();
    return handlers;
}

}  // namespace standin
