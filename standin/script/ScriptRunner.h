// Plays a parsed session script (script/Script.h) against a session whose plug-in is
// loaded. The verbs live by family in *Verbs.cpp, each with its grammar beside what it does.
#pragma once

#include <cstddef>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "host/Session.h"
#include "script/Script.h"

namespace standin {

struct ScriptRun {
    std::string pluginPath;
    std::string pictureFolder;  // where "picture" writes; empty: pictures are skipped
    std::ostream* log = nullptr;
    int checksPassed = 0;
    int checksFailed = 0;
    // "expect sound" looks at the sounds played since the previous sound check.
    std::size_t soundsChecked = 0;
    // "expect explosion" looks at the explosions placed since the previous explosion check.
    std::size_t explosionsChecked = 0;
    // Textures a picture drew without a look (pictures/textures.json), each named once.
    std::set<std::string> texturesWithoutLook;
};

// Runs the commands against a session whose plug-in is loaded; answers false when the
// session broke a contract (checks that fail are counted, not fatal).
bool RunScript(const std::vector<ScriptCommand>& commands, Session& session, ScriptRun& run);

}  // namespace standin
