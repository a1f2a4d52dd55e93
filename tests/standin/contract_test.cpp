// The stand-in's contract checks: every call is held to the public database's row for its
// native, whatever the plug-in's own list says; routines are ended by the host only; a
// loaded plug-in is not loaded again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/NativeRegistry.h"
#include "host/Session.h"
#include "platform/Host.h"
#include "platform/Native.h"

namespace standin_contract {

int fakeModule;

TEST(ArgumentKinds, FollowTheDatabaseTypes) {
    // The star decides between kinds: "Any" is an integer slot and "Any*" a pointer, while both
    // char pointers are strings. An empty type gives 0, which the next test relies on to recognise
    // a variadic tail.
    const std::vector<std::pair<const char*, char>> cases = {
        {"float", 'f'}, {"const char*", 's'}, {"char*", 's'},  {"Vector3*", 'p'}, {"Any*", 'p'},
        {"int*", 'p'},  {"Entity*", 'p'},     {"float*", 'p'}, {"int", 'i'},      {"BOOL", 'i'},
        {"Hash", 'i'},  {"Any", 'i'},         {"Entity", 'i'}, {"Prompt", 'i'},   {"", 0},
    };
    for (const auto& [type, kind] : cases) {
        EXPECT_EQ(standin::ArgumentKindOf(type), kind) << '"' << type << '"';
    }
}

TEST(ArgumentKinds, ExceptionsOnlySpellOutAVariadicTail) {
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(standin::ArgumentExceptions().empty());
    for (const auto& exception : standin::ArgumentExceptions()) {
        const standin::NativeDescriptor* native = standin::FindNative(exception.hash);
        ASSERT_NE(native, nullptr);
        const auto& parameters = native->row->parameters;
        ASSERT_FALSE(parameters.empty()) << native->name;
        EXPECT_EQ(standin::ArgumentKindOf(parameters.back().type), 0)
            << native->name << ": only a variadic row may be pushed otherwise";
        std::string fixed;
        // Stops before the last parameter, the variadic one, so `fixed` holds one kind letter for
        // each parameter ahead of it.
        for (std::size_t i = 0; i + 1 < parameters.size(); ++i) {
            fixed += standin::ArgumentKindOf(parameters[i].type);
        }
        // substr clamps to the string's length, so an exception shorter than the fixed part
        // compares unequal here instead of throwing.
        EXPECT_EQ(std::string(exception.arguments).substr(0, fixed.size()), fixed)
            << native->name << ": the fixed parameters are the database's";
        EXPECT_GE(std::string(exception.arguments).size(), fixed.size());
    }
}

TEST(NativeHandlers, EveryListedNativeIsAnswered) {
    // The list is included as a macro table: ADDON_NATIVE has to be defined before the include,
    // and each entry then expands to one EXPECT_EQ on this map.
    const auto& handlers = standin::Handlers();
#define ADDON_NATIVE(name, hash, arguments, Result, databaseParameters) \
    EXPECT_EQ(handlers.count(hash), 1u) << #name << " has no stand-in handler";
#include "platform/NativeList.h"
#undef ADDON_NATIVE
}

// The checks on one call's slots, with a row of each kind, pointer included (none of the
// plug-in's natives has one yet).
TEST(CheckArguments, HoldsEachSlotToItsKind) {
    const standin::DatabaseNative row{0x1234,
                                      "_TEST_NATIVE",
                                      "void",
                                      {{"int", "count"},
                                       {"float", "scale"},
                                       {"const char*", "text"},
                                       {"Vector3*", "outPosition"}}};
    // Value-initialised, so fields not set below are zero. The descriptor keeps only a pointer to
    // `row`, which must outlive it.
    standin::NativeDescriptor native{};
    native.hash = row.hash;
    native.name = "TEST_NATIVE";
    native.arguments = "ifsp";
    // Bit i stands for parameter i counted from zero, so 1u << 3 marks outPosition, while the
    // messages count from one and call it argument 4.
    native.nullable = 1u << 3;  // the out-pointer may be null, the string not
    native.row = &row;
    static const char text[] = "text";
    // One real address serves for both the string and the out-pointer, as a slot carries no type
    // of its own.
    const std::uint64_t address = reinterpret_cast<std::uintptr_t>(text);
    struct Case {
        const char* what;
        std::vector<std::uint64_t> slots;
        const char* error;  // empty: accepted
    };
    // Slots are raw bit patterns: 0x3F800000 is 1.0f and 0xFFFFFFFF is -1 as a 32-bit int. Each
    // refused row breaks a single rule, so the expected text can come from one check only.
    const std::vector<Case> cases = {
        {"all well", {7, 0x3F800000, address, address}, ""},
        {"a null out-pointer declines the value", {0xFFFFFFFF, 0, address, 0}, ""},
        {"one too many", {7, 0, address, 0, 0}, "called with 5 arguments; it takes 4"},
        {"one too few", {7, 0, address}, "called with 3 arguments; it takes 4"},
        {"an address as the integer", {address, 0, address, 0}, "argument 1 (int count)"},
        {"an address as the float", {7, address, address, 0}, "argument 2 (float scale)"},
        {"an integer as the string",
         {7, 0, 5, 0},
         "argument 3 (const char* text) of TEST_NATIVE "
         "is 0x5, not the address of a string"},
        {"a null string", {7, 0, 0, 0}, "is 0x0, not the address of a string"},
        {"an integer as the out-pointer",
         {7, 0, address, 1},
         "argument 4 (Vector3* outPosition) of TEST_NATIVE is 0x1, not the address to write to"},
    };
    for (const Case& c : cases) {
        const std::string error =
            standin::CheckArguments(native, c.slots.data(), static_cast<int>(c.slots.size()));
        // Accepted cases need their own branch, because searching for an empty string succeeds in
        // any message and would hide an unexpected error.
        if (std::string(c.error).empty()) {
            EXPECT_EQ(error, "") << c.what;
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        }
    }
    // Clears the mask only after the table has run, since its cases need the null out-pointer
    // allowed. The same null in the fourth slot must now be refused.
    native.nullable = 0;
    const std::uint64_t nullOut[] = {7, 0, address, 0};
    EXPECT_NE(standin::CheckArguments(native, nullOut, 4).find("is 0x0, not the address to write"),
              std::string::npos)
        << "null only where the parameter is listed as taking it";
}

TEST(ArgumentKinds, NullIsListedOnlyForStringsAndPointers) {
    ASSERT_FALSE(standin::NullableParameters().empty());
    for (const auto& nullable : standin::NullableParameters()) {
        const standin::NativeDescriptor* native = standin::FindNative(nullable.hash);
        ASSERT_NE(native, nullptr);
        // Stays -1 when no parameter has the listed name; the ASSERT_GE below then ends the test
        // before `found` is used as an index.
        int found = -1;
        for (std::size_t i = 0; i < native->row->parameters.size(); ++i) {
            if (std::string(native->row->parameters[i].name) == nullable.parameter) {
                found = static_cast<int>(i);
            }
        }
        ASSERT_GE(found, 0) << native->name << " has no parameter " << nullable.parameter;
        // The kind letters line up with the database parameters, so one index serves both.
        EXPECT_NE(std::string("sp").find(native->arguments[found]), std::string::npos)
            << native->name << " " << nullable.parameter;
        EXPECT_TRUE(native->AllowsNull(found));
    }
}

// What CallNative pushes for a row of the plug-in's list that reads so: rows that disagree
// with the database, as a slip in NativeList.h would make them.
struct WrongRow {
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*push)();
    // A part of the expected failure text, so a row can leave out what varies, such as an address
    // after "is 0x".
    const char* message;
};

// Goes straight to the host's init, push and call, so the argument count and types are whatever
// the caller passes. The fold over the comma pushes them left to right.
template <class... Args>
void PushAsTheListSays(Native native, Args... args) {
    host::nativeInit(static_cast<std::uint64_t>(native));
    (host::nativePush64(native_detail::ToSlot(args)), ...);
    host::nativeCall();
}

// A routine takes no arguments, so the row reaches it through this pointer, which must be set
// before frames are run.
const WrongRow* currentRow = nullptr;

void WrongRowRoutine() {
    for (;;) {
        currentRow->push();
        host::scriptWait(0);
    }
}

class WrongListRows : public ::testing::TestWithParam<WrongRow> {};

TEST_P(WrongListRows, AreCaughtByTheStandIn) {
    standin::Session session;
    currentRow = &GetParam();
    host::scriptRegister(&fakeModule, WrongRowRoutine);
    ::testing::internal::CaptureStderr();
    // The routine would repeat its call on every frame, so a single failure after asking for three
    // shows that the first refusal ended the matter.
    EXPECT_FALSE(session.RunFrames(3));
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(session.Failures().size(), 1u);
    EXPECT_NE(session.Failures()[0].find(GetParam().message), std::string::npos)
        << session.Failures()[0];
    EXPECT_TRUE(session.Calls().empty()) << "a refused call is not recorded";
    // Allowed here because the test body runs outside any routine.
    host::scriptUnregister(&fakeModule);
}

INSTANTIATE_TEST_SUITE_P(
    Natives, WrongListRows,
    ::testing::Values(
        // DISPLAY_RADAR(BOOL toggle) listed as "ii".
        WrongRow{"OneArgumentTooMany", [] { PushAsTheListSays(Native::DISPLAY_RADAR, 0, 1); },
                 "native DISPLAY_RADAR (0x1B3DA717B9AFF828) called with 2 arguments; it takes 1"},
        // VAR_STRING as the database lists it, without the exception's text.
        WrongRow{"VariadicTailLeftOut", [] { PushAsTheListSays(Native::VAR_STRING, 10, "x"); },
                 "native VAR_STRING (0xFA925AC00EB830B9) called with 2 arguments; it takes 3"},
        // DISPLAY_RADAR listed as "s".
        WrongRow{"StringForAnInteger", [] { PushAsTheListSays(Native::DISPLAY_RADAR, "on"); },
                 "argument 1 (BOOL toggle) of DISPLAY_RADAR is 0x"},
        // GET_HASH_KEY listed as "i".
        WrongRow{"IntegerForAString", [] { PushAsTheListSays(Native::GET_HASH_KEY, 5); },
                 "argument 1 (const char* string) of GET_HASH_KEY is 0x5, not the address"},
        // TASK_PLAY_ANIM takes no filter (0), but always a dictionary.
        WrongRow{"NullWhereTheGameReadsAString",
                 [] {
                     // Thirteen slots with the null in the second, so the count is right and the
                     // dictionary is what gets refused.
                     PushAsTheListSays(Native::TASK_PLAY_ANIM, 1, 0, "clip", 8.0f, 1.0f, -1, 0,
                                       0.1f, 0, 0, 0, 0, 0);
                 },
                 "argument 2 (const char* animDict) of TASK_PLAY_ANIM is 0x0"},
        WrongRow{"NullString",
                 [] { PushAsTheListSays(Native::GET_HASH_KEY, static_cast<const char*>(nullptr)); },
                 "argument 1 (const char* string) of GET_HASH_KEY is 0x0, not the address"},
        // DRAW_SPRITE with the colour's floats where the database has ints would pass: a
        // float and an integer are both 32-bit patterns. Its red channel as a string does not.
        WrongRow{"StringAmongTheColours",
                 [] {
                     // "red" is the eighth of twelve slots, where the database has an integer.
                     PushAsTheListSays(Native::DRAW_SPRITE, "dict", "name", 0.5f, 0.5f, 0.1f, 0.1f,
                                       0.0f, "red", 0, 0, 255, 0);
                 },
                 "argument 8 (int red) of DRAW_SPRITE"}),
    [](const auto& info) { return std::string(info.param.name); });

void UnregisteringRoutine() {
    host::scriptUnregister(&fakeModule);
    // Keeps the routine from returning, should the call above come back.
    for (;;) {
        host::scriptWait(0);
    }
}

TEST(Routines, EndingThemFromInsideARoutineIsAViolationAtOnce) {
    standin::Session session;
    host::scriptRegister(&fakeModule, UnregisteringRoutine);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(session.RunFrames(1));
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(session.Failures().size(), 1u);
    EXPECT_EQ(session.Failures()[0],
              "scriptUnregister called from a script routine; the host ends routines itself");
    EXPECT_EQ(session.RegisteredRoutines().size(), 1u) << "the routine was not ended";
    // The same call as in the routine, now from the host's side, has to succeed.
    host::scriptUnregister(&fakeModule);
    EXPECT_TRUE(session.RegisteredRoutines().empty()) << "the host still ends it";
}

TEST(PluginLoading, ASecondLoadWhileLoadedIsRefused) {
    standin::Options options;
    options.configFile = ADDON_EXAMPLE_CONFIG;
    standin::Session session(options);
    ASSERT_TRUE(session.Load(ADDON_PLUGIN_PATH));
    ASSERT_TRUE(session.RunFrames(1));
    // Both values are copied before the second load, so the comparisons below would show any host
    // call or routine it added.
    const auto hostCalls = session.world().hostCalls;
    const auto routines = session.RegisteredRoutines();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(session.Load(ADDON_PLUGIN_PATH));
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(session.Failures().size(), 1u);
    EXPECT_NE(session.Failures()[0].find("load while the plug-in is loaded"), std::string::npos)
        << session.Failures()[0];
    EXPECT_EQ(session.world().hostCalls, hostCalls) << "the entry's attach ran again";
    EXPECT_EQ(session.RegisteredRoutines(), routines);
    EXPECT_TRUE(session.Loaded());
    // System loaders count references, so a second load that had reached one would leave the
    // module mapped after a single unload.
    session.Unload();
    EXPECT_EQ(session.Failures().size(), 1u)
        << "one unload unmaps it: " << session.Failures().back();
}

}  // namespace standin_contract
