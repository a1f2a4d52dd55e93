#include "host/NativeRegistry.h"
#include "world/World.h"

namespace standin {

// Controls are shared by all input groups; a control disabled this frame reads as idle to
// the plain queries and keeps its state for the "disabled" ones, as in the game.
void AddPadNatives(NativeHandlers& handlers) {
    handlers[HashOf<Native::IS_USING_KEYBOARD_AND_MOUSE>()] = [](NativeContext& call) {
        call.ReturnBool(TheWorld().input.usingKeyboardAndMouse);
    };
    handlers[HashOf<Native::IS_CONTROL_PRESSED>()] = [](NativeContext& call) {
        const ControlState& c = TheWorld().input.Control(call.UInt(1));
        call.ReturnBool(c.held && !c.disabled);
    };
    handlers[HashOf<Native::IS_CONTROL_JUST_PRESSED>()] = [](NativeContext& call) {
        World& world = TheWorld();
        call.ReturnBool(world.input.JustPressed(call.UInt(1)) &&
                        !world.input.Control(call.UInt(1)).disabled);
    };
    handlers[HashOf<Native::IS_CONTROL_JUST_RELEASED>()] = [](NativeContext& call) {
        World& world = TheWorld();
        call.ReturnBool(world.input.JustReleased(call.UInt(1)) &&
                        !world.input.Control(call.UInt(1)).disabled);
    };
    handlers[HashOf<Native::IS_DISABLED_CONTROL_PRESSED>()] = [](NativeContext& call) {
        call.ReturnBool(TheWorld().input.Control(call.UInt(1)).held);
    };
    handlers[HashOf<Native::DISABLE_CONTROL_ACTION>()] = [](NativeContext& call) {
        TheWorld().input.Control(call.UInt(1)).disabled = true;
    };
    handlers[HashOf<Native::ENABLE_CONTROL_ACTION>()] = [](NativeContext& call) {
        TheWorld().input.Control(call.UInt(1)).disabled = false;
    };
}

}  // namespace standin
