// A fixture that plays the player: loads the plug-in into the stand-in host, presses keys
// and controls, steps frames, and reads what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ManyCars.h"
#include "host/Session.h"
#include "platform/Native.h"
#include "world/Hud.h"

namespace test {

constexpr std::uint32_t kF7 = 118;
constexpr std::uint32_t kShift = 16;
constexpr std::uint32_t kAccept = 0x43DBF61F;
constexpr std::uint32_t kCancel = 0x308588E6;
constexpr std::uint32_t kUp = 0x911CB09E;
constexpr std::uint32_t kDown = 0x4403F97F;
// The control that warps the player into the vehicle's seat.
constexpr std::uint32_t kWarpControl = 0xCEFD9220;

// Rows of the "SPAWN VEHICLE" page, one a vehicle type.
constexpr int kCarRow = 0;
constexpr int kBikeRow = 1;
constexpr int kPlaneRow = 2;
constexpr int kJetRow = 3;
constexpr int kHeliRow = 4;
constexpr int kOspreyRow = 5;
constexpr int kCargobobRow = 6;
constexpr int kBoatRow = 7;
constexpr int kTankRow = 8;

inline bool Near(const standin::Vec3& a, const standin::Vec3& b) {
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f &&
           std::fabs(a.z - b.z) < 1e-4f;
}

struct DrawnText {
    std::string body;
    std::string align;
    int size;
    float x, y;  // as handed to the game: screen fractions
    std::string markup;
};

class PluginSession : public ::testing::Test {
protected:
    // Writes the configuration (or none), loads the plug-in and lets both routines start.
    void Start(standin::Options options = {}, const std::string* config = nullptr) {
        if (config != nullptr) {
            std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            std::replace(name.begin(), name.end(), '/', '_');
            configPath_ = ::testing::TempDir() + "/vehicleconfig-" + name + ".json";
            std::ofstream(configPath_) << *config;
            options.configFile = configPath_;
        } else if (options.configFile.empty() && useExampleConfig_) {
            options.configFile = ADDON_EXAMPLE_CONFIG;
        }
        session = std::make_unique<standin::Session>(options);
        ASSERT_TRUE(session->Load(ADDON_PLUGIN_PATH));
        ASSERT_TRUE(session->RunFrames(1));
    }

    void TearDown() override {
        if (session) {
            EXPECT_TRUE(session->Failures().empty()) << session->Failures().front();
            session.reset();
        }
    }

    void Frames(int count) { ASSERT_TRUE(session->RunFrames(count)); }
    // Steps frames until the condition holds, failing the test after `limit` frames.
    template <class Condition>
    void FramesUntil(Condition done, int limit, const char* what) {
        ASSERT_TRUE(session->RunUntil(done, limit)) << what << " within " << limit << " frames";
    }

    void PressF7() {
        session->QueueKey(kF7, true);
        session->QueueKey(kF7, false);
        Frames(1);
    }
    // Select and Back act on the release, the frame after the press.
    void Select() {
        session->TapControl(kAccept);
        Frames(2);
    }
    void Back() {
        session->TapControl(kCancel);
        Frames(2);
    }
    // Up and Down act on the press; the second frame lets the control go again.
    void Up() {
        session->TapControl(kUp);
        Frames(2);
    }
    void Down() {
        session->TapControl(kDown);
        Frames(2);
    }

    std::vector<DrawnText> Texts() const {
        std::vector<DrawnText> texts;
        for (const auto& item : session->world().hud.last) {
            if (item.isSprite) {
                continue;
            }
            const std::string& m = item.text.markup;
            const std::size_t start = m.find("~s~") + 3;
            const std::size_t end = m.rfind("</FONT>");
            texts.push_back(DrawnText{
                m.substr(start, end - start), standin::MarkupAttribute(m, "ALIGN"),
                std::stoi(standin::MarkupAttribute(m, "SIZE")), item.text.x, item.text.y, m});
        }
        return texts;
    }
    // The labels of the visible rows, top to bottom.
    std::vector<std::string> RowLabels() const {
        std::vector<std::string> labels;
        for (const auto& text : Texts()) {
            if (text.align == "Left") {
                labels.push_back(text.body);
            }
        }
        return labels;
    }
    std::string Title() const {
        const auto texts = Texts();
        return texts.empty() ? "" : texts[0].body;
    }
    // The description under the menu: tells which option the cursor is on.
    std::string Description() const {
        for (const auto& text : Texts()) {
            if (text.align == "Center" && text.size == 18) {
                return text.body;
            }
        }
        return "";
    }
    // The highlight frame's screen row (0 = first), from its left edge sprite.
    int HighlightRow() const {
        const auto edges = Sprites("crafting_highlight_l");
        if (edges.size() != 1) {
            return -1;
        }
        const float y = edges[0].y * static_cast<float>(session->world().screen.height);
        const float h = 0.05f * static_cast<float>(session->world().screen.height);
        return static_cast<int>((y - 269.0f) / h + 0.5f);
    }
    // The label of the highlighted row, on a page short enough not to scroll.
    std::string HighlightedLabel() const {
        const auto labels = RowLabels();
        const int row = HighlightRow();
        return row >= 0 && row < static_cast<int>(labels.size()) ? labels[row] : "";
    }
    // Moves the cursor of the page shown to the row labelled `label`.
    void MoveTo(const std::string& label) {
        for (int step = 0; step < 12 && HighlightedLabel() != label; ++step) {
            Down();
        }
        ASSERT_EQ(HighlightedLabel(), label) << "on " << Title();
    }
    // Selects a row whose action spawns or removes, and lets it finish: the menu draws
    // nothing while its routine waits inside the action.
    void SelectAndFinish(int limit = 200) {
        Select();
        FramesUntil([&] { return MenuShown(); }, limit, "the menu drawn again");
    }
    // From the root page (opening the menu if need be): "Spawn Vehicle", the type page at
    // `typeRow`, then the vehicle row `name`; back on the root page once it is built.
    void SpawnFromMenu(int typeRow, const std::string& name, int limit = 200) {
        if (!MenuShown()) {
            PressF7();
        }
        ASSERT_EQ(Title(), "ADDON VEHICLES");
        MoveTo("Spawn Vehicle");
        Select();
        for (int i = 0; i < typeRow; ++i) {
            Down();
        }
        Select();
        MoveTo(name);
        SelectAndFinish(limit);
    }
    // Spawned from the menu (SpawnFromMenu), the menu closed, and `settle` frames for the seat,
    // the engine and its sound to settle.
    void SpawnAndClose(int typeRow, const std::string& name, int settle) {
        SpawnFromMenu(typeRow, name);
        PressF7();
        Frames(settle);
    }
    // "Delete Vehicle" from the root page (opening the menu if need be); back on the root page
    // once the removal has finished.
    void DeleteFromMenu() {
        if (!MenuShown()) {
            PressF7();
        }
        ASSERT_EQ(Title(), "ADDON VEHICLES");
        MoveTo("Delete Vehicle");
        SelectAndFinish();
    }
    // The menu's title is drawn: its sprites follow once their dictionaries have streamed in,
    // a few frames after the first opening.
    bool MenuShown() const {
        const float height = static_cast<float>(session->world().screen.height);
        const auto texts = Texts();
        return std::any_of(texts.begin(), texts.end(), [&](const DrawnText& text) {
            return std::abs(text.y * height - 81.25f) < 0.01f;
        });
    }
    int CountSprites(const std::string& texture) const {
        int n = 0;
        for (const auto& item : session->world().hud.last) {
            n += item.isSprite && item.sprite.texture == texture ? 1 : 0;
        }
        return n;
    }
    std::vector<standin::SpriteDraw> Sprites(const std::string& texture) const {
        std::vector<standin::SpriteDraw> found;
        for (const auto& item : session->world().hud.last) {
            if (item.isSprite && item.sprite.texture == texture) {
                found.push_back(item.sprite);
            }
        }
        return found;
    }
    // Sounds played since the last call.
    std::vector<std::string> TakeSounds() {
        std::vector<std::string> played;
        auto& sounds = session->world().hud.sounds;
        for (const auto& sound : sounds) {
            if (!sound.stop) {
                played.push_back(sound.name);
            }
        }
        sounds.clear();
        return played;
    }

    // The player's controls by input name.
    void Hold(const char* control, bool held = true) {
        session->SetControl(standin::HashOfName(control), held);
    }
    // Pressed for a frame, then `frames` frames in all.
    void Tap(const char* control, int frames = 1) {
        session->TapControl(standin::HashOfName(control));
        Frames(frames);
    }

    // The world as the player's session leaves it.
    standin::World& World() { return session->world(); }
    standin::GameEntity& Player() { return World().entities.all.at(World().entities.playerPed); }
    // The one game vehicle in the world (the add-on vehicle's base), or null; a second one
    // fails the test.
    standin::GameEntity* Base() {
        standin::GameEntity* found = nullptr;
        for (auto& [handle, entity] : World().entities.all) {
            if (entity.exists && entity.kind == standin::EntityKind::Vehicle) {
                EXPECT_EQ(found, nullptr) << "a second vehicle, " << handle;
                found = &entity;
            }
        }
        return found;
    }
    // Every entity of the model that exists.
    std::vector<standin::GameEntity*> Props(const char* model) {
        std::vector<standin::GameEntity*> found;
        for (auto& [handle, entity] : World().entities.all) {
            if (entity.exists && entity.model == standin::HashOfName(model)) {
                found.push_back(&entity);
            }
        }
        return found;
    }

    std::unique_ptr<standin::Session> session;
    bool useExampleConfig_ = true;

private:
    std::string configPath_;
};

}  // namespace test
