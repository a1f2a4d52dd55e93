// addon-check [vehicleconfig.json] [--sounds DIR] [--json]
// addon-check --schema | --keys-markdown
#include <cstring>
#include <iostream>
#include <string>

#include "Checker.h"

namespace {

int Usage() {
    std::cerr << "usage: addon-check [vehicleconfig.json] [--sounds DIR] [--json]\n"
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
            options.soundsDir = argv[++i];
        } else if (argument.rfind("--", 0) == 0 || pathGiven) {
            return Usage();
        } else {
            options.path = argument;
            pathGiven = true;
        }
    }
    const CheckResult result = CheckConfigFile(options);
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
    return result.status;
}
