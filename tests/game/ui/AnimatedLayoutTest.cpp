// The animated layout: children glide to their new places, one operation at a time, and
// nothing runs once the container is gone.

#include <gtest/gtest.h>

#include "engine/core/RectTransform.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/ui/AnimatedLayoutGroup.h"
#include "tests/game/ui/ScreensFixture.h"

namespace game {
namespace {

// The cases run timed moves, an insertion and a removal on a vertical list of four 200 by 50 rows,
// and check sibling order, position and scale as frames pass. The constructor builds the list,
// then Run starts a group operation as a task and the driver advances time until the result can be
// read. The owner of those tasks is an object apart from the list, so destroying the group does
// not destroy the component the task was started on.
struct AnimatedLayoutTest : uitest::EngineFixture {
    engine::GameObject* canvas = UIFactory::Fill("canvas", nullptr);
    engine::GameObject* list = UIFactory::Rect("list", &canvas->transform(), {200, 400});
    AnimatedLayoutGroup* group = nullptr;
    std::vector<engine::Transform*> rows;
    engine::Component* owner =
        engine::GameObject::Create("owner")->AddComponent<engine::LayoutElement>();

    AnimatedLayoutTest() {
        canvas->AddComponent<engine::Canvas>();
        auto* layout = list->AddComponent<engine::VerticalLayoutGroup>();
        // The list is 400 high and its rows need 4 x 50 = 200, so both settings are off to keep
        // the spare height from stretching them.
        layout->SetChildControlHeight(false);
        layout->SetChildForceExpandHeight(false);
        for (int i = 0; i < 4; ++i) {
            auto* row = UIFactory::Rect("row" + std::to_string(i), &list->transform(), {200, 50});
            row->AddComponent<engine::LayoutElement>()->SetPreferredHeight(50);
            rows.push_back(&row->transform());
        }
        group = list->AddComponent<AnimatedLayoutGroup>();
        // The rows need a layout pass before Y() returns their real places.
        driver.Frames(2);
    }
    float Y(int row) const { return rows[static_cast<size_t>(row)]->localPosition().y; }
    void Run(engine::Task<> task) { engine::StartTask(*owner, std::move(task)); }
};

TEST_F(AnimatedLayoutTest, AMoveGlidesAndASecondRequestMeanwhileIsDropped) {
    // Both places are read before the move: row 0 should end where row 3 stood, and row 1 should
    // rise to where row 0 stood.
    const float top = Y(0), last = Y(3);
    Run(group->MoveToIndexWithAnimation(rows[0], 99));
    driver.Frames(2);
    EXPECT_TRUE(group->isAnimating());
    // The sibling index is already final while the position is still between the two ends, so the
    // order changes first and the glide follows it.
    EXPECT_EQ(rows[0]->GetSiblingIndex(), 3) << "an index past the end is the end";
    EXPECT_NE(Y(0), last) << "on its way, not there yet";
    EXPECT_NE(Y(0), top);
    // Row 1 moved up to index 0 when row 0 left. Had this request been obeyed, it would end at
    // index 3.
    Run(group->MoveToLastWithAnimation(rows[1]));
    driver.Wait(1);
    EXPECT_FALSE(group->isAnimating());
    EXPECT_EQ(rows[1]->GetSiblingIndex(), 0) << "the request during the move was dropped";
    EXPECT_NEAR(Y(0), last, 0.5f);
    EXPECT_NEAR(Y(1), top, 0.5f);
    EXPECT_NEAR(rows[1]->localScale().x, 1, 1e-3) << "the pulse settles";

    // The order is now 1, 2, 3, 0, so row 2 stands at index 1 and an index below zero, taken as 0,
    // is a real move.
    Run(group->MoveToIndexWithAnimation(rows[2], -3));
    driver.Wait(1);
    EXPECT_EQ(rows[2]->GetSiblingIndex(), 0);
}

TEST_F(AnimatedLayoutTest, InsertGrowsInAndRemoveShrinksAway) {
    auto* extra = UIFactory::Rect("extra", &canvas->transform(), {200, 50});
    extra->AddComponent<engine::LayoutElement>()->SetPreferredHeight(50);
    // The new row starts under the canvas, so the insertion has to change its parent as well as
    // its index.
    Run(group->InsertWithAnimation(&extra->transform(), 1));
    driver.Wait(1.5);
    EXPECT_EQ(extra->transform().parent(), &list->transform());
    EXPECT_EQ(extra->transform().GetSiblingIndex(), 1);
    EXPECT_NEAR(extra->transform().localScale().x, 1, 1e-3);

    Run(group->RemoveWithAnimation(rows[3]));
    driver.Wait(1);
    // Four rows plus the inserted one make five. A count of four shows that the removed row has
    // left the list and was not merely scaled down.
    EXPECT_EQ(list->transform().childCount(), 4);
    EXPECT_FALSE(group->isAnimating());
}

TEST_F(AnimatedLayoutTest, WithoutAGroupTheChildMovesAtOnceAndAfterDestructionNothingRuns) {
    auto* plain = UIFactory::Rect("plain", &canvas->transform(), {10, 10});
    auto* a = UIFactory::Rect("a", &plain->transform(), {10, 10});
    UIFactory::Rect("b", &plain->transform(), {10, 10});
    // No frame runs between this call and the check, so the index has to change from 0 to 1 within
    // the call itself.
    Run(AnimatedLayoutExtensions::AnimatedSetAsLastSibling(a->transform()));
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);

    // Destroyed in the middle of a move, the group ends it quietly and leaves the layout on.
    bool ended = false;
    // The flag is set after the co_await, so it shows that control came back to the waiting
    // caller. The lambda captures nothing: its pointers are copied into the coroutine frame, and
    // the flag refers to a local that outlives the frames run below.
    auto move = [](AnimatedLayoutGroup* g, engine::Transform* row, bool& done) -> engine::Task<> {
        auto run = g->MoveToIndexWithAnimation(row, 3);
        co_await std::move(run);
        done = true;
    };
    Run(move(group, rows[0], ended));
    driver.Frames(3);
    // Only the group component is destroyed. The list object and its vertical layout stay, which
    // is why they can still be read below.
    engine::GameObject::Destroy(group);
    driver.Frames(3);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(list->GetComponent<engine::VerticalLayoutGroup>()->enabled());
}

} // namespace
} // namespace game
