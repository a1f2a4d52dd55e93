// addon-sim: plays a session script against the plug-in in the stand-in host.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "script/AudioTimeline.h"
#include "script/ScriptRunner.h"
#include "script/WorldLog.h"

namespace {

void Usage() {
    std::cerr << "usage: addon-sim [options] SCRIPT\n"
                 "  --config FILE      vehicle configuration (becomes vehicleconfig.json)\n"
                 "  --sounds DIR       sound folder\n"
                 "  --screen WxH       screen size (default 1920x1080)\n"
                 "  --window WIDTH     game window width; 0: no game window\n"
                 "  --frames N         frames to run after the script (default 0)\n"
                 "  --trace FILE       write every native call as JSON Lines\n"
                 "  --record WHAT      calls kept in memory: none (default), all, or a number N:\n"
                 "                     the last N frames' (the trace gets every call)\n"
                 "  --world FILE       write every entity, frame by frame, as JSON Lines\n"
                 "  --audio-timeline FILE  write each source voice's calls as JSON Lines\n"
                 "  --log FILE         write the session's and the plug-in's lines here\n"
                 "  --pictures DIR     folder for the script's pictures (default .)\n"
                 "  --plugin FILE      plug-in to load (default: the one built with this)\n"
                 "  --no-audio         the audio engine cannot be made: the plug-in runs silent\n"
                 "  --audio-out FILE   write what the voices played, mixed, as a WAV file\n"
                 "  --audio-plot FILE  draw the idle loop's volume and frequency ratio (SVG)\n";
}

constexpr int kMixRate = 44100;

// What the session's voices played, from its first tick to its last.
bool WriteAudio(standin::Session& session, std::uint32_t fromTick, const std::string& wavPath,
                const std::string& plotPath) {
    const standin::AudioRecord& audio = session.world().audio;
    const std::uint32_t toTick = session.world().tick;
    if (!wavPath.empty()) {
        const auto samples = standin::MixVoices(audio, fromTick, toTick, kMixRate);
        if (!standin::WriteWavFile(wavPath, samples, kMixRate)) {
            std::cerr << "addon-sim: cannot write " << wavPath << "\n";
            return false;
        }
        std::cout << "wrote " << wavPath << ": " << samples.size() / kMixRate << " s from "
                  << audio.voices.size() << " source voice(s)" << std::endl;
    }
    if (!plotPath.empty()) {
        std::ofstream plot(plotPath, std::ios::out | std::ios::trunc);
        plot << standin::IdleVoicePlot(audio, fromTick, toTick);
        if (!plot) {
            std::cerr << "addon-sim: cannot write " << plotPath << "\n";
            return false;
        }
        std::cout << "wrote " << plotPath << std::endl;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    standin::Options options;
    // The trace is written as the calls are made and the script's checks count calls by
    // native, so nothing here reads the kept records: a long session keeps none unless asked.
    options.recording = standin::Recording::None;
    std::string scriptPath, logPath, worldPath, pictures = ".", plugin = ADDON_PLUGIN_PATH;
    std::string audioOut, audioPlot, audioTimeline;
    bool noAudio = false;
    int extraFrames = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                Usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--config") {
            options.configFile = value();
        } else if (arg == "--sounds") {
            options.soundFolder = value();
        } else if (arg == "--screen") {
            const std::string size = value();
            if (std::sscanf(size.c_str(), "%dx%d", &options.screenWidth, &options.screenHeight) !=
                2) {
                Usage();
                return 2;
            }
        } else if (arg == "--window") {
            const int width = std::stoi(value());
            options.windowPresent = width > 0;
            options.windowWidth = width;
        } else if (arg == "--frames") {
            extraFrames = std::stoi(value());
        } else if (arg == "--trace") {
            options.traceFile = value();
        } else if (arg == "--world") {
            worldPath = value();
        } else if (arg == "--record") {
            const std::string what = value();
            if (what == "all") {
                options.recording = standin::Recording::All;
            } else if (what == "none") {
                options.recording = standin::Recording::None;
            } else {
                options.recording = standin::Recording::LastFrames;
                options.recordFrames = std::stoi(what);
            }
        } else if (arg == "--log") {
            logPath = value();
        } else if (arg == "--pictures") {
            pictures = value();
        } else if (arg == "--plugin") {
            plugin = value();
        } else if (arg == "--no-audio") {
            noAudio = true;
        } else if (arg == "--audio-out") {
            audioOut = value();
        } else if (arg == "--audio-plot") {
            audioPlot = value();
        } else if (arg == "--audio-timeline") {
            audioTimeline = value();
        } else if (arg == "-h" || arg == "--help") {
            Usage();
            return 0;
        } else if (scriptPath.empty() && arg[0] != '-') {
            scriptPath = arg;
        } else {
            Usage();
            return 2;
        }
    }

    std::string scriptText;
    if (!scriptPath.empty()) {
        std::ifstream file(scriptPath);
        if (!file) {
            std::cerr << "addon-sim: cannot read " << scriptPath << "\n";
            return 2;
        }
        std::stringstream text;
        text << file.rdbuf();
        scriptText = text.str();
    }
    std::string error;
    const auto commands = standin::ParseScript(scriptText, error);
    if (!commands) {
        std::cerr << "addon-sim: " << scriptPath << ": " << error << "\n";
        return 2;
    }

    // Paths given relative to where we were started; the session runs in the game folder.
    auto absolute = [](std::string& path) {
        if (!path.empty() && path[0] != '/') {
            char here[4096];
            if (::getcwd(here, sizeof here) != nullptr) {
                path = std::string(here) + "/" + path;
            }
        }
    };
    absolute(options.configFile);
    absolute(options.soundFolder);
    absolute(options.traceFile);
    absolute(pictures);
    absolute(plugin);
    absolute(logPath);
    absolute(worldPath);
    absolute(audioOut);
    absolute(audioPlot);
    absolute(audioTimeline);

    if (!logPath.empty()) {
        // The plug-in writes to the process's standard streams; the log takes them all.
        std::fflush(nullptr);
        if (std::freopen(logPath.c_str(), "w", stdout) == nullptr ||
            ::dup2(::fileno(stdout), ::fileno(stderr)) < 0) {
            std::cerr << "addon-sim: cannot write " << logPath << "\n";
            return 2;
        }
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
    }

    standin::ScriptRun run;
    run.pluginPath = plugin;
    run.pictureFolder = pictures;
    bool ok = false;
    {
        standin::Session session(options);
        if (noAudio) {
            session.world().audio.engineResult = standin::kAudioFailed;
        }
        std::string error;
        if (!worldPath.empty() &&
            !standin::LogWorld(session, worldPath, options.configFile, error)) {
            std::cerr << "addon-sim: " << error << "\n";
            return 2;
        }
        std::cout << "session: screen " << options.screenWidth << "x" << options.screenHeight
                  << ", frame step " << options.frameStepMs << " ms" << std::endl;
        if (session.Load(plugin)) {
            std::cout << "loaded the plug-in; routines registered: "
                      << session.RegisteredRoutines().size() << std::endl;
            ok = standin::RunScript(*commands, session, run) && session.RunFrames(extraFrames);
            std::cout << "frames run: " << session.world().frame
                      << ", native calls: " << session.CallCount() << std::endl;
            if (session.Loaded()) {
                session.Unload();
                std::cout << "unloaded the plug-in" << std::endl;
            }
        }
        ok = WriteAudio(session, options.startTick, audioOut, audioPlot) && ok;
        if (!audioTimeline.empty() &&
            !standin::WriteAudioTimeline(session.world().audio, audioTimeline, error)) {
            std::cerr << "addon-sim: " << error << "\n";
            ok = false;
        }
        ok = ok && session.Failures().empty();
    }
    std::cout << "checks: " << run.checksPassed << " passed, " << run.checksFailed << " failed"
              << std::endl;
    return ok && run.checksFailed == 0 ? 0 : 1;
}
