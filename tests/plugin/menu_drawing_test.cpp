// Where the menu draws at 1920 x 1080: a row is 54 pixels high.
#include <gtest/gtest.h>

#include "PluginSession.h"
#include "world/Streaming.h"

namespace test {
namespace {

constexpr float kW = 1920.0f;
constexpr float kH = 1080.0f;

class MenuDrawing : public PluginSession {
protected:
    void OpenCarPage(int cars) {
        const std::string config = ManyCars(cars);
        Start({}, &config);
        PressF7();
        Select();
        Select();
        ASSERT_EQ(Title(), "CAR");
    }
    std::vector<float> PlateRowsY() const {
        std::vector<float> ys;
        for (const auto& plate : Sprites("selection_box_bg_1c")) {
            ys.push_back(plate.y * kH);
        }
        return ys;
    }
    const DrawnText* Counter() const {
        texts_ = Texts();
        for (const auto& text : texts_) {
            if (text.align == "Right") {
                return &text;
            }
        }
        return nullptr;
    }
    std::string Indicator(float x, float y) const {
        for (const auto& item : session->world().hud.last) {
            if (item.isSprite && std::abs(item.sprite.x * kW - x) < 0.01f &&
                std::abs(item.sprite.y * kH - y) < 0.01f) {
                return item.sprite.texture;
            }
        }
        return "";
    }

private:
    mutable std::vector<DrawnText> texts_;
};

TEST_F(MenuDrawing, RowsCounterAndScrollerOfAFullWindow) {
    OpenCarPage(12);
    const auto rows = PlateRowsY();
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_NEAR(rows.front(), 269.0f, 0.01f);
    EXPECT_NEAR(rows.back(), 647.0f, 0.01f);
    const DrawnText* counter = Counter();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->body, "1 of 12");
    EXPECT_NEAR(counter->y * kH, 675.0f, 0.01f);
    EXPECT_NE(counter->markup.find("RIGHTMARGIN='1385'"), std::string::npos);
    EXPECT_NE(counter->markup.find("LETTERSPACING='-1'"), std::string::npos);
    EXPECT_EQ(Indicator(312.5f, 688.5f), "scroller_arrow_bottom");
    EXPECT_EQ(Indicator(312.5f, 227.5f), "scroller_line_up");
    EXPECT_NEAR(Sprites("scroller_left_bottom")[0].y * kH, 688.5f, 0.01f);
}

TEST_F(MenuDrawing, ScrollingWindowKeepsTheCursorOnTheLastRow) {
    OpenCarPage(12);
    for (int i = 0; i < 10; ++i) {
        Down();
    }
    EXPECT_EQ(Description(), "Spawn Car 11");  // cursor 10
    EXPECT_EQ(RowLabels(), (std::vector<std::string>{"Car 04", "Car 05", "Car 06", "Car 07",
                                                     "Car 08", "Car 09", "Car 10", "Car 11"}));
    EXPECT_EQ(HighlightRow(), 7);
    EXPECT_EQ(Indicator(312.5f, 227.5f), "scroller_arrow_top");
    EXPECT_EQ(Indicator(312.5f, 688.5f), "scroller_arrow_bottom");
    Down();
    EXPECT_EQ(Indicator(312.5f, 688.5f), "scroller_line_down") << "the cursor is on the last";
    EXPECT_EQ(Counter()->body, "12 of 12");
}

TEST_F(MenuDrawing, ExactlyEightRowsShowLinesWhateverTheCursor) {
    OpenCarPage(8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Indicator(312.5f, 227.5f), "scroller_line_up");
        EXPECT_EQ(Indicator(312.5f, 688.5f), "scroller_line_down");
        Down();
    }
}

TEST_F(MenuDrawing, EmptyPageReadsOneOfZero) {
    OpenCarPage(0);
    EXPECT_TRUE(PlateRowsY().empty());
    EXPECT_EQ(Description(), "");
    EXPECT_EQ(Counter()->body, "1 of 0");
    EXPECT_NEAR(Counter()->y * kH, 243.0f, 0.01f);
    EXPECT_EQ(HighlightRow(), 0);
    EXPECT_EQ(CountSprites("inkroller_1a"), 1);
    EXPECT_EQ(Title(), "CAR");
    Select();
    Down();
    Up();
    EXPECT_EQ(Title(), "CAR") << "input on an empty page is ignored";
}

TEST_F(MenuDrawing, HeaderTextsAndEveryFrameAnew) {
    Start();
    PressF7();
    const auto texts = Texts();
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0].body, "ADDON VEHICLES");
    EXPECT_EQ(texts[0].size, 45);
    EXPECT_NEAR(texts[0].y * kH, 81.25f, 0.01f);
    EXPECT_NE(texts[0].markup.find("FACE='$title'"), std::string::npos);
    EXPECT_EQ(texts[1].body, "Quillrun");
    EXPECT_EQ(texts[1].size, 22);
    const auto before = session->world().hud.last.size();
    Frames(1);
    EXPECT_EQ(session->world().hud.last.size(), before);
    // Every sprite is preceded by its draw-order call.
    int orders = 0, sprites = 0;
    for (const auto& call : session->Calls()) {
        if (call.frame == session->world().frame) {
            orders += call.name == "SET_SCRIPT_GFX_DRAW_ORDER" ? 1 : 0;
            sprites += call.name == "DRAW_SPRITE" ? 1 : 0;
        }
    }
    EXPECT_EQ(orders, sprites);
}

TEST_F(MenuDrawing, LabelsFromTheConfigurationCannotInjectMarkup) {
    const std::string config =
        R"({"Config": {"Vehicles": {"A<FONT SIZE='99'>B&lt;": {"type": "car"}}}})";
    Start({}, &config);
    PressF7();
    Select();
    Select();
    ASSERT_EQ(RowLabels().size(), 1u);
    // The ampersand too: a name holding "&lt;" shows those four characters, not "<".
    EXPECT_EQ(RowLabels()[0], "A&lt;FONT SIZE='99'&gt;B&amp;lt;");
    ::testing::internal::CaptureStdout();
    Select();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Vehicle selected: A<FONT SIZE='99'>B&lt;\n");
}

// The menu's sprites come from two texture dictionaries the game streams in when asked. The
// plug-in asks as the menu first opens and never waits for them: the first frames after F7
// show the texts, then the panel, header, scroller and highlight once both are in, and no
// sprite is ever drawn from a dictionary not in.
TEST_F(MenuDrawing, TheFirstFramesAfterF7ShowTheTextsThenTheSpritesOnceStreamedIn) {
    Start();
    PressF7();
    EXPECT_EQ(Title(), "ADDON VEHICLES");
    EXPECT_EQ(RowLabels().size(), 3u);
    EXPECT_EQ(CountSprites("inkroller_1a"), 0);
    EXPECT_EQ(HighlightRow(), -1);
    int frames = 1;
    while (CountSprites("inkroller_1a") == 0 && frames < 10) {
        Frames(1);
        ++frames;
    }
    EXPECT_LE(frames, 3) << "a frame or two of streaming";
    EXPECT_EQ(HighlightRow(), 0);
    for (const char* texture : {"menu_header_1a", "menu_bar", "scroller_left_top",
                                "scroller_line_up", "scroller_line_down", "crafting_highlight_b"}) {
        EXPECT_EQ(CountSprites(texture), 1) << texture;
    }
    EXPECT_EQ(CountSprites("selection_box_bg_1c"), 3);
    EXPECT_EQ(session->world().hud.spritesNotDrawn, 0);
}

// While a dictionary is late the menu works as text: the cursor moves (the description says
// where), and the highlight frame appears on that row once its dictionary is in; the other
// dictionary's sprites are drawn as soon as it is. Late is not lost: no line.
TEST_F(MenuDrawing, TheMenuWorksAsTextWhileADictionaryIsLate) {
    Start();
    standin::SetArrivesLate(session->world().streaming, standin::AssetKind::TextureDictionary,
                            "menu_textures", 2000);
    ::testing::internal::CaptureStderr();
    PressF7();
    Frames(5);
    const std::string first = Description();
    Down();
    EXPECT_NE(Description(), first) << "the cursor moved";
    EXPECT_EQ(CountSprites("inkroller_1a"), 1) << "the other dictionary is in";
    EXPECT_EQ(HighlightRow(), -1);
    Frames(2000 / 16);
    EXPECT_EQ(HighlightRow(), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// A dictionary that never comes: the menu goes on as text with the other's sprites, one line
// says so after 5 s of game time and is not repeated; should it come after all, its sprites
// are drawn from then on.
TEST_F(MenuDrawing, ADictionaryThatNeverLoadsLeavesTheMenuAsTextWithOneLine) {
    Start();
    standin::SetNeverLoads(session->world().streaming, standin::AssetKind::TextureDictionary,
                           "menu_textures", true);
    ::testing::internal::CaptureStderr();
    PressF7();
    Frames(4 * 63);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "not yet 5 s";
    ::testing::internal::CaptureStderr();
    Frames(2 * 63);
    Select();
    EXPECT_EQ(Title(), "SPAWN VEHICLE") << "the menu still works";
    Frames(10 * 63);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "AddonVehicles: texture dictionary \"menu_textures\" has not loaded in 5 s; its "
              "sprites are left out until it does\n");
    EXPECT_EQ(HighlightRow(), -1);
    EXPECT_EQ(CountSprites("inkroller_1a"), 1);
    EXPECT_EQ(session->world().hud.spritesNotDrawn, 0);

    standin::SetNeverLoads(session->world().streaming, standin::AssetKind::TextureDictionary,
                           "menu_textures", false);
    Frames(3);
    EXPECT_EQ(HighlightRow(), 0);
}

}  // namespace
}  // namespace test
