// "expect WHAT VALUE" (and "expect no-WHAT VALUE", which holds when that does not): each
// expectation once, in one table: its name, the grammar of its value, and what it checks.
// A check that fails is counted and logged, never fatal.
#include <algorithm>

#include "script/Verbs.h"
#include "world/Motion.h"
#include "world/Transform.h"

namespace standin::verbs {

namespace {

// One row of the table. `words` runs when the script is checked and `holds` when it is played, so
// `holds` may count on a value that `words` has accepted.
struct Expectation {
    const char* name;
    // The value's grammar: an error text, or an empty one. The value is never empty.
    std::function<std::string(const std::string& value)> words;
    // Not always a pure question: the sound and explosion checks also move their window in
    // `x.run`, so call it once for each expectation played.
    std::function<bool(const std::string& value, Context& x)> holds;
};

// A value that is one of a few states, each with its own check.
struct State {
    const char* name;
    std::function<bool(Context& x)> holds;
};

std::string AnyWords(const std::string&) {
    return "";
}
std::string WholeNumber(const std::string& value) {
    return IsInteger(value) ? "" : "\"" + value + "\" is not a whole number of 0 or more";
}
std::string Decimal(const std::string& value) {
    return IsNumber(value) ? "" : "\"" + value + "\" is not a number";
}

// Makes an expectation whose value must be one of `states`. Both lambdas keep copies of the lists,
// since the arguments are gone by the time the table is used; `name` and `what` are kept as bare
// pointers and so have to be string literals.
Expectation OneOfStates(const char* name, const char* what, std::vector<State> states) {
    std::vector<std::string> names;
    for (const State& state : states) {
        names.emplace_back(state.name);
    }
    return {name, [names, what](const std::string& value) { return OneOf(value, names, what); },
            [states](const std::string& value, Context& x) {
                // The result is used without a test against end(), because `words` has already
                // refused a value that is not among these same names.
                const auto state = std::find_if(states.begin(), states.end(),
                                                [&](const State& s) { return value == s.name; });
                return state->holds(x);
            }};
}

// Looks through the HUD items last drawn and compares what a player would read, not the raw
// markup. With `fragment` the text may stand anywhere in an item; without it, it has to be the
// whole of it.
bool AnyText(const World& world, const std::string& text, bool fragment) {
    return std::any_of(world.hud.last.begin(), world.hud.last.end(), [&](const HudItem& item) {
        if (item.isSprite) {
            return false;
        }
        const std::string readable = ReadableText(item.text.markup);
        return fragment ? readable.find(text) != std::string::npos : readable == text;
    });
}

// Sounds played since the previous sound check; the window then moves on.
bool SoundSinceLastCheck(const World& world, ScriptRun& run, const std::string& name) {
    const auto& sounds = world.hud.sounds;
    // The mark is capped at the list's size, so a list that has become shorter cannot put the
    // start beyond its end.
    const std::size_t from = std::min(run.soundsChecked, sounds.size());
    // The mark moves whether or not the sound is found, and it is shared by all names. With 3
    // checked and 5 played, this check looks at the last two; another made straight after it, even
    // for a different name, sees none of them.
    run.soundsChecked = sounds.size();
    // Events that stop a sound are in the same list and do not count as playing it.
    return std::any_of(sounds.begin() + static_cast<std::ptrdiff_t>(from), sounds.end(),
                       [&](const SoundEvent& e) { return !e.stop && e.name == name; });
}

// Explosions of a kind placed since the previous explosion check; the window then moves on.
bool ExplosionSinceLastCheck(const World& world, ScriptRun& run, int kind) {
    const auto& explosions = world.entities.explosions;
    // Works as for sounds but with a mark of its own, so checking a sound does not use up
    // explosions.
    const std::size_t from = std::min(run.explosionsChecked, explosions.size());
    run.explosionsChecked = explosions.size();
    return std::any_of(explosions.begin() + static_cast<std::ptrdiff_t>(from), explosions.end(),
                       [&](const Explosion& e) { return e.kind == kind; });
}

// The table is built at the first call and lives until the program ends, so pointers to its rows
// stay valid.
const std::vector<Expectation>& Expectations() {
    static const std::vector<Expectation> table = {
        {"sprite", AnyWords,
         [](const std::string& value, Context& x) {
             return std::any_of(x.world.hud.last.begin(), x.world.hud.last.end(),
                                [&](const HudItem& item) {
                                    return item.isSprite && item.sprite.texture == value;
                                });
         }},
        {"text", AnyWords,
         [](const std::string& value, Context& x) { return AnyText(x.world, value, false); }},
        {"text-fragment", AnyWords,
         [](const std::string& value, Context& x) { return AnyText(x.world, value, true); }},
        {"sound", AnyWords,
         [](const std::string& value, Context& x) {
             return SoundSinceLastCheck(x.world, x.run, value);
         }},
        // Counted whatever the session keeps of its calls.
        {"called", AnyWords,
         [](const std::string& value, Context& x) { return x.session.CallCount(value) > 0; }},
        {"routines", WholeNumber,
         [](const std::string& value, Context& x) {
             return x.session.RegisteredRoutines().size() ==
                    static_cast<std::size_t>(Integer(value));
         }},
        OneOfStates(
            "audio", "audio expectation",
            {{"engine", [](Context& x) { return !x.world.audio.engines.empty(); }},
             {"mastering-voice",
              [](Context& x) { return x.world.audio.CountMasteringVoices() > 0; }},
             {"source-voice", [](Context& x) { return x.world.audio.LiveSourceVoices() > 0; }},
             {"playing", [](Context& x) { return x.world.audio.PlayingSourceVoices() > 0; }},
             {"looping", [](Context& x) { return x.world.audio.LoopingSourceVoices() > 0; }}}),
        {"explosion", WholeNumber,
         [](const std::string& value, Context& x) {
             return ExplosionSinceLastCheck(x.world, x.run, Integer(value));
         }},
        {"speed-above", Decimal,
         [](const std::string& value, Context& x) {
             // On foot there is no vehicle and the expectation fails, whatever the number;
             // "no-speed-above" therefore holds on foot as well. The comparison is strict: a speed
             // equal to the value is not above it.
             const GameEntity* vehicle = PlayersVehicle(x.world);
             return vehicle != nullptr &&
                    glm::length(ToGlm(WorldVelocity(x.world.entities, *vehicle))) > Number(value);
         }},
        {"height-above", Decimal,
         [](const std::string& value, Context& x) {
             // As with the speed, no vehicle means that this fails and its "no-" form holds.
             const GameEntity* vehicle = PlayersVehicle(x.world);
             return vehicle != nullptr &&
                    HeightAboveGround(x.world.entities, *vehicle, x.world.ground) > Number(value);
         }},
        OneOfStates("player", "player expectation",
                    {{"visible",
                      [](Context& x) {
                          const GameEntity* player = Player(x.world);
                          return player != nullptr && player->visible;
                      }},
                     {"seated", [](Context& x) { return PlayersVehicle(x.world) != nullptr; }},
                     {"alive",
                      [](Context& x) {
                          // A missing player counts as neither visible nor alive, so "no-alive"
                          // holds for a dead player and for none at all.
                          const GameEntity* player = Player(x.world);
                          return player != nullptr && !player->dead;
                      }}}),
        {"script-entities", WholeNumber,
         [](const std::string& value, Context& x) {
             // Entries whose entity no longer exists are left out, as are entities that a script
             // did not make.
             const auto made = std::count_if(
                 x.world.entities.all.begin(), x.world.entities.all.end(),
                 [](const auto& entry) { return entry.second.exists && entry.second.scriptMade; });
             return made == Integer(value);
         }},
    };
    return table;
}

// "no-WHAT" asks for the opposite of WHAT.
struct Asked {
    bool negated;
    std::string name;
};
// Only a "no-" at the very start negates: "no-sprite" gives negated and "sprite", while "sprite"
// comes back as it is. An expectation's own name must therefore not begin with "no-".
Asked AskedOf(const std::string& word) {
    const bool negated = word.rfind("no-", 0) == 0;
    return {negated, negated ? word.substr(3) : word};
}

const Expectation* FindExpectation(const std::string& name) {
    const auto& table = Expectations();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const Expectation& e) { return name == e.name; });
    return found == table.end() ? nullptr : &*found;
}

// The value is everything after WHAT, as written.
std::string ExpectValue(const ScriptCommand& c) {
    // Cut from the raw rest of the line rather than joined from the words, so that spacing inside
    // the value survives: "text-fragment  Press  E" gives "Press  E". When only blanks follow,
    // find_first_not_of returns npos and the erase empties the value.
    std::string value = c.rest.substr(c.rest.find(c.words[0]) + c.words[0].size());
    value.erase(0, value.find_first_not_of(" \t"));
    return value;
}

// Runs before the expectation is played and settles what PlayExpect takes for granted: that the
// name is in the table, that there is a value, and that the value fits its grammar.
std::string CheckExpect(const ScriptCommand& c) {
    const Asked asked = AskedOf(c.words[0]);
    const Expectation* expectation = FindExpectation(asked.name);
    if (expectation == nullptr) {
        std::vector<std::string> names;
        for (const Expectation& e : Expectations()) {
            names.emplace_back(e.name);
        }
        // The name is known to be missing from the list, so this call is made for its error text.
        return OneOf(asked.name, names, "expectation");
    }
    const std::string value = ExpectValue(c);
    // Tested here for all expectations, so that no `words` function has to deal with an empty
    // value.
    if (value.empty()) {
        return "\"expect " + c.words[0] + "\" needs a value";
    }
    return expectation->words(value);
}

// Finds the row again and uses it without a null test, which relies on CheckExpect having accepted
// the same words.
bool PlayExpect(const ScriptCommand& c, Context& x) {
    const Asked asked = AskedOf(c.words[0]);
    // Comparing with `negated` flips the answer for the "no-" form: for "no-sprite X" with X not
    // drawn, false != true is true and the check passes.
    const bool holds = FindExpectation(asked.name)->holds(ExpectValue(c), x) != asked.negated;
    (holds ? x.run.checksPassed : x.run.checksFailed) += 1;
    x.log << (holds ? "check ok: " : "CHECK FAILED: ") << x.where << c.rest << "\n";
    // True for a failed check too: the failure lives in the counter and the log, and the script
    // goes on.
    return true;
}

}  // namespace

// The upper limit is free text because the value can run to any number of words.
Verb ExpectVerb() {
    return {"expect", 1, kFreeText, CheckExpect, PlayExpect};
}

}  // namespace standin::verbs
