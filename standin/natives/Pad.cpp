#include "host/NativeRegistry.h"
#include "world/World.h"

namespace standin {

// The group argument selects what a query sees (world/Input.h): a control another group owns
// reads as idle, and a disable holds in the group it names. A control disabled this frame
// reads as idle to the plain queries and keeps its state for the "disabled" ones, as in the
// game.
void AddPadNatives(NativeHandlers& handlers) {
    handlers[HashOf<Native::IS_USING_KEYBOARD_AND_MOUSE>()] = [](NativeContext& call) {
        call.ReturnBool(TheWorld().input.usingKeyboardAndMouse);
    };
    handlers[HashOf<Native::IS_CONTROL_PRESSED>()] = [](NativeContext& call) {
        Input& input = TheWorld().input;
        const int group = call.Int(0);
        const std::uint32_t control = call.UInt(1);
        call.ReturnBool(input.Answers(group, control) && input.Control(control).held &&
                        !input.DisabledIn(group, control));
    };
    handlers[HashOf<Native::IS_CONTROL_JUST_PRESSED>()] = [](NativeContext& call) {
        Input& input = TheWorld().input;
        const int group = call.Int(0);
        const std::uint32_t control = call.UInt(1);
        call.ReturnBool(input.Answers(group, control) && input.JustPressed(control) &&
                        !input.DisabledIn(group, control));
    };
    handlers[HashOf<Native::IS_CONTROL_JUST_RELEASED>()] = [](NativeContext& call) {
        Input& input = TheWorld().input;
        const int group = call.Int(0);
        const std::uint32_t control = call.UInt(1);
        call.ReturnBool(input.Answers(group, control) && input.JustReleased(control) &&
                        !input.DisabledIn(group, control));
    };
    handlers[HashOf<Native::IS_DISABLED_CONTROL_PRESSED>()] = [](NativeContext& call) {
        Input& input = TheWorld().input;
        const std::uint32_t control = call.UInt(1);
        call.ReturnBool(input.Answers(call.Int(0), control) && input.Control(control).held);
    };
    handlers[HashOf<Native::DISABLE_CONTROL_ACTION>()] = [](NativeContext& call) {
        TheWorld().input.SetDisabled(call.Int(0), call.UInt(1), true);
    };
    handlers[HashOf<Native::ENABLE_CONTROL_ACTION>()] = [](NativeContext& call) {
        TheWorld().input.SetDisabled(call.Int(0), call.UInt(1), false);
    };
}

}  // namespace standin
