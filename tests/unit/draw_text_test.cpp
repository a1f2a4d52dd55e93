#include "UnitSession.h"
#include "runtime/Drawing.h"
#include "runtime/Routines.h"

namespace test {
namespace unit_draw_text {

class DrawTextTest : public UnitSession {
protected:
    std::string Markup() const {
        return LastCall(static_cast<std::uint64_t>(Native::VAR_STRING)).Arguments()[2];
    }
    float DrawnX() const {
        return LastCall(static_cast<std::uint64_t>(Native::BG_DISPLAY_TEXT)).Arguments()[1];
    }
};

TEST_F(DrawTextTest, RightAlignedTextEndsAtItsMargin) {
    // The right edge is set by the margin, 1920 - 535 = 1385, while the text itself is drawn from
    // x = 0.
    DrawText("3 of 12", kFontBody, 144, 144, 144, 230, kJustifyRight, 20, 535.0f, 675.0f, -1);
    EXPECT_EQ(Markup(),
              "<TEXTFORMAT RIGHTMARGIN='1385'><P ALIGN='Right'><FONT FACE='$body' "
              "LETTERSPACING='-1' SIZE='20'>~s~3 of 12</FONT></P><TEXTFORMAT>");
    EXPECT_EQ(DrawnX(), 0.0f);
    const auto& colour = LastCall(static_cast<std::uint64_t>(Native::BG_SET_TEXT_COLOR));
    EXPECT_EQ(colour.Arguments().dump(), "[144,144,144,230]");
}

TEST_F(DrawTextTest, CentredTextStartsLeftOfTheScreen) {
    DrawText("ADDON VEHICLES", kFontTitle, 245, 245, 245, 255, kJustifyCenter, 45, 312.5f, 81.25f,
             0);
    // 625 / 1920 - 1 is about -0.674, or 1295 pixels left of the screen.
    EXPECT_FLOAT_EQ(DrawnX(), 2.0f * 312.5f / 1920.0f - 1.0f);
    EXPECT_LT(DrawnX(), 0.0f);
    // The box runs from there to the right edge: its middle is x = 312.5 pixels.
    EXPECT_FLOAT_EQ((DrawnX() * 1920.0f + 1920.0f) / 2.0f, 312.5f);
    EXPECT_NE(Markup().find("ALIGN='Center'><FONT FACE='$title'"), std::string::npos);
    EXPECT_NE(Markup().find("RIGHTMARGIN='0'"), std::string::npos);
}

TEST_F(DrawTextTest, SizeFollowsANarrowerGameWindow) {
    gameWindowWidth = 1280;
    // The size scales with the window's width and is cut, not rounded: 22 * 1280 / 1920 is 14.67
    // and gives 14.
    for (auto [size, expected] : {std::pair{45, "SIZE='30'"}, std::pair{22, "SIZE='14'"}}) {
        DrawText("x", kFontBody, 0, 0, 0, 0, kJustifyLeft, size, 98.0f, 253.0f, 0);
        EXPECT_NE(Markup().find(expected), std::string::npos) << Markup();
    }
}

TEST_F(DrawTextTest, PercentSInTheTextIsNotExpanded) {
    DrawText("100%s done %s", kFontBody, 0, 0, 0, 0, kJustifyLeft, 22, 98.0f, 253.0f, 0);
    EXPECT_NE(Markup().find("~s~100%s done %s</FONT>"), std::string::npos) << Markup();
    EXPECT_NE(Markup().find("RIGHTMARGIN='0'><P ALIGN='Left'><FONT FACE='$body'"),
              std::string::npos);
    EXPECT_FLOAT_EQ(DrawnX(), 98.0f / 1920.0f);
}

TEST(FontTable, HoldsTheGameFontsInOrder) {
    EXPECT_STREQ(FontTable[0], "body");
    EXPECT_STREQ(FontTable[9], "FixedWidthNumbers");
    EXPECT_STREQ(FontTable[16], "title");
    EXPECT_STREQ(FontTable[17], "wantedPostersGeneric");
}

}  // namespace unit_draw_text
}  // namespace test
