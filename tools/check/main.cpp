// addon-check [vehicleconfig.json] [--sounds DIR] [--own-models PATH] [--json]
// addon-check --schema | --keys-markdown
#include <cstring>
#include <iostream>
#include <string>

#include "Checker.h"
#include "common/OwnModels.h"

namespace {

// Returns the exit status along with printing the help, so main can end with `return Usage()`; 2
// is also the status for an unreadable configuration.
int Usage() {
    std::cerr << "usage: addon-check [vehicleconfig.json] [--sounds DIR] [--own-models PATH] "
                 "[--json]\n"
                 "  --own-models PATH  the author's own props: a file of model names, one a "
                 "line,\n"
                 "                     or a folder of meshes named after them\n"
                 "       addon-check --schema | --keys-markdown\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    CheckOptions options;
    bool asJson = false;
    bool pathGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Acts as soon as it is reached: arguments before it have already been read, those after
        // it are not looked at.
        if (argument == "--schema") {
            std::cout << VehicleConfigSchema();
            return 0;
        }
        if (argument == "--keys-markdown") {
            std::cout << KeysMarkdown();
            return 0;
        }
        if (argument == "--json") {
            asJson = true;
        } else if (argument == "--sounds" && i + 1 < argc) {
            // The next argument is taken as it stands, so `--sounds --json` names a folder
            // "--json" and leaves JSON output off.
            options.soundsDir = argv[++i];
        } else if (argument == "--own-models" && i + 1 < argc) {
            const std::string path = argv[++i];
            // Names are appended, so a repeated --own-models adds to the earlier ones; a non-empty
            // answer means failure.
            if (const std::string takes = cli::ReadOwnModels(path, options.ownModels);
                !takes.empty()) {
                std::cerr << "addon-check: --own-models takes " << takes << ", not \"" << path
                          << "\"\n";
                return 2;
            }
        } else if (argument.rfind("--", 0) == 0 || pathGiven) {
            // A trailing --sounds or --own-models without a value also ends here, since its own
            // branch needs a following argument.
            return Usage();
        } else {
            options.path = argument;
            pathGiven = true;
        }
    }
    const CheckResult result = CheckConfigFile(options);
    // Comes before the status 2 test, so with --json an unreadable configuration is reported on
    // standard output too.
    if (asJson) {
        std::cout << FindingsJson(options.path, result) << "\n";
        return result.status;
    }
    if (result.status == 2) {
        std::cerr << result.unreadable << "\n";
        return 2;
    }
    for (const Finding& finding : result.findings) {
        std::cout << FormatFinding(options.path, finding) << "\n";
    }
    if (result.findings.empty()) {
        std::cout << CleanLine(options.path, result) << "\n";
    }
    return result.status;
}
