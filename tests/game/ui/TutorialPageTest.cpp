// A tutorial page: its parts after the first are hidden before it opens and appear one by one
// once it is open; the first part is the page's own business and never touched.

#include <gtest/gtest.h>

#include "game/ui/UITutorial.h"
#include "tests/game/ui/ScreensFixture.h"

namespace game::uitest {
namespace {

struct TutorialPageTest : ScreensFixture {
    UITutorial* page = nullptr;
    engine::GameObject* parts[3] = {};

    TutorialPageTest() {
        auto* root = UIFactory::Fill("tutorialPage", &views->transform());
        page = root->AddComponent<UITutorial>();
        for (int i = 0; i < 3; ++i) {
            parts[i] = UIFactory::Rect("part" + std::to_string(i), &root->transform(), {100, 40});
        }
        root->SetActive(false);
        views->Add("tutorialPage", page);
    }
    int Shown() const {
        int n = 0;
        for (auto* part : parts) {
            n += part->activeSelf() ? 1 : 0;
        }
        return n;
    }
};

TEST_F(TutorialPageTest, PartsAfterTheFirstAppearOneByOneEachTimeItOpens) {
    // The owner hides the first part: the page leaves it hidden.
    parts[0]->SetActive(false);
    page->OpenImmediate();
    EXPECT_EQ(Shown(), 0) << "hidden before the page is open";
    ASSERT_TRUE(driver.RunUntil([&] { return parts[1]->activeSelf(); }, 120));
    EXPECT_FALSE(parts[0]->activeSelf());
    EXPECT_FALSE(parts[2]->activeSelf());
    driver.Wait(UITutorial::kRevealStep * 1.5);
    EXPECT_TRUE(parts[2]->activeSelf());
    EXPECT_FALSE(parts[0]->activeSelf());

    // Closed and opened again: the reveal starts over.
    page->Close();
    driver.Frames(2);
    parts[0]->SetActive(true);
    page->OpenImmediate();
    EXPECT_EQ(Shown(), 1) << "the first part only";
    ASSERT_TRUE(driver.RunUntil([&] { return parts[1]->activeSelf(); }, 120));
    EXPECT_EQ(Shown(), 2);
    driver.Wait(UITutorial::kRevealStep * 1.5);
    EXPECT_EQ(Shown(), 3);
}

} // namespace
} // namespace game::uitest
