// Time and the player's hands: frames and game time, the frame step, keys, controls, the
// game's hold prompts and which device the player uses.
#include "script/Verbs.h"

namespace standin::verbs {

// Each row holds a verb's name, the fewest and most words it takes, a check that answers an error
// text or an empty string, and the action. The actions convert their words without testing them
// again, so each relies on its row's check having passed. An action's false comes from RunFrames
// alone; the others answer true.
std::vector<Verb> TimeAndInputVerbs() {
    return {
        {"frames", 1, 1, NeedIntegers,
         [](const ScriptCommand& c, Context& x) {
             return x.session.RunFrames(Integer(c.words[0]));
         }},
        {"wait", 1, 1, NeedIntegers,
         [](const ScriptCommand& c, Context& x) {
             // The wait is measured in world ticks, not frames: from tick 1000, "wait 500" runs
             // until the tick is 1500 or more, so the last frame may overshoot. "wait 0" runs no
             // frame.
             const std::uint32_t until =
                 x.world.tick + static_cast<std::uint32_t>(Integer(c.words[0]));
             while (x.world.tick < until) {
                 // One frame at a time, so the tick is looked at again after each; a false from
                 // the session ends the wait at once.
                 if (!x.session.RunFrames(1)) {
                     return false;
                 }
             }
             return true;
         }},
        {"step", 1, 1,
         [](const ScriptCommand& c) {
             const std::string error = NeedIntegers(c);
             // The error is tested first, so Integer only sees a word that passed NeedIntegers.
             // For 16 the empty error is returned, which accepts the line; 0 gets the message.
             return !error.empty() || Integer(c.words[0]) > 0 ? error
                                                              : "a frame step must be 1 ms or more";
         },
         [](const ScriptCommand& c, Context& x) {
             x.session.SetFrameStep(static_cast<std::uint32_t>(Integer(c.words[0])));
             return true;
         }},
        {"key", 2, 2,
         [](const ScriptCommand& c) {
             if (std::string error = OneOf(c.words[0], {"down", "up", "tap"}, "key action");
                 !error.empty()) {
                 return error;
             }
             return VirtualKeyFromName(c.words[1]) ? std::string()
                                                   : "unknown key \"" + c.words[1] + "\"";
         },
         [](const ScriptCommand& c, Context& x) {
             // Dereferenced without a test because the check above resolved the same name.
             const std::uint32_t key = *VirtualKeyFromName(c.words[1]);
             // A tap passes both tests, and so queues the press and then the release, in that
             // order.
             if (c.words[0] != "up") {
                 x.session.QueueKey(key, true);
             }
             if (c.words[0] != "down") {
                 x.session.QueueKey(key, false);
             }
             return true;
         }},
        {"control", 2, 2,
         [](const ScriptCommand& c) {
             return OneOf(c.words[0], {"hold", "release", "tap"}, "control action");
         },
         [](const ScriptCommand& c, Context& x) {
             const std::uint32_t control = ControlFromName(c.words[1]);
             // emplace keeps the first name stored for a control, so a later spelling with the
             // same number does not replace it.
             x.world.input.names.emplace(control, c.words[1]);
             if (c.words[0] == "tap") {
                 x.session.TapControl(control);
             } else {
                 x.session.SetControl(control, c.words[0] == "hold");
             }
             return true;
         }},
        {"prompt", 2, 2,
         [](const ScriptCommand& c) {
             return OneOf(c.words[0], {"complete", "never", "taken", "normal"}, "prompt action");
         },
         [](const ScriptCommand& c, Context& x) {
             const std::uint32_t control = ControlFromName(c.words[1]);
             // Kept per control and overwritten by a later prompt line; "normal" is what remains
             // after the other three.
             x.world.hud.promptCompletion[control] =
                 c.words[0] == "complete" ? PromptCompletion::Once
                 : c.words[0] == "never"  ? PromptCompletion::Never
                 : c.words[0] == "taken"  ? PromptCompletion::TakenByGame
                                          : PromptCompletion::OnRelease;
             return true;
         }},
        {"input", 1, 1,
         [](const ScriptCommand& c) {
             return OneOf(c.words[0], {"keyboard", "pad"}, "input");
         },
         [](const ScriptCommand& c, Context& x) {
             x.world.input.usingKeyboardAndMouse = c.words[0] == "keyboard";
             return true;
         }},
    };
}

}  // namespace standin::verbs
