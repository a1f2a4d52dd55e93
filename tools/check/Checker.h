// addon-check: reads a vehicle configuration with the plug-in's own loader and readers and
// reports every mistake in it, one line each, plus what the plug-in would silently ignore.
#pragma once

#include <string>
#include <vector>

struct Finding {
    bool error = true;  // false: a warning (the plug-in goes on, but not as the author meant)
    // What kind of finding, for scripts: "kind" (missing or of the wrong kind), "entry",
    // "structure", "type", "unknown-key", "duplicate", "sound-type", "limits",
    // "empty-list", "sound-file".
    std::string code;
    std::string vehicle;  // empty for the document and "Config"
    std::string key;      // key path such as frontWheelOffsets[1].x; empty for the entry
    int line = 0;         // 0 when it cannot be told
    std::string message;  // as the plug-in words it, without the file name
};

struct CheckOptions {
    std::string path = "vehicleconfig.json";
    std::string soundsDir;  // empty: the sound files are not checked
    // The author's own props, streamed in by their own files: names the game's list lacks
    // that are no mistake.
    std::vector<std::string> ownModels;
};

struct CheckResult {
    int status = 0;  // 0 clean, 1 problems, 2 the file could not be read
    std::vector<Finding> findings;
    std::string unreadable;  // the plug-in's own line when status is 2
    int vehicles = 0;        // entries of "Vehicles"
};

CheckResult CheckConfigFile(const CheckOptions& options);

// "<file>: N vehicles, nothing to report": a clean file still gets a line, so that a checker
// that ran cannot be taken for one that did not.
std::string CleanLine(const std::string& path, const CheckResult& result);

// "<file>:<line>: <message>", the form editors jump from.
std::string FormatFinding(const std::string& path, const Finding& finding);
std::string FindingsJson(const std::string& path, const CheckResult& result);

// Made from the key table.
std::string VehicleConfigSchema();
std::string KeysMarkdown();
