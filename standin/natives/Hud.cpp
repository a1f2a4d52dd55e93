/*
 * Handles script calls that draw sprites and text, show the radar, and register and query
 * on-screen button prompts, keeping the results in the world's Hud. Drawing calls append to one
 * list in call order, each item copying the draw order or text colour in force at that moment, so
 * those must be set before the draw they are meant for. A prompt is created by the begin call,
 * filled in through its handle, and counts as valid once the end call marks it registered. Queries
 * then combine the prompt's own flags with the completion mode that the session holds for its
 * control.
 */
#include "host/NativeRegistry.h"
#include "natives/Assets.h"
#include "world/World.h"

namespace standin {

namespace {

// Looks up without inserting, so an unknown handle gives null and leaves the map unchanged. The
// setters below rely on this to ignore such handles.
Prompt* FindPrompt(std::int32_t handle) {
    auto& prompts = TheWorld().hud.prompts;
    const auto found = prompts.find(handle);
    return found == prompts.end() ? nullptr : &found->second;
}

// The mode is keyed by control, not by prompt handle, so prompts that share a control are taken
// together. A control with no entry is not taken.
bool TakenByGame(const Prompt& prompt) {
    const auto& completion = TheWorld().hud.promptCompletion;
    const auto mode = completion.find(prompt.control);
    return mode != completion.end() && mode->second == PromptCompletion::TakenByGame;
}

}  // namespace

void AddHudNatives(NativeHandlers& handlers) {
    handlers[HashOf<Native::SET_SCRIPT_GFX_DRAW_ORDER>()] = [](NativeContext& call) {
        TheWorld().hud.drawOrder = call.Int(0);
    };
    // As in the game, a sprite is drawn only from a texture dictionary that was asked for and
    // has streamed in; from any other it draws nothing (kept in Hud::spritesNotDrawn).
    handlers[HashOf<Native::DRAW_SPRITE>()] = [](NativeContext& call) {
        World& world = TheWorld();
        if (!TextureDictionaryLoaded(call.String(0))) {
            world.hud.spritesNotDrawn += 1;
            return;
        }
        HudItem item{};
        item.isSprite = true;
        // The fields are filled by position: arguments 0 to 10 in call order, then the current
        // draw order. Setting a new order later leaves this item as it is.
        item.sprite =
            SpriteDraw{call.String(0), call.String(1), call.Float(2), call.Float(3),
                       call.Float(4),  call.Float(5),  call.Float(6), call.Int(7),
                       call.Int(8),    call.Int(9),    call.Int(10),  world.hud.drawOrder};
        world.hud.drawing.push_back(item);
    };
    // The colour is kept apart from any text and displaying text does not reset it, so one call
    // can serve several texts.
    handlers[HashOf<Native::BG_SET_TEXT_COLOR>()] = [](NativeContext& call) {
        World& world = TheWorld();
        world.hud.textR = call.Int(0);
        world.hud.textG = call.Int(1);
        world.hud.textB = call.Int(2);
        world.hud.textA = call.Int(3);
    };
    handlers[HashOf<Native::BG_DISPLAY_TEXT>()] = [](NativeContext& call) {
        World& world = TheWorld();
        HudItem item{};
        item.isSprite = false;
        item.text = TextDraw{call.String(0),  call.Float(1),   call.Float(2),  world.hud.textR,
                             world.hud.textG, world.hud.textB, world.hud.textA};
        world.hud.drawing.push_back(item);
    };
    handlers[HashOf<Native::IS_PAUSE_MENU_ACTIVE>()] = [](NativeContext& call) {
        call.ReturnBool(TheWorld().frontend.Active());
    };
    handlers[HashOf<Native::DISPLAY_RADAR>()] = [](NativeContext& call) {
        TheWorld().hud.radarShown = call.Bool(0);
    };

    handlers[HashOf<Native::UI_PROMPT_REGISTER_BEGIN>()] = [](NativeContext& call) {
        World& world = TheWorld();
        // The handle is the counter's value before the increment: at 5, this prompt gets 5 and the
        // next gets 6.
        const std::int32_t handle = world.hud.nextPromptHandle++;
        // Indexing the map creates the entry, which must exist before the setters can find the
        // handle.
        world.hud.prompts[handle].handle = handle;
        call.ReturnInt(handle);
    };
    handlers[HashOf<Native::UI_PROMPT_SET_CONTROL_ACTION>()] = [](NativeContext& call) {
        if (Prompt* prompt = FindPrompt(call.Int(0))) {
            // The control also selects the completion mode and the input that the queries below
            // read, so changing it changes both.
            prompt->control = call.UInt(1);
        }
    };
    handlers[HashOf<Native::UI_PROMPT_SET_PRIORITY>()] = [](NativeContext& call) {
        if (Prompt* prompt = FindPrompt(call.Int(0))) {
            prompt->priority = call.Int(1);
        }
    };
    handlers[HashOf<Native::UI_PROMPT_SET_TEXT>()] = [](NativeContext& call) {
        if (Prompt* prompt = FindPrompt(call.Int(0))) {
            prompt->text = call.String(1);
        }
    };
    handlers[HashOf<Native::UI_PROMPT_SET_STANDARD_MODE>()] = [](NativeContext& call) {
        if (Prompt* prompt = FindPrompt(call.Int(0))) {
            prompt->standardMode = call.Int(1);
        }
    };
    handlers[HashOf<Native::UI_PROMPT_SET_ATTRIBUTE>()] = [](NativeContext& call) {
        if (Prompt* prompt = FindPrompt(call.Int(0))) {
            prompt->attributes[call.Int(1)] = call.Bool(2);
        }
    };
    handlers[HashOf<Native::UI_PROMPT_REGISTER_END>()] = [](NativeContext& call) {
        if (Prompt* prompt = FindPrompt(call.Int(0))) {
            prompt->registered = true;
        }
    };
    handlers[HashOf<Native::UI_PROMPT_SET_VISIBLE>()] = [](NativeContext& call) {
        if (Prompt* prompt = FindPrompt(call.Int(0))) {
            prompt->visible = call.Bool(1);
        }
    };
    handlers[HashOf<Native::UI_PROMPT_SET_ENABLED>()] = [](NativeContext& call) {
        if (Prompt* prompt = FindPrompt(call.Int(0))) {
            prompt->enabled = call.Bool(1);
        }
    };
    handlers[HashOf<Native::UI_PROMPT_IS_VALID>()] = [](NativeContext& call) {
        const Prompt* prompt = FindPrompt(call.Int(0));
        call.ReturnBool(prompt != nullptr && prompt->registered);
    };
    handlers[HashOf<Native::UI_PROMPT_IS_ACTIVE>()] = [](NativeContext& call) {
        const Prompt* prompt = FindPrompt(call.Int(0));
        // The null test must come first, since the later terms dereference the prompt.
        call.ReturnBool(prompt != nullptr && prompt->registered && prompt->visible &&
                        prompt->enabled && !TakenByGame(*prompt));
    };
    // A standard-mode prompt completes when its control is released while it is active,
    // unless the session made it complete on its own or never.
    handlers[HashOf<Native::UI_PROMPT_HAS_STANDARD_MODE_COMPLETED>()] = [](NativeContext& call) {
        World& world = TheWorld();
        const Prompt* prompt = FindPrompt(call.Int(0));
        // These tests run before the mode is read, so a Once set for the control is not used up
        // while the prompt is inactive.
        if (prompt == nullptr || !prompt->registered || !prompt->visible || !prompt->enabled ||
            TakenByGame(*prompt)) {
            call.ReturnBool(false);
            return;
        }
        auto& completion = world.hud.promptCompletion;
        const auto mode = completion.find(prompt->control);
        if (mode != completion.end() && mode->second == PromptCompletion::Once) {
            // Once is spent by the first active prompt on this control that asks. That call
            // answers true, and the next one goes by the release of the control.
            mode->second = PromptCompletion::OnRelease;
            call.ReturnBool(true);
        } else if (mode != completion.end() && mode->second == PromptCompletion::Never) {
            call.ReturnBool(false);
        } else {
            // Reached with no entry for the control as well as with OnRelease, so release is the
            // default.
            call.ReturnBool(world.input.JustReleased(prompt->control));
        }
    };
}

}  // namespace standin
