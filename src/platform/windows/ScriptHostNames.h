// The script host's functions by the names its library exports them under: MSVC-decorated
// names, which spell out each function's parameter and result types. The plug-in binds by
// these names (HostWindows.cpp) and the stand-in host library exports them; a unit test
// demangles every one and compares it with the host's documented signature.
//
// Plain C++ with no Windows header, so that the test builds on Linux too.
#pragma once

namespace scripthost {

inline constexpr char kScriptRegister[] = "?scriptRegister@@YAXPEAUHINSTANCE__@@P6AXXZ@Z";
inline constexpr char kScriptRegisterAdditionalThread[] =
    "?scriptRegisterAdditionalThread@@YAXPEAUHINSTANCE__@@P6AXXZ@Z";
inline constexpr char kScriptUnregister[] = "?scriptUnregister@@YAXPEAUHINSTANCE__@@@Z";
inline constexpr char kScriptWait[] = "?scriptWait@@YAXK@Z";
inline constexpr char kKeyboardHandlerRegister[] = "?keyboardHandlerRegister@@YAXP6AXKGEHHHH@Z@Z";
inline constexpr char kKeyboardHandlerUnregister[] =
    "?keyboardHandlerUnregister@@YAXP6AXKGEHHHH@Z@Z";
inline constexpr char kNativeInit[] = "?nativeInit@@YAX_K@Z";
inline constexpr char kNativePush64[] = "?nativePush64@@YAX_K@Z";
inline constexpr char kNativeCall[] = "?nativeCall@@YAPEA_KXZ";
inline constexpr char kGetGlobalPtr[] = "?getGlobalPtr@@YAPEA_KH@Z";

// Every name above, once.
inline constexpr const char* kAllExports[] = {
    kScriptRegister,
    kScriptRegisterAdditionalThread,
    kScriptUnregister,
    kScriptWait,
    kKeyboardHandlerRegister,
    kKeyboardHandlerUnregister,
    kNativeInit,
    kNativePush64,
    kNativeCall,
    kGetGlobalPtr,
};

}  // namespace scripthost
