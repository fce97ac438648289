// The list-cell generator: reuse, clone, hide, footers, skipped cells, one cell per frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/ui/GenerateCellsFromData.h"
#include "game/ui/UICellTemplate.h"
#include "tests/game/ui/ScreensFixture.h"

namespace game {
namespace {

// The cases fill a parent's children from a list of items and check which cells are reused, which
// are cloned and which are hidden. Fill hands Generate two callbacks, one that writes the item
// into the cell and one that flags a surplus cell as released, so both effects can be read from
// the cell afterwards. Cells come from BuildCell, which marks them as templates for further
// copies. The later cases cover fixed children at either end, children without the component, the
// frame-by-frame form and the form that takes only a count.
struct TestCell : engine::Component {
    std::string item;
    bool released = false;
};

struct GenerateCellsTest : uitest::EngineFixture {
    engine::GameObject* root = engine::GameObject::CreateUI("root");

    static engine::GameObject* BuildCell(engine::Transform* parent) {
        auto* go = engine::GameObject::CreateUI("cell", parent);
        go->AddComponent<TestCell>();
        // The builder passes itself along, so an object it makes is marked in turn and can serve
        // as a template too.
        UICellTemplate::Mark(*go, BuildCell);
        return go;
    }
    void AddCells(int n) {
        for (int i = 0; i < n; ++i) {
            BuildCell(&root->transform());
        }
    }
    // The generator's two numbers are the leading and trailing children to leave alone. With 0 and
    // 0 every child is open to the fill.
    std::vector<TestCell*> Fill(const std::vector<std::string>& items,
                                GenerateCellsFromData gen = GenerateCellsFromData(0, 0)) {
        return gen.Generate<std::string, TestCell>(
            items, *root, [](const std::string& item, TestCell& cell) { cell.item = item; },
            [](TestCell& cell) { cell.released = true; });
    }
    std::string NameAt(int i) const { return root->transform().GetChild(i)->gameObject().name(); }
    bool ActiveAt(int i) const { return root->transform().GetChild(i)->gameObject().activeSelf(); }
};

TEST_F(GenerateCellsTest, ReusesClonesAndHides) {
    AddCells(5);
    auto cells = Fill({"a", "b", "c"});
    ASSERT_EQ(cells.size(), 3u);
    // Five cells for three items: the first three are shown, and the last two are hidden and
    // released but stay in the parent.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ActiveAt(i), i < 3) << i;
    }
    EXPECT_EQ(NameAt(2), "cell_2");
    EXPECT_EQ(cells[1]->item, "b");
    EXPECT_TRUE(root->transform().GetChild(3)->gameObject().GetComponent<TestCell>()->released);
    EXPECT_TRUE(root->transform().GetChild(4)->gameObject().GetComponent<TestCell>()->released);

    // Seven items on five cells: all five are used again, the two hidden ones are switched back
    // on, and two clones are added at the end.
    auto more = Fill({"a", "b", "c", "d", "e", "f", "g"});
    ASSERT_EQ(more.size(), 7u);
    EXPECT_EQ(root->transform().childCount(), 7);
    EXPECT_EQ(&more[0]->gameObject(), &cells[0]->gameObject());
    EXPECT_EQ(NameAt(6), "cell_6");
    EXPECT_TRUE(ActiveAt(3));
    EXPECT_EQ(more[6]->item, "g");
    EXPECT_EQ(more[6]->transform().GetSiblingIndex(), 6);

    // An empty list is not a shortcut: all seven cells still have to be hidden.
    EXPECT_TRUE(Fill({}).empty());
    for (int i = 0; i < 7; ++i) {
        EXPECT_FALSE(ActiveAt(i)) << i;
    }
}

TEST_F(GenerateCellsTest, LeadingAndTrailingChildrenStayPut) {
    engine::GameObject::CreateUI("header", &root->transform());
    AddCells(1);
    engine::GameObject::CreateUI("footer", &root->transform());
    // The two clones go in before the footer, which gives header, three cells, footer. The number
    // in a name counts cells and not siblings, so child 3 is cell_2.
    auto cells = Fill({"a", "b", "c"}, GenerateCellsFromData(1, 1));
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(NameAt(0), "header");
    EXPECT_EQ(NameAt(3), "cell_2");
    EXPECT_EQ(NameAt(4), "footer");
    Fill({}, GenerateCellsFromData(1, 1));
    EXPECT_TRUE(ActiveAt(0));
    EXPECT_TRUE(ActiveAt(4));
}

TEST_F(GenerateCellsTest, ChildWithoutTheCellIsSkippedAndNoTemplateStops) {
    AddCells(1);
    engine::GameObject::CreateUI("plain", &root->transform());
    AddCells(1);
    // Items and children are paired by position. The second item meets the plain child and is
    // dropped, not passed on to the next cell, so the third item still lands on the third child.
    auto cells = Fill({"a", "b", "c"});
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->item, "a");
    EXPECT_EQ(cells[1]->item, "c");
    EXPECT_EQ(NameAt(1), "plain");

    // Without any cell to copy the fill ends with what it has, and says so.
    auto* bare = engine::GameObject::CreateUI("bare");
    engine::GameObject::CreateUI("plain", &bare->transform());
    std::vector<std::string> logged;
    int listener = engine::Log::AddListener(
        [&](engine::LogLevel, const std::string& line) { logged.push_back(line); });
    auto none = GenerateCellsFromData().Generate<std::string, TestCell>(
        std::vector<std::string>{"a", "b"}, *bare);
    // The listener holds a reference to the local vector, so it has to be removed before that
    // vector goes out of scope.
    engine::Log::RemoveListener(listener);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const std::string& line) {
        return line.find("No valid template found with component TestCell") != line.npos;
    }));
}

TEST_F(GenerateCellsTest, AsyncFillsOneCellPerFrameAndHidesSurplusLast) {
    AddCells(4);
    std::vector<engine::Ref<TestCell>> result;
    bool done = false;
    const std::vector<std::string> items{"a", "b"};
    GenerateCellsFromData::InitializeCell<std::string, TestCell> init =
        [](const std::string& item, TestCell& cell) { cell.item = item; };
    // The lambda is a named local because the coroutine reaches its captures through the lambda
    // object, which must outlive the task. Calling a temporary lambda would leave them dangling
    // after the first suspension.
    auto run = [&]() -> engine::Task<> {
        auto fill = GenerateCellsFromData().AsyncGenerate<std::string, TestCell>(
            items, engine::Ref<engine::GameObject>(root), init);
        result = co_await std::move(fill);
        done = true;
    };
    auto* owner = engine::GameObject::Create("owner")->AddComponent<TestCell>();
    engine::StartTask(*owner, run());
    // One frame is not enough for two items at one cell per frame, so the task is still open and
    // the cells past the second item have not been touched yet.
    driver.Frames(1);
    EXPECT_FALSE(done);
    EXPECT_TRUE(ActiveAt(3)) << "the surplus waits for the last item";
    driver.Frames(3);
    ASSERT_TRUE(done);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[1]->item, "b");
    EXPECT_FALSE(ActiveAt(2));
    EXPECT_FALSE(ActiveAt(3));
}

TEST_F(GenerateCellsTest, CountOnlyFormClonesTheFirstCell) {
    AddCells(2);
    // The first cell is switched off beforehand, so an active cells[3] shows that a clone is
    // turned on whatever the state of the cell it was copied from.
    root->transform().GetChild(0)->gameObject().SetActive(false);
    auto cells = GenerateCellsFromData().Generate(*root, 4);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(root->transform().childCount(), 4);
    EXPECT_TRUE(cells[3]->activeSelf());
    EXPECT_NE(cells[3]->GetComponent<TestCell>(), nullptr);
    // A smaller count hides the cells beyond it, just as a shorter list does.
    GenerateCellsFromData().Generate(*root, 1);
    EXPECT_FALSE(ActiveAt(1));
}

} // namespace
} // namespace game
