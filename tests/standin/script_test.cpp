// The session script language the simulator and the Windows runner play.
#include <gtest/gtest.h>

#include <sstream>

#include "script/ScriptRunner.h"

namespace {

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

TEST(ScriptLanguage, BadLinesAreNamed) {
    std::string error;
    EXPECT_FALSE(standin::ParseScript("frames 2\n\nfly away\n", error));
    EXPECT_EQ(error, "line 3: unknown command \"fly\"");
    EXPECT_FALSE(standin::ParseScript("key F7\n", error));
    EXPECT_EQ(error, "line 1: \"key\" needs 2 word(s)");
    const auto ok = standin::ParseScript("# comment\n  echo hello  world # note\n", error);
    ASSERT_TRUE(ok);
    ASSERT_EQ(ok->size(), 1u);
    EXPECT_EQ((*ok)[0].rest, "hello  world");
}

TEST(ScriptLanguage, PlaysASessionAndCountsChecks) {
    std::string error;
    const auto script = standin::ParseScript(
        "frames 2\n"
        "key tap F7\n"
        "frames 1\n"
        "expect text ADDON VEHICLES\n"
        "expect sprite inkroller_1a\n"
        "expect no-sprite tick\n"
        "expect called DRAW_SPRITE\n"
        "expect sound NAV_UP\n"
        "wait 100\n",
        error);
    ASSERT_TRUE(script) << error;
    standin::Options options;
    options.configFile = ADDON_EXAMPLE_CONFIG;
    standin::Session session(options);
    ASSERT_TRUE(session.Load(ADDON_PLUGIN_PATH));
    std::ostringstream log;
    standin::ScriptRun run;
    run.log = &log;
    EXPECT_TRUE(standin::RunScript(*script, session, run)) << log.str();
    EXPECT_EQ(run.checksPassed, 4);
    EXPECT_EQ(run.checksFailed, 1);
    EXPECT_NE(log.str().find("CHECK FAILED: line 8: sound NAV_UP"), std::string::npos);
    EXPECT_EQ(session.world().frame, 3 + 7) << "wait 100 at 16 ms a frame runs 7 frames";
}

}  // namespace
