// The session itself: a line in its log, its checks, and the plug-in unloaded and loaded.
#include "script/Verbs.h"

namespace standin::verbs {

std::vector<Verb> SessionVerbs() {
    return {
        {"echo", 0, kFreeText, NoCheck,
         [](const ScriptCommand& c, Context& x) {
             x.log << c.rest << "\n";
             return true;
         }},
        ExpectVerb(),
        {"unload", 0, 0, NoCheck,
         [](const ScriptCommand&, Context& x) {
             x.session.Unload();
             x.log << "unloaded the plug-in\n";
             return x.session.Failures().empty();
         }},
        {"load", 0, 0, NoCheck,
         [](const ScriptCommand&, Context& x) {
             if (!x.session.Load(x.run.pluginPath)) {
                 return false;
             }
             x.log << "loaded the plug-in\n";
             return true;
         }},
    };
}

}  // namespace standin::verbs
