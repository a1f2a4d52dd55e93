// What the game does to the world on its own (world/Events.h), played by the session: it
// deletes, wrecks, kills, hands the player a horse, moves them in a cut-scene, refuses a warp,
// never loads an asset, fails a creation.
#include <cstdlib>
#include "script/Verbs.h"

#include "script/Roles.h"
#include "world/Events.h"
#include "world/Seats.h"

namespace standin::verbs {

namespace {

// The roles a session can name: the player is not the game's to delete.
std::vector<std::string> NameableRoles() {
    // Taken from the role table, so a role added there can be named in scripts without a change
    // here.
    std::vector<std::string> names;
    for (const RoleRow& row : kRoleTable) {
        if (row.role != Role::Player) {
            names.emplace_back(row.name);
        }
    }
    return names;
}

// "ROLE [N]": a role, and which of the entities with it (1, the first by handle).
std::string CheckRoleWords(const ScriptCommand& c) {
    if (std::string error = OneOf(c.words[0], NameableRoles(), "role"); !error.empty()) {
        return error;
    }
    // "game-deletes" cannot get this far with three words, but "game-reuses" allows three, and a
    // third word other than "vehicle" is refused here.
    if (c.words.size() > 2) {
        return "\"" + c.words[2] + "\" is more than a role and its number";
    }
    // IsInteger comes first, so that Integer reads only text already known to be a whole number.
    // Numbering starts at 1, which rules out 0.
    if (c.words.size() > 1 && (!IsInteger(c.words[1]) || Integer(c.words[1]) < 1)) {
        return "\"" + c.words[1] + "\" is not a whole number of 1 or more";
    }
    return "";
}

// "ROLE [N] [vehicle]": as above; with "vehicle" the game's new entity is a vehicle.
std::string CheckReuseWords(const ScriptCommand& c) {
    ScriptCommand role = c;
    // Works on a copy, with a closing "vehicle" taken off so that the rest follows the same rules
    // as for "game-deletes". A lone "vehicle" is kept and judged as a role name.
    if (role.words.back() == "vehicle" && role.words.size() > 1) {
        role.words.pop_back();
    }
    return CheckRoleWords(role);
}

// The entity the words name, or 0 (with a line in the log) when none has that role.
std::int32_t FindByRole(const ScriptCommand& c, Context& x) {
    const auto config = ReadSessionConfig(x.session);
    // Without a number the first match is meant.
    const int wanted = c.words.size() > 1 ? Integer(c.words[1]) : 1;
    int seen = 0;
    for (const auto& [handle, role] : EntityRoles(x.world, config ? &*config : nullptr)) {
        // `seen` goes up only when the role matches, as && stops before it otherwise. For "ROLE 2"
        // the first match makes it 1 and is passed over, and the second makes it 2 and is
        // returned.
        if (RoleName(role) == c.words[0] && ++seen == wanted) {
            return handle;
        }
    }
    x.log << x.where << c.verb << ": no " << c.words[0] << " number " << wanted
          << " in the world; nothing happens\n";
    return 0;
}

}  // namespace

// The verbs that name a role look the entity up when they are played, since handles are not known
// when the script is written. Finding none is not an error: FindByRole logs it, nothing is changed
// and the session goes on.
std::vector<Verb> GameEventVerbs() {
    return {
        {"game-deletes", 1, 2, CheckRoleWords,
         [](const ScriptCommand& c, Context& x) {
             // Handle 0 stands for no entity, so the test doubles as the check that one was found.
             if (const std::int32_t handle = FindByRole(c, x)) {
                 RemoveEntity(x.world, handle);
                 x.log << "game: deleted the " << c.words[0] << " " << HandleText(handle) << "\n";
             }
             return true;
         }},
        {"game-reuses", 1, 3, CheckReuseWords,
         [](const ScriptCommand& c, Context& x) {
             ScriptCommand role = c;
             // Takes "vehicle" off by the same rule as CheckReuseWords; the two have to stay in
             // step, or FindByRole could read "vehicle" as the entity's number.
             const bool vehicle = role.words.size() > 1 && role.words.back() == "vehicle";
             if (vehicle) {
                 role.words.pop_back();
             }
             if (const std::int32_t handle = FindByRole(role, x)) {
                 ReuseHandle(x.world, handle, vehicle ? ReusedAs::Vehicle : ReusedAs::Barrel);
                 x.log << "game: deleted the " << c.words[0] << " " << HandleText(handle)
                       << " and gave its handle to " << (vehicle ? "a cart" : "a barrel")
                       << " of its own\n";
             }
             return true;
         }},
        {"wreck", 0, 0, NoCheck,
         [](const ScriptCommand& c, Context& x) {
             // The vehicle the player sits in, or else the add-on vehicle's base.
             const GameEntity* seated = PlayersVehicle(x.world);
             std::int32_t handle = seated != nullptr ? seated->handle : 0;
             if (handle == 0) {
                 // "wreck" has no words of its own, so a copy of the command is given the base
                 // role's name and FindByRole can do the search, its log line included.
                 ScriptCommand base = c;
                 base.words = {RoleName(Role::Base)};
                 handle = FindByRole(base, x);
             }
             // Covers both ways of finding the vehicle; when there is none, nothing is wrecked or
             // logged here.
             if (GameEntity* vehicle = x.world.entities.Find(handle)) {
                 WreckVehicle(x.world, *vehicle);
                 x.log << "game: an explosion wrecked the vehicle " << HandleText(handle) << "\n";
             }
             return true;
         }},
        {"player-dies", 3, 3, NeedNumbers,
         [](const ScriptCommand& c, Context& x) {
             // The three numbers are the respawn point, not the place of death.
             KillPlayer(x.world, Point(c));
             x.log << "game: the player died; respawn at " << c.rest << " in " << kRespawnDelayMs
                   << " ms\n";
             return true;
         }},
        {"mount-horse", 0, 0, NoCheck,
         [](const ScriptCommand&, Context& x) {
             const GameEntity& horse = MountNewHorse(x.world);
             x.log << "game: the player rides a new horse " << HandleText(horse.handle)
                   << ", now their last mount\n";
             return true;
         }},
        {"cutscene", 3, 3, NeedNumbers,
         [](const ScriptCommand& c, Context& x) {
             // The cut-scene ends with the player elsewhere, on foot.
             if (GameEntity* player = Player(x.world)) {
                 SetDownOnFoot(x.world.entities, *player, Point(c));
                 x.log << "game: a cut-scene moved the player to " << c.rest << "\n";
             }
             return true;
         }},
        {"refuse-next-warp", 0, 0, NoCheck,
         [](const ScriptCommand&, Context& x) {
             // Only sets the flag, and the verb itself moves nobody: it takes effect at a later
             // warp. The same goes for "warp-late" below.
             x.world.events.refuseNextWarp = true;
             return true;
         }},
        {"warp-late", 1, 1, NeedIntegers,
         [](const ScriptCommand& c, Context& x) {
             x.world.events.nextWarpLateFrames = Integer(c.words[0]);
             return true;
         }},
        {"game-clock", 1, 1,
         [](const ScriptCommand& c) {
             char* end = nullptr;
             const unsigned long long value = std::strtoull(c.words[0].c_str(), &end, 10);
             // `end` has to reach the end of the word, so "12x" is refused. An empty word would
             // pass that test and has its own. strtoull accepts a minus sign and wraps the value
             // round, hence the look at the first character. A number too large for it comes back
             // as the largest 64-bit value and fails the range test.
             return *end == '\0' && !c.words[0].empty() && c.words[0][0] != '-' &&
                            value <= 0xFFFFFFFFull
                        ? std::string()
                        : "\"" + c.words[0] + "\" is not a game time (0 to 4294967295 ms)";
         },
         [](const ScriptCommand& c, Context& x) {
             // The check has kept the value within 32 bits, so the cast loses nothing.
             const auto reads =
                 static_cast<std::uint32_t>(std::strtoull(c.words[0].c_str(), nullptr, 10));
             // Kept as a distance from the tick, not as a fixed time, so the clock runs on from
             // the value given. A clock behind the tick works by wrapping: 100 at tick 1000 gives
             // 4294966396 modulo 2^32, and adding the tick brings back 100.
             x.world.events.gameClockOffset = reads - x.world.tick;
             return true;
         }},
        // "stream never|normal KIND NAME", "stream late KIND NAME MS".
        {"stream", 3, 4,
         [](const ScriptCommand& c) {
             if (std::string error = OneOf(c.words[0], {"never", "normal", "late"}, "streaming");
                 !error.empty()) {
                 return error;
             }
             if (std::string error =
                     OneOf(c.words[1], {"anim-dict", "ptfx", "model", "txd"}, "asset kind");
                 !error.empty()) {
                 return error;
             }
             const bool late = c.words[0] == "late";
             // One comparison catches both mistakes, "late" without a delay and a delay without
             // "late"; `late` then picks the message.
             if (late != (c.words.size() == 4)) {
                 return std::string(late ? "\"stream late\" ends with the delay in ms"
                                         : "only \"stream late\" takes a delay");
             }
             if (late && (!IsInteger(c.words[3]) || Integer(c.words[3]) < 0)) {
                 return "\"" + c.words[3] + "\" is not a delay in whole milliseconds";
             }
             return std::string();
         },
         [](const ScriptCommand& c, Context& x) {
             // The last branch stands for "model", the only kind left once the check has passed. A
             // kind added to the check's list needs a branch here too, or it would be taken for a
             // model.
             const AssetKind kind = c.words[1] == "anim-dict" ? AssetKind::AnimDictionary
                                    : c.words[1] == "ptfx"    ? AssetKind::ParticleAsset
                                    : c.words[1] == "txd"     ? AssetKind::TextureDictionary
                                                              : AssetKind::Model;
             if (c.words[0] == "late") {
                 SetArrivesLate(x.world.streaming, kind, c.words[2],
                                static_cast<std::uint32_t>(Integer(c.words[3])));
             } else {
                 // "normal" goes through the same call as "never" but passes false, so a script
                 // can take back an earlier "never" for that asset.
                 SetNeverLoads(x.world.streaming, kind, c.words[2], c.words[0] == "never");
             }
             return true;
         }},
        {"create-fails", 1, 1, NoCheck,
         [](const ScriptCommand& c, Context& x) {
             // Stored by hash, not by name, so any spelling is accepted here and a mistyped name
             // gives no error.
             x.world.events.failingCreates.insert(HashOfName(c.words[0]));
             return true;
         }},
    };
}

}  // namespace standin::verbs
