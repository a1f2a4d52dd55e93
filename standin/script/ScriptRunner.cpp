#include "script/ScriptRunner.h"

#include <algorithm>
#include <iostream>
#include <optional>

namespace standin {

namespace {

bool AnySprite(const World& world, const std::string& texture) {
    return std::any_of(world.hud.last.begin(), world.hud.last.end(), [&](const HudItem& item) {
        return item.isSprite && item.sprite.texture == texture;
    });
}

bool AnyText(const World& world, const std::string& fragment) {
    return std::any_of(world.hud.last.begin(), world.hud.last.end(), [&](const HudItem& item) {
        return !item.isSprite && item.text.markup.find(fragment) != std::string::npos;
    });
}

bool AnySound(const World& world, const std::string& name) {
    return std::any_of(world.hud.sounds.begin(), world.hud.sounds.end(),
                       [&](const SoundEvent& e) { return !e.stop && e.name == name; });
}

// What the plug-in made of the audio engine: "engine" or "mastering-voice"; null for a
// word this does not know.
std::optional<bool> AudioMade(const AudioRecord& audio, const std::string& what) {
    if (what == "engine") {
        return !audio.engines.empty();
    }
    if (what == "mastering-voice") {
        return audio.CountMasteringVoices() > 0;
    }
    return std::nullopt;
}

bool AnyCall(const Session& session, const std::string& name) {
    const auto& calls = session.Calls();
    return std::any_of(calls.begin(), calls.end(),
                       [&](const NativeCallRecord& call) { return call.name == name; });
}

float Number(const std::string& word) {
    return std::stof(word);
}

}  // namespace

bool RunScript(const std::vector<ScriptCommand>& commands, Session& session, ScriptRun& run) {
    std::ostream& log = run.log != nullptr ? *run.log : std::cout;
    World& world = session.world();
    for (const ScriptCommand& command : commands) {
        const auto& w = command.words;
        const std::string where = "line " + std::to_string(command.line) + ": ";
        try {
            if (command.verb == "frames") {
                if (!session.RunFrames(std::stoi(w[0]))) {
                    return false;
                }
            } else if (command.verb == "wait") {
                const std::uint32_t until =
                    world.tick + static_cast<std::uint32_t>(std::stoul(w[0]));
                while (world.tick < until) {
                    if (!session.RunFrames(1)) {
                        return false;
                    }
                }
            } else if (command.verb == "step") {
                session.SetFrameStep(static_cast<std::uint32_t>(std::stoul(w[0])));
            } else if (command.verb == "key") {
                const auto key = VirtualKeyFromName(w[1]);
                if (!key) {
                    log << where << "unknown key \"" << w[1] << "\"\n";
                    return false;
                }
                if (w[0] == "down" || w[0] == "tap") {
                    session.QueueKey(*key, true);
                }
                if (w[0] == "up" || w[0] == "tap") {
                    session.QueueKey(*key, false);
                }
            } else if (command.verb == "control") {
                const std::uint32_t control = ControlFromName(w[1]);
                if (w[0] == "hold") {
                    session.SetControl(control, true);
                } else if (w[0] == "release") {
                    session.SetControl(control, false);
                } else {
                    session.TapControl(control);
                }
            } else if (command.verb == "input") {
                world.input.usingKeyboardAndMouse = w[0] != "pad";
            } else if (command.verb == "player") {
                if (GameEntity* player = world.entities.Find(world.entities.playerPed)) {
                    player->position = Vec3{Number(w[0]), Number(w[1]), Number(w[2])};
                    if (w.size() > 3) {
                        player->rotation.z = Number(w[3]);
                    }
                }
            } else if (command.verb == "camera") {
                world.camera.pitch = Number(w[0]);
                world.camera.roll = Number(w[1]);
                world.camera.yaw = Number(w[2]);
            } else if (command.verb == "picture") {
                if (!run.pictureFolder.empty()) {
                    const std::string svg = run.pictureFolder + "/" + w[0] + ".svg";
                    std::string png;
                    if (SaveHudPicture(world, svg, png)) {
                        log << "picture: " << svg << (png.empty() ? "" : " and " + png) << "\n";
                    } else {
                        log << where << "cannot write " << svg << "\n";
                    }
                }
            } else if (command.verb == "echo") {
                log << command.rest << "\n";
            } else if (command.verb == "expect") {
                const bool negate = w[0].rfind("no-", 0) == 0;
                const std::string what = negate ? w[0].substr(3) : w[0];
                const std::size_t valueAt = command.rest.find(w[0]) + w[0].size();
                std::string value = command.rest.substr(valueAt);
                value.erase(0, value.find_first_not_of(" \t"));
                bool holds = false;
                if (what == "sprite") {
                    holds = AnySprite(world, value);
                } else if (what == "text") {
                    holds = AnyText(world, value);
                } else if (what == "sound") {
                    holds = AnySound(world, value);
                } else if (what == "called") {
                    holds = AnyCall(session, value);
                } else if (what == "routines") {
                    holds = session.RegisteredRoutines().size() == std::stoul(value);
                } else if (what == "audio") {
                    const auto made = AudioMade(world.audio, value);
                    if (!made) {
                        log << where << "unknown audio expectation \"" << value << "\"\n";
                        return false;
                    }
                    holds = *made;
                } else {
                    log << where << "unknown expectation \"" << what << "\"\n";
                    return false;
                }
                holds = negate ? !holds : holds;
                (holds ? run.checksPassed : run.checksFailed) += 1;
                log << (holds ? "check ok: " : "CHECK FAILED: ") << where << command.rest << "\n";
            } else if (command.verb == "unload") {
                session.Unload();
                log << "unloaded the plug-in\n";
            } else if (command.verb == "load") {
                if (!session.Load(run.pluginPath)) {
                    return false;
                }
                log << "loaded the plug-in\n";
            }
        } catch (const std::exception& error) {
            log << where << "bad number in \"" << command.verb << " " << command.rest << "\"\n";
            return false;
        }
    }
    return session.Failures().empty();
}

}  // namespace standin
