// Pages and rows, and the controller's page moves that a player cannot reach from the tree.
#include "UnitSession.h"
#include "menu/MenuController.h"

namespace test {
namespace unit_options {

TEST(Submenu, RowsKnowTheirIndexAndKind) {
    Submenu page;
    for (int i = 0; i < 4; ++i) {
        page.AddOption("row", "", nullptr);
    }
    bool flag = false;
    BoolOption* fifth = page.AddBoolOption("flag", "d", &flag, nullptr);
    SubmenuOption* sixth = page.AddSubmenuOption("more", "", 7);
    EXPECT_EQ(fifth->index, 4);
    EXPECT_TRUE(fifth->isBool && !fifth->isRegular && !fifth->isSubmenu);
    EXPECT_EQ(sixth->index, 5);
    EXPECT_EQ(sixth->targetId, 7);
    EXPECT_FALSE(sixth->action);
}

class Controller : public UnitSession {
protected:
    void SetUp() override {
        UnitSession::SetUp();
        menu = std::make_unique<MenuController>();
    }
    std::vector<std::string> Sounds() {
        std::vector<std::string> names;
        for (const auto& sound : session->world().hud.sounds) {
            if (!sound.stop) {
                names.push_back(sound.name);
            }
        }
        session->world().hud.sounds.clear();
        return names;
    }
    std::unique_ptr<MenuController> menu;
};

TEST_F(Controller, ReplacingAPageDropsAllItsRows) {
    // The token lives as long as anything of the old page holds it.
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = token;
    menu->AddSubmenu("A", "", 3, [token](Submenu* p) { p->AddOption("old", "", [token] {}); });
    token.reset();
    EXPECT_FALSE(watch.expired());
    menu->AddSubmenu("B", "b", 3, [](Submenu* p) { p->AddOption("new", "", nullptr); });
    EXPECT_TRUE(watch.expired()) << "the old page's rows and builder are gone";
    ASSERT_EQ(menu->pages.at(3).options.size(), 1u);
    EXPECT_EQ(menu->pages.at(3).options[0]->label, "new");
    EXPECT_EQ(menu->pages.at(3).title, "B");
}

TEST_F(Controller, EmptyBuilderMakesAnEmptyPageThatOpens) {
    menu->AddSubmenu("ROOT", "", 0, [](Submenu* p) { p->AddSubmenuOption("empty", "", 4); });
    menu->AddSubmenu("EMPTY", "", 4, nullptr);
    menu->GoToRootPage();
    menu->Select();
    ASSERT_EQ(menu->current->id, 4);
    EXPECT_TRUE(menu->current->options.empty());
    Sounds();
    menu->Select();
    menu->MoveDown();
    EXPECT_TRUE(Sounds().empty()) << "no option under the cursor: silently ignored";
}

TEST_F(Controller, SubmenuToAnUnregisteredPagePlaysSelectAndStays) {
    menu->AddSubmenu("ROOT", "", 0, [](Submenu* p) { p->AddSubmenuOption("nowhere", "", 99); });
    menu->GoToRootPage();
    menu->Select();
    EXPECT_EQ(menu->current->id, 0);
    EXPECT_TRUE(menu->history.empty());
    EXPECT_EQ(Sounds(), std::vector<std::string>{"SELECT"});
}

TEST_F(Controller, BoolOptionWithoutAFlagOnlyRunsItsAction) {
    int runs = 0;
    menu->AddSubmenu("ROOT", "", 0, [&runs](Submenu* p) {
        p->AddBoolOption("loose", "", nullptr, [&runs] { ++runs; });
    });
    menu->GoToRootPage();
    menu->Select();
    EXPECT_EQ(runs, 1);
}

TEST_F(Controller, GoToRootPageAfterASpawnRestoresTheEntryCursor) {
    menu->AddSubmenu("ROOT", "", 0, [](Submenu* p) {
        p->AddOption("x", "", nullptr);
        p->AddSubmenuOption("spawn", "", 1);
    });
    menu->AddSubmenu("TYPES", "", 1, [](Submenu* p) { p->AddSubmenuOption("car", "", 5); });
    menu->AddSubmenu("CARS", "", 5, [this](Submenu* p) {
        p->AddOption("a", "", nullptr);
        p->AddOption("b", "", [this] { menu->GoToRootPage(); });
    });
    EXPECT_EQ(menu->current, nullptr);
    menu->GoToRootPage();
    menu->MoveDown();
    menu->Select();  // to TYPES, root cursor 1 saved
    menu->Select();  // to CARS
    menu->MoveDown();
    menu->Select();  // "b" spawns, and spawning shows the root page
    EXPECT_EQ(menu->current->id, 0);
    EXPECT_EQ(menu->cursor, 1);
    // Nothing is left to go back to from the root page: a history kept under it would grow
    // by a page with every spawn for the life of the game.
    EXPECT_TRUE(menu->history.empty());
    EXPECT_EQ(Sounds().back(), "SELECT") << "Select still plays after the page changed";
}

}  // namespace unit_options
}  // namespace test
