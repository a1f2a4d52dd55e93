// The checker links the plug-in's logic, whose routines call the script host; it never runs
// them, and it must not import the host library (authors run it where no game is installed).
// So the host's functions are these, and reaching one is a fault of the checker's own.
#include <cstdio>
#include <cstdlib>

#include "platform/Host.h"

namespace {

[[noreturn]] void Unreachable(const char* function) {
    std::fprintf(stderr, "addon-check: internal error: the script host's %s was called\n",
                 function);
    std::abort();
}

}  // namespace

namespace host {

void scriptRegister(Module, ScriptRoutine) {
    Unreachable("scriptRegister");
}
void scriptRegisterAdditionalThread(Module, ScriptRoutine) {
    Unreachable("scriptRegisterAdditionalThread");
}
void scriptUnregister(Module) {
    Unreachable("scriptUnregister");
}
void scriptWait(std::uint32_t) {
    Unreachable("scriptWait");
}
void keyboardHandlerRegister(KeyboardHandler) {
    Unreachable("keyboardHandlerRegister");
}
void keyboardHandlerUnregister(KeyboardHandler) {
    Unreachable("keyboardHandlerUnregister");
}
void nativeInit(std::uint64_t) {
    Unreachable("nativeInit");
}
void nativePush64(std::uint64_t) {
    Unreachable("nativePush64");
}
std::uint64_t* nativeCall() {
    Unreachable("nativeCall");
}
std::uint64_t* getGlobalPtr(std::int32_t) {
    Unreachable("getGlobalPtr");
}

}  // namespace host
