// Where the menu draws at 1920 x 1080: a row is 54 pixels high.
#include <gtest/gtest.h>

#include "PluginSession.h"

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

}  // namespace
}  // namespace test
