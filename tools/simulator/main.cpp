// addon-sim: plays a session script against the plug-in in the stand-in host.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "common/CommandLine.h"
#include "script/AudioTimeline.h"
#include "script/ScriptRunner.h"
#include "script/WorldLog.h"

namespace {

// Turns a command line and a session script into one run of the plug-in inside a simulated host,
// then into an exit code. Options are read first, the script is parsed, relative paths are pinned
// to the starting folder and output is redirected if asked, all before the session is created. The
// session then loads the plug-in, plays the script and any extra frames, and unloads it. Audio
// files are produced last from the session's world, which still holds the voices' record after the
// unload. Setup errors end the run early; later failures gather in one flag.
constexpr int kMixRate = 44100;

// What the session's voices played, from its first tick to its last.
bool WriteAudio(standin::Session& session, std::uint32_t fromTick, const std::string& wavPath,
                const std::string& plotPath) {
    const standin::AudioRecord& audio = session.world().audio;
    const std::uint32_t toTick = session.world().tick;
    if (!wavPath.empty()) {
        // An empty path means the output was not requested, so the mixing is skipped altogether
        // rather than done and thrown away.
        const auto samples = standin::MixVoices(audio, fromTick, toTick, kMixRate);
        if (!standin::WriteWavFile(wavPath, samples, kMixRate)) {
            std::cerr << "addon-sim: cannot write " << wavPath << "\n";
            return false;
        }
        // The length is an integer division, so it shows whole seconds: 66150 samples at 44100 per
        // second print as 1 s.
        std::cout << "wrote " << wavPath << ": " << samples.size() / kMixRate << " s from "
                  << audio.voices.size() << " source voice(s)" << std::endl;
    }
    if (!plotPath.empty()) {
        std::ofstream plot(plotPath, std::ios::out | std::ios::trunc);
        plot << standin::IdleVoiceSteps(audio, fromTick, toTick);
        // One test covers both steps: a failed open leaves the stream in a failed state, the
        // insertion then does nothing, and the state is still set here.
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
    // -1 marks --window as not given, which differs from 0, the request for no window. The option
    // accepts only 0 and up, so a user cannot enter the marker.
    long window = -1, extraFrames = 0;
    cli::Program program{
        "addon-sim", false,
        cli::SessionFileOptions(options.configFile, options.traceFile, worldPath, audioTimeline)};
    program.options.insert(
        program.options.end(),
        {
            cli::Text("--sounds", "DIR", "sound folder, placed as Kettlecoach in the game folder",
                      options.soundFolder),
            cli::OwnModels(options.ownModels),
            {"--screen", "WxH", "screen size (default 1920x1080)",
             [&](const std::string& size) {
                 // The handler returns an empty string to accept the value, otherwise a
                 // description of what was expected. For 1280x720 the x is at index 4, so "1280"
                 // and "720" are parsed separately. Both numbers go to locals first, so a bad
                 // height does not leave a new width behind in the options.
                 long width = 0, height = 0;
                 const std::size_t x = size.find('x');
                 if (x == std::string::npos ||
                     !cli::WholeNumber(size.substr(0, x), 1, 100000, width) ||
                     !cli::WholeNumber(size.substr(x + 1), 1, 100000, height)) {
                     return std::string("a width and a height in pixels, as 1280x720");
                 }
                 options.screenWidth = static_cast<int>(width);
                 options.screenHeight = static_cast<int>(height);
                 return std::string();
             }},
            cli::Number("--window", "WIDTH", "game window width; 0: no game window", 0, 100000,
                        "a width in pixels, 0 for no game window", window),
            cli::Number("--frames", "N", "frames to run after the script (default 0)", 0, 100000000,
                        "a whole number of frames", extraFrames),
            {"--record", "WHAT",
             "calls kept in memory: none (default), all, or a number N:\nthe last N frames' (the "
             "trace gets every call)",
             [&](const std::string& what) {
                 // Words are matched before numbers. An argument of 300 selects LastFrames and
                 // sets recordFrames to 300; for all and none, recordFrames is left alone.
                 long frames = 0;
                 if (what == "all" || what == "none") {
                     options.recording =
                         what == "all" ? standin::Recording::All : standin::Recording::None;
                 } else if (cli::WholeNumber(what, 1, 100000000, frames)) {
                     options.recording = standin::Recording::LastFrames;
                     options.recordFrames = static_cast<int>(frames);
                 } else {
                     return std::string("none, all or a number of frames");
                 }
                 return std::string();
             }},
            cli::Text("--log", "FILE", "write the session's and the plug-in's lines here", logPath),
            cli::Text("--pictures", "DIR", "folder for the script's pictures (default .)",
                      pictures),
            cli::Text("--plugin", "FILE", "plug-in to load (default: the one built with this)",
                      plugin),
            cli::Switch("--no-audio", "the audio engine cannot be made: the plug-in runs silent",
                        noAudio),
            cli::Text("--audio-out", "FILE", "write what the voices played, mixed, as a WAV file",
                      audioOut),
            cli::Text("--audio-plot", "FILE",
                      "the idle loop's volume and pitch steps, JSON to plot", audioPlot),
        });
    // A status of zero or more is an exit code to return at once; a negative one means the run
    // goes on.
    if (const int status = cli::Read(program, argc, argv, scriptPath, std::cout, std::cerr);
        status >= 0) {
        return status;
    }
    // Without --window the host's default window settings stay untouched. With 0, windowPresent
    // becomes false and the width 0; with 800 they become true and 800.
    if (window >= 0) {
        options.windowPresent = window > 0;
        options.windowWidth = static_cast<int>(window);
    }

    std::string scriptText;
    // With no script path the text stays empty and still goes through the parser, so the code
    // below has one route for both cases.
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
        // Empty paths must stay empty, because later code reads that as "not requested". Started
        // in /home/work, out/a.wav becomes /home/work/out/a.wav. If the current folder cannot be
        // read, the path is left relative. The script path needs no such treatment, as the script
        // has already been read.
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
        // Pointing stderr's descriptor at stdout's makes both share one open file and one write
        // position, so neither overwrites the other's lines.
        if (std::freopen(logPath.c_str(), "w", stdout) == nullptr ||
            ::dup2(::fileno(stdout), ::fileno(stderr)) < 0) {
            std::cerr << "addon-sim: cannot write " << logPath << "\n";
            return 2;
        }
        // A stream to a regular file is normally fully buffered. Line buffering puts each stdout
        // line in the log as it ends, keeping it in order with stderr's unbuffered output.
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
    }

    // Declared outside the session's block because the check counts are printed after the session
    // has been destroyed.
    standin::ScriptRun run;
    run.pluginPath = plugin;
    run.pictureFolder = pictures;
    bool ok = false;
    {
        standin::Session session(options);
        if (noAudio) {
            // Set before the plug-in is loaded, so the failure is already in place when its code
            // first runs.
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
            // The short circuit means the extra frames run only after RunScript reports success.
            // If loading failed, this is never reached and ok keeps its initial false.
            ok = standin::RunScript(*commands, session, run) &&
                 session.RunFrames(static_cast<int>(extraFrames));
            std::cout << "frames run: " << session.world().frame
                      << ", native calls: " << session.CallCount() << std::endl;
            // Tested again because the plug-in may no longer be loaded once the script and frames
            // have run.
            if (session.Loaded()) {
                session.Unload();
                std::cout << "unloaded the plug-in" << std::endl;
            }
        }
        // WriteAudio stands on the left of && so that the audio is written even when the run has
        // already failed; swapping the operands would skip it.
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
    // Success needs both the flag and zero failed checks. Exit code 1 reports a run that failed,
    // while 2 is used above for setup that could not be completed.
    return ok && run.checksFailed == 0 ? 0 : 1;
}
