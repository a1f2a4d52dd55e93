// The session script language the simulator and the Windows runner play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

#include "script/AudioTimeline.h"
#include "script/ScriptRunner.h"
#include "script/WorldLog.h"

namespace standin_script {

TEST(ScriptLanguage, KeyNames) {
    struct Case {
        const char* name;
        std::uint32_t code;
    };
    for (const Case c :
         {Case{"F7", 118}, Case{"f1", 0x70}, Case{"F24", 0x87}, Case{"SHIFT", 16}, Case{"a", 'A'},
          Case{"7", '7'}, Case{"NUMPAD3", 0x63}, Case{"0x76", 118}, Case{"118", 118}}) {
        const auto code = standin::VirtualKeyFromName(c.name);
        ASSERT_TRUE(code.has_value()) << c.name;
        EXPECT_EQ(*code, c.code) << c.name;
    }
    EXPECT_FALSE(standin::VirtualKeyFromName("F25").has_value());
    EXPECT_FALSE(standin::VirtualKeyFromName("NOSUCHKEY").has_value());
}

TEST(ScriptLanguage, ControlsByNameOrHash) {
    EXPECT_EQ(standin::ControlFromName("INPUT_GAME_MENU_ACCEPT"), 0x43DBF61Fu);
    EXPECT_EQ(standin::ControlFromName("input_frontend_rb"), 0x17BEC168u);
    EXPECT_EQ(standin::ControlFromName("0x308588E6"), 0x308588E6u);
}

// A script played on the example configuration, its session kept for the test to read.
struct Played {
    std::unique_ptr<standin::Session> session;
    standin::ScriptRun run;
    std::ostringstream log;
    bool played = false;
};

void Play(const std::string& text, Played& out, const std::string& pictureFolder = "",
          standin::Recording recording = standin::Recording::All) {
    std::string error;
    const auto commands = standin::ParseScript(text, error);
    ASSERT_TRUE(commands) << error;
    standin::Options options;
    options.configFile = ADDON_EXAMPLE_CONFIG;
    options.recording = recording;
    out.session = std::make_unique<standin::Session>(options);
    ASSERT_TRUE(out.session->Load(ADDON_PLUGIN_PATH));
    out.run.pluginPath = ADDON_PLUGIN_PATH;
    out.run.pictureFolder = pictureFolder;
    out.run.log = &out.log;
    out.played = standin::RunScript(*commands, *out.session, out.run);
}

TEST(ScriptLanguage, BadLinesAreNamed) {
    struct Case {
        const char* script;
        const char* error;
    };
    for (const Case& c : {
             Case{"frames 2\n\nfly away\n", "line 3: unknown command \"fly\""},
             Case{"key F7\n", "line 1: \"key\" takes 2 word(s), found 1"},
             Case{"key press F7\n",
                  "line 1: unknown key action \"press\" (expected down, up, tap)"},
             Case{"key tap F77\n", "line 1: unknown key \"F77\""},
             Case{"control push INPUT_SPRINT\n",
                  "line 1: unknown control action \"push\" (expected hold, release, tap)"},
             Case{"input gamepad\n", "line 1: unknown input \"gamepad\" (expected keyboard, pad)"},
             Case{"frames ten\n", "line 1: \"ten\" is not a whole number of 0 or more"},
             Case{"frames -3\n", "line 1: \"-3\" is not a whole number of 0 or more"},
             Case{"frames 2 3\n", "line 1: \"frames\" takes 1 word(s), found 2"},
             Case{"step 0\n", "line 1: a frame step must be 1 ms or more"},
             Case{"player 1 2 x\n", "line 1: \"x\" is not a number"},
             Case{"expect colour red\n",
                  "line 1: unknown expectation \"colour\" (expected sprite, text, text-fragment, "
                  "sound, called, routines, audio, explosion, speed-above, height-above, player, "
                  "script-entities)"},
             Case{"expect explosion big\n", "line 1: \"big\" is not a whole number of 0 or more"},
             Case{"expect speed-above fast\n", "line 1: \"fast\" is not a number"},
             Case{"expect text\n", "line 1: \"expect text\" needs a value"},
             Case{"expect audio speaker\n",
                  "line 1: unknown audio expectation \"speaker\" (expected engine, "
                  "mastering-voice, source-voice, playing, looping)"},
             Case{"expect routines two\n", "line 1: \"two\" is not a whole number of 0 or more"},
             Case{"prompt press INPUT_GAME_MENU_ACCEPT\n",
                  "line 1: unknown prompt action \"press\" (expected complete, never, taken, "
                  "normal)"},
             Case{"unload now\n", "line 1: \"unload\" takes 0 word(s), found 1"},
             Case{"water deep\n", "line 1: \"deep\" is neither a height nor none"},
             Case{"water 1 2\n", "line 1: water takes HEIGHT, none, or HEIGHT beyond X Y DX DY"},
             Case{"water 1 beside 0 0 0 1\n",
                  "line 1: water takes HEIGHT, none, or HEIGHT beyond X Y DX DY"},
             Case{"water 1 beyond 0 north 0 1\n", "line 1: \"north\" is not a number"},
             Case{"water 1 beyond 5 5 0 0\n",
                  "line 1: the shore's direction DX DY is 0 0: it points nowhere"},
         }) {
        std::string error;
        EXPECT_FALSE(standin::ParseScript(c.script, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
    std::string error;
    const auto ok = standin::ParseScript("# comment\n  echo hello  world # note\n", error);
    ASSERT_TRUE(ok);
    ASSERT_EQ(ok->size(), 1u);
    EXPECT_EQ((*ok)[0].rest, "hello  world");
}

// Every verb the parser accepts is played: a sample line for each runs without breaking the
// session. A verb added to the language without a sample here fails this test.
TEST(ScriptLanguage, EveryVerbIsPlayed) {
    const std::map<std::string, std::string> samples = {
        {"frames", "frames 2"},
        {"wait", "wait 40"},
        {"step", "step 20"},
        {"key", "key tap F7"},
        {"control", "control tap INPUT_GAME_MENU_UP"},
        {"prompt", "prompt never INPUT_GAME_MENU_ACCEPT"},
        {"input", "input pad"},
        {"player", "player 1 2 3 90"},
        {"camera", "camera 0 0 45"},
        {"camera-at", "camera-at 1 2 3"},
        {"leave-vehicle", "leave-vehicle"},
        {"enter-vehicle", "enter-vehicle"},
        {"picture", "picture verbs"},
        {"vehicle-picture", "vehicle-picture verbs"},
        {"object", "object 0 30 0"},
        {"ground", "ground 0.5"},
        {"water", "water 1.5"},
        {"echo", "echo verbs"},
        {"expect", "expect routines 2"},
        {"unload", "unload"},
        {"load", "load"},
        {"game-deletes", "game-deletes barrel"},
        {"game-reuses", "game-reuses barrel 2"},
        {"wreck", "wreck"},
        {"player-dies", "player-dies 5 5 0"},
        {"mount-horse", "mount-horse"},
        {"cutscene", "cutscene 9 9 0"},
        {"refuse-next-warp", "refuse-next-warp"},
        {"warp-late", "warp-late 10"},
        {"game-clock", "game-clock 2147483000"},
        {"stream", "stream never anim-dict mech_loco_m@generic@idle"},
        {"create-fails", "create-fails p_barrel03x"},
    };
    std::string script;
    for (const std::string& verb : standin::ScriptVerbs()) {
        const auto sample = samples.find(verb);
        ASSERT_NE(sample, samples.end()) << "no sample line for the verb \"" << verb << "\"";
        script += sample->second + "\nframes 1\n";
    }
    Played p;
    Play(script, p);
    ASSERT_TRUE(p.session);
    standin::Session& session = *p.session;
    standin::ScriptRun& run = p.run;
    const std::ostringstream& log = p.log;
    ASSERT_TRUE(p.played) << log.str();
    EXPECT_EQ(run.checksFailed, 0) << log.str();
    EXPECT_NE(log.str().find("verbs"), std::string::npos);
    EXPECT_EQ(session.world().camera.yaw, 45.0f);
    EXPECT_EQ(session.world().ground.height, 0.5f);
    EXPECT_TRUE(session.world().water.present);
    EXPECT_EQ(session.world().water.height, 1.5f);
    EXPECT_FALSE(session.world().input.usingKeyboardAndMouse);
    EXPECT_EQ(session.world().hud.promptCompletion.at(0x43DBF61F),
              standin::PromptCompletion::Never);
}

// Sounds count from the previous sound check; texts match whole unless a fragment is asked.
TEST(ScriptLanguage, SoundsSinceTheLastCheckAndWholeTexts) {
    Played p;
    Play(
        "frames 2\n"
        "key tap F7\n"
        "frames 2\n"
        "expect sound MENU_ENTER\n"
        "expect sound MENU_ENTER\n"  // already seen by the previous check
        "expect no-sound MENU_ENTER\n"
        "expect text ADDON VEHICLES\n"
        "expect text ADDON\n"  // only part of a text
        "expect text-fragment ADDON\n"
        "expect no-text-fragment VEHICLES ADDON\n",
        p);
    ASSERT_TRUE(p.session);
    standin::ScriptRun& run = p.run;
    const std::ostringstream& log = p.log;
    ASSERT_TRUE(p.played) << log.str();
    EXPECT_EQ(run.checksPassed, 5) << log.str();
    EXPECT_EQ(run.checksFailed, 2) << log.str();
    EXPECT_NE(log.str().find("CHECK FAILED: line 5: sound MENU_ENTER"), std::string::npos);
    EXPECT_NE(log.str().find("CHECK FAILED: line 8: text ADDON\n"), std::string::npos);
}

TEST(ScriptLanguage, PlaysASessionAndCountsChecks) {
    Played p;
    Play(
        "frames 2\n"
        "key tap F7\n"
        "frames 3\n"  // the menu's texture dictionaries stream in
        "expect text ADDON VEHICLES\n"
        "expect sprite inkroller_1a\n"
        "expect no-sprite tick\n"
        "expect called DRAW_SPRITE\n"
        "expect sound NAV_UP\n"
        "wait 100\n",
        p);
    ASSERT_TRUE(p.session);
    standin::Session& session = *p.session;
    standin::ScriptRun& run = p.run;
    const std::ostringstream& log = p.log;
    ASSERT_TRUE(p.played) << log.str();
    EXPECT_EQ(run.checksPassed, 4) << log.str();
    EXPECT_EQ(run.checksFailed, 1);
    EXPECT_NE(log.str().find("CHECK FAILED: line 8: sound NAV_UP"), std::string::npos);
    EXPECT_EQ(session.world().frame, 5 + 7) << "wait 100 at 16 ms a frame runs 7 frames";
}

// The simulator keeps no calls unless asked; its call checks hold all the same.
TEST(ScriptLanguage, CallChecksNeedNoKeptCalls) {
    Played p;
    Play(
        "frames 2\n"
        "key tap F7\n"
        "frames 3\n"  // the menu's texture dictionaries stream in
        "expect called DRAW_SPRITE\n"
        "expect no-called CREATE_VEHICLE\n"
        "expect called CREATE_VEHICLE\n",
        p, "", standin::Recording::None);
    ASSERT_TRUE(p.session);
    ASSERT_TRUE(p.played) << p.log.str();
    EXPECT_TRUE(p.session->Calls().empty());
    EXPECT_EQ(p.run.checksPassed, 2) << p.log.str();
    EXPECT_EQ(p.run.checksFailed, 1) << p.log.str();
    EXPECT_NE(p.log.str().find("CHECK FAILED: line 6: called CREATE_VEHICLE"), std::string::npos)
        << p.log.str();
}

}  // namespace standin_script

namespace standin_script {

void PlayMore(const std::string& text, Played& p);

// The vehicle picture labels every part by the role its entry's offsets give it.
TEST(VehiclePicture, LabelsThePartsOfASpawnedCarByRole) {
    Played p;
    Play(
        "frames 2\nkey tap F7\nframes 2\n"
        "control tap INPUT_GAME_MENU_ACCEPT\nframes 2\n"   // "Spawn Vehicle"
        "control tap INPUT_GAME_MENU_ACCEPT\nframes 2\n"   // "Car"
        "control tap INPUT_GAME_MENU_ACCEPT\nframes 30\n"  // the first car
        "vehicle-picture roadster\n",
        p, ::testing::TempDir());
    ASSERT_TRUE(p.session);
    standin::ScriptRun& run = p.run;
    const std::ostringstream& log = p.log;
    ASSERT_TRUE(p.played) << log.str();
    std::ifstream file(run.pictureFolder + "/roadster.svg");
    ASSERT_TRUE(file) << log.str();
    std::stringstream svg;
    svg << file.rdbuf();
    auto count = [&](const std::string& label) {
        std::size_t n = 0;
        for (std::size_t at = svg.str().find(label); at != std::string::npos;
             at = svg.str().find(label, at + 1)) {
            ++n;
        }
        return n;
    };
    // The legend names the model of each role; the views label each part (mirrored pairs
    // share one label in the side view).
    EXPECT_EQ(count("base: coach4"), 1u);
    EXPECT_EQ(count("body: p_cart01x"), 1u);
    EXPECT_EQ(count("wheel: buggy02_wheel_lf"), 1u);
    EXPECT_EQ(count("exhaust: p_pebble04x"), 1u);
    EXPECT_EQ(count("light: p_steamerlight01x, p_stageshelllight_red01x"), 1u);
    EXPECT_EQ(count(">wheel</text>"), 4u + 2u + 4u)
        << "four wheels from above, two spots from the side, four rows of the offsets' table";
    EXPECT_EQ(count("class='part'"), 2u * 12u)
        << "base, body, 4 wheels, 2 exhausts, 4 lights: twice";
    EXPECT_EQ(count("part:"), 0u) << "every part has its role";
    EXPECT_EQ(count("class='scale-bar'"), 2u);

    // Drawn to scale: the front right wheel (frontWheelOffsets[1]) is a disc of 0.35 m in the
    // side view, 0.82 m right and 1.35 m ahead of the base's centre from above; where it sits
    // on the base is in the table to the centimetre.
    EXPECT_EQ(count(">0.82, 1.35, 0.00</text>"), 1u);
    const std::string text = svg.str();
    const double metre = std::stod(text.substr(text.find("data-metre='") + 12));
    const std::regex wheel(
        "<(rect|ellipse) class='part' data-role='wheel' (?:x='([-0-9.e]+)' y='([-0-9.e]+)' "
        "width='([-0-9.e]+)' height='([-0-9.e]+)'|cx='([-0-9.e]+)' cy='([-0-9.e]+)' "
        "rx='([-0-9.e]+)' ry='([-0-9.e]+)')");
    bool sawTop = false, sawSide = false;
    for (std::sregex_iterator it(text.begin(), text.end(), wheel), end; it != end; ++it) {
        const std::smatch& m = *it;
        if (m[1] == "ellipse") {
            sawSide = true;
            EXPECT_NEAR(std::stod(m[8]), 0.35 * metre, 0.01) << m.str();
            EXPECT_NEAR(std::stod(m[9]), 0.35 * metre, 0.01) << m.str();
        } else if (std::fabs(std::stod(m[2]) + std::stod(m[4]) / 2 - (240 + 0.82 * metre)) < 0.01) {
            sawTop = true;
            EXPECT_NEAR(std::stod(m[4]), 0.22 * metre, 0.01) << "its width across";
            EXPECT_NEAR(std::stod(m[5]), 0.70 * metre, 0.01) << "its diameter along";
            EXPECT_NEAR(std::stod(m[3]) + std::stod(m[5]) / 2, 270 - 1.35 * metre, 0.01);
        }
    }
    EXPECT_TRUE(sawTop && sawSide) << text;
}

// The HUD pictures paint each texture the plug-in draws as its look (pictures/textures.json):
// the menu's pages, a setting's tick and the speedometer's icon are all in the table, and a
// texture that is not is painted as its tint and named once, so that a new one is noticed.
TEST(HudPicture, EveryTextureHasALookAndAMissingOneNamesItself) {
    Played p;
    Play(
        "frames 3\nkey tap F7\nframes 4\npicture root\n"
        "control tap INPUT_GAME_MENU_DOWN\nframes 2\n"
        "control tap INPUT_GAME_MENU_ACCEPT\nframes 2\n"  // "Vehicle Options"
        "control tap INPUT_GAME_MENU_ACCEPT\nframes 2\n"  // "Display UI" off and on again
        "control tap INPUT_GAME_MENU_ACCEPT\nframes 2\n"
        "expect sprite tick\nexpect sprite tick_box\npicture options\n"
        "control tap INPUT_GAME_MENU_CANCEL\nframes 2\ncontrol tap INPUT_GAME_MENU_UP\nframes 2\n"
        "control tap INPUT_GAME_MENU_ACCEPT\nframes 2\ncontrol tap INPUT_GAME_MENU_ACCEPT\n"
        "frames 2\ncontrol tap INPUT_GAME_MENU_ACCEPT\nwait 500\nkey tap F7\nwait 1500\n"
        "expect sprite gang_savings\npicture speedometer\n",
        p, ::testing::TempDir());
    ASSERT_TRUE(p.session);
    ASSERT_TRUE(p.played) << p.log.str();
    EXPECT_EQ(p.run.checksFailed, 0) << p.log.str();
    EXPECT_EQ(p.log.str().find("no look"), std::string::npos) << p.log.str();
    for (const char* picture : {"root", "options", "speedometer"}) {
        std::ifstream file(::testing::TempDir() + "/" + picture + ".svg");
        std::stringstream svg;
        svg << file.rdbuf();
        EXPECT_NE(svg.str().find("class='sprite'"), std::string::npos) << picture;
        EXPECT_EQ(svg.str().find("font-family='monospace'"), std::string::npos)
            << picture << ": no texture is labelled as one without a look";
    }

    // A texture the table lacks, drawn over two pictures: named once, painted as its tint.
    standin::HudItem item{};
    item.isSprite = true;
    item.sprite = {"new_textures", "brand_new", 0.5f, 0.5f, 0.2f, 0.1f, 0.0f, 10, 200, 30, 255, 0};
    p.session->world().hud.last.push_back(item);
    PlayMore("picture unknown-1\npicture unknown-2\n", p);
    const std::string log = p.log.str();
    const std::string named = "no look for the texture new_textures/brand_new";
    ASSERT_NE(log.find(named), std::string::npos) << log;
    EXPECT_EQ(log.find(named, log.find(named) + 1), std::string::npos) << "named once: " << log;
    std::ifstream file(::testing::TempDir() + "/unknown-2.svg");
    std::stringstream svg;
    svg << file.rdbuf();
    EXPECT_NE(svg.str().find("fill='rgb(10,200,30)'"), std::string::npos) << svg.str();
    EXPECT_NE(svg.str().find(">new_textures/brand_new</text>"), std::string::npos);
}

}  // namespace standin_script

namespace standin_script {

// Plays more of a script on a session that is already running.
void PlayMore(const std::string& text, Played& p) {
    std::string error;
    const auto commands = standin::ParseScript(text, error);
    ASSERT_TRUE(commands) << error;
    p.played = standin::RunScript(*commands, *p.session, p.run);
}

// The checks a drive is judged by: explosions since the previous explosion check, and the
// speed and height of the vehicle the player sits in; and the barrel placed to shoot at.
TEST(ScriptLanguage, ExplosionsSpeedsHeightsAndObjects) {
    Played p;
    Play("frames 2\nobject 3 30 5\nframes 120\nexpect no-speed-above 0\n", p);
    ASSERT_TRUE(p.session);
    standin::World& world = p.session->world();
    // Nobody sits in a vehicle yet: a speed check has nothing to hold for.
    EXPECT_EQ(p.run.checksPassed, 1) << p.log.str();
    const auto barrel = std::find_if(
        world.entities.all.begin(), world.entities.all.end(),
        [](const auto& e) { return e.second.model == standin::HashOfName("p_barrel03x"); });
    ASSERT_NE(barrel, world.entities.all.end());
    EXPECT_EQ(barrel->second.position.x, 3.0f);
    EXPECT_EQ(barrel->second.position.z, 0.0f) << "fallen to the ground";

    world.entities.explosions.push_back({world.frame, {0, 0, 0}, 27});
    standin::GameEntity& car = world.entities.Create(standin::EntityKind::Vehicle, 0, {0, 0, 4});
    car.velocity = {0, 12, 0};
    standin::GameEntity& player = *world.entities.Find(world.entities.playerPed);
    player.inVehicle = car.handle;
    player.vehicleSeat = -1;
    PlayMore(
        "expect explosion 27\n"
        "expect explosion 27\n"  // already seen by the previous check
        "expect no-explosion 12\n"
        "expect speed-above 11\n"
        "expect speed-above 13\n"
        "expect height-above 3.5\n"
        "expect no-height-above 4.5\n",
        p);
    EXPECT_TRUE(p.played);
    EXPECT_EQ(p.run.checksPassed, 1 + 5) << p.log.str();
    EXPECT_EQ(p.run.checksFailed, 2) << p.log.str();
    EXPECT_NE(p.log.str().find("CHECK FAILED: line 2: explosion 27"), std::string::npos);
    EXPECT_NE(p.log.str().find("CHECK FAILED: line 5: speed-above 13"), std::string::npos);
}

// The player enters the nearest vehicle within reach and drives it; with none in reach they
// stay on foot and the log says so.
TEST(ScriptLanguage, EnterVehicleTakesTheNearestDriversSeat) {
    Played p;
    Play("frames 2\nplayer 0 0 0\nenter-vehicle\n", p);
    ASSERT_TRUE(p.session);
    EXPECT_TRUE(p.played);
    standin::World& world = p.session->world();
    const standin::GameEntity& player = *world.entities.Find(world.entities.playerPed);
    EXPECT_EQ(player.inVehicle, 0);
    EXPECT_NE(p.log.str().find("line 3: enter-vehicle: no vehicle within 10 m"), std::string::npos)
        << p.log.str();

    const std::int32_t far =
        world.entities.Create(standin::EntityKind::Vehicle, 0, {9, 0, 0}).handle;
    const std::int32_t near =
        world.entities.Create(standin::EntityKind::Vehicle, 0, {0, -6, 0}).handle;
    world.entities.Create(standin::EntityKind::Object, 0, {1, 0, 0});
    world.entities.Create(standin::EntityKind::Vehicle, 0, {0, 0, 12});  // out of reach
    PlayMore("enter-vehicle\n", p);
    EXPECT_EQ(player.inVehicle, near);
    EXPECT_EQ(player.vehicleSeat, -1);

    // Out beside the driver's door (the vehicle faces north, so to its west), then back to
    // where the player stood.
    PlayMore("leave-vehicle\n", p);
    EXPECT_EQ(player.inVehicle, 0);
    EXPECT_EQ(player.position.x, -1.5f);
    EXPECT_EQ(player.position.y, -6.0f);
    world.entities.Find(near)->exists = false;
    PlayMore("player 0 0 0\nenter-vehicle\n", p);
    EXPECT_EQ(player.inVehicle, far);
}

}  // namespace standin_script

namespace standin_script {

// The world log names what each entity is to an author, what the player held, where the
// camera looked and the planes, so a session can be replayed from the log alone.
TEST(WorldLog, NamesRolesControlsCameraAndPlanes) {
    Played p;
    Play(
        "frames 2\nkey tap F7\nframes 2\n"
        "control tap INPUT_GAME_MENU_ACCEPT\nframes 2\n"   // "Spawn Vehicle"
        "control tap INPUT_GAME_MENU_ACCEPT\nframes 2\n"   // "Car"
        "control tap INPUT_GAME_MENU_ACCEPT\nframes 60\n"  // the first car
        "object 3 20 0\nwater 1.5\ncamera -3 0 90\n"
        "control hold INPUT_MOVE_UP_ONLY\nframes 2\n",
        p);
    ASSERT_TRUE(p.session);
    ASSERT_TRUE(p.played) << p.log.str();
    std::ifstream file(ADDON_EXAMPLE_CONFIG);
    const nlohmann::json config = nlohmann::json::parse(file);
    const auto line = nlohmann::json::parse(standin::WorldLogLine(p.session->world(), &config));
    std::map<std::string, int> roles;
    for (const auto& entity : line["entities"]) {
        ++roles[entity["role"].get<std::string>()];
    }
    const std::map<std::string, int> expected = {
        {"base", 1},   {"body", 1},   {"wheel", 4},  {"exhaust", 2}, {"light", 4},
        {"driver", 1}, {"player", 1}, {"barrel", 1}, {"team", 4},
    };
    EXPECT_EQ(roles, expected);
    EXPECT_EQ(line["controls"], nlohmann::json::array({"INPUT_MOVE_UP_ONLY"}));
    EXPECT_EQ(line["camera"]["rotation"], nlohmann::json::array({-3.0, 0.0, 90.0}));
    EXPECT_EQ(line["ground"], 0.0);
    EXPECT_EQ(line["water"], 1.5);
    EXPECT_FALSE(line.contains("shore")) << "water everywhere has no shore";

    // Without the configuration the base and the driver are still told by their places;
    // the parts are only parts.
    roles.clear();
    const auto bare = nlohmann::json::parse(standin::WorldLogLine(p.session->world()));
    for (const auto& entity : bare["entities"]) {
        ++roles[entity["role"].get<std::string>()];
    }
    const std::map<std::string, int> unnamed = {{"base", 1},   {"part", 11},  {"driver", 1},
                                                {"player", 1}, {"barrel", 1}, {"team", 4}};
    EXPECT_EQ(roles, unnamed);

    // A shore: a point of its line and the unit direction out over the water; `water` with a
    // height alone takes it away again.
    PlayMore("water 2 beyond 0 10 -3 4\nframes 1\n", p);
    const auto shore = nlohmann::json::parse(standin::WorldLogLine(p.session->world()));
    EXPECT_EQ(shore["water"], 2.0);
    EXPECT_EQ(shore["shore"], nlohmann::json::parse(R"({"at":[0,10],"toward":[-0.6,0.8]})"));
    PlayMore("water 2\nframes 1\n", p);
    EXPECT_FALSE(
        nlohmann::json::parse(standin::WorldLogLine(p.session->world())).contains("shore"));
}

// The voices' timelines are what the Windows and Linux runs of the engine sound are compared
// by, so both must write a value as the plug-in handed it (a float's shortest decimal, not
// its double widening) and keep the voices apart in the order they were made.
TEST(AudioTimeline, OneLinePerCallVoicesInOrderValuesAsGiven) {
    using Kind = standin::AudioVoiceEvent::Kind;
    standin::AudioRecord audio;
    audio.voices.resize(2);
    auto event = [](Kind kind, int frame, float value = 0.0f, int buffer = -1) {
        standin::AudioVoiceEvent made{kind, frame, 100000u + 16u * static_cast<unsigned>(frame)};
        made.value = value;
        made.buffer = buffer;
        return made;
    };
    audio.voices[0].timeline = {event(Kind::Create, 3),
                                event(Kind::Volume, 3, 0.15f),
                                event(Kind::Submit, 3, 0.0f, 0),
                                event(Kind::Start, 3),
                                event(Kind::FrequencyRatio, 4, 1.0594631f),
                                event(Kind::Stop, 9),
                                event(Kind::Destroy, 9)};
    audio.voices[1].timeline = {event(Kind::Create, 9)};
    audio.voices[1].timeline[0].result = static_cast<std::int32_t>(0x88960001u);
    EXPECT_EQ(standin::AudioTimelineLines(audio),
              R"({"voice":0,"event":"create","frame":3,"tick":100048,"result":0}
{"voice":0,"event":"volume","frame":3,"tick":100048,"value":0.15,"result":0}
{"voice":0,"event":"submit","frame":3,"tick":100048,"buffer":0,"result":0}
{"voice":0,"event":"start","frame":3,"tick":100048,"result":0}
{"voice":0,"event":"frequency-ratio","frame":4,"tick":100064,"value":1.0594631,"result":0}
{"voice":0,"event":"stop","frame":9,"tick":100144,"result":0}
{"voice":0,"event":"destroy","frame":9,"tick":100144,"result":0}
{"voice":1,"event":"create","frame":9,"tick":100144,"result":-2003435519}
)");
    EXPECT_EQ(standin::AudioTimelineLines(standin::AudioRecord{}), "");
}

}  // namespace standin_script
