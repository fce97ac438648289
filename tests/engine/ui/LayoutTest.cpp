#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;
using namespace engine::uitest;

namespace {

struct LayoutTest : UiFixture {
    GameObject* box = nullptr;
    std::vector<GameObject*> kids;

    // A 300 x 400 box with children of the given sizes.
    void Build(std::initializer_list<Vec2> sizes) {
        box = MakeRect("box", nullptr, {10, 20}, {300, 400});
        for (Vec2 s : sizes) {
            kids.push_back(MakeRect("kid" + std::to_string(kids.size()), &box->transform(), {}, s));
        }
    }
    // A child's rect in the box's top-left frame: x from the left edge, y down from the top.
    Rect InBox(int i) {
        Rect w = kids[static_cast<size_t>(i)]->transform().rectTransform()->worldRect();
        Rect b = box->transform().rectTransform()->worldRect();
        return Rect(w.x - b.x, b.yMax() - w.yMax(), w.width, w.height);
    }
};

TEST_F(LayoutTest, VerticalGroupStacksWithPaddingSpacingAndAlignmentSkippingInactive) {
    Build({{100, 50}, {80, 30}, {60, 40}});
    auto* group = box->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({.left = 5, .right = 7, .top = 10, .bottom = 3});
    group->SetSpacing(4);
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandHeight(false);
    group->SetChildAlignment(TextAnchor::UpperCenter);
    kids[1]->SetActive(false);
    Frame();
    // Centred in the 288 px between the paddings.
    EXPECT_EQ(InBox(0), Rect(5 + (288 - 100) / 2.f, 10, 100, 50));
    EXPECT_EQ(InBox(2), Rect(5 + (288 - 60) / 2.f, 64, 60, 40));
    EXPECT_FLOAT_EQ(group->preferredHeight(), 10 + 50 + 4 + 40 + 3);

    // Switching a child on is noticed without any call.
    kids[1]->SetActive(true);
    Frame();
    EXPECT_FLOAT_EQ(InBox(1).y, 64);
    EXPECT_FLOAT_EQ(InBox(2).y, 98);

    // Sibling order is layout order.
    kids[2]->transform().SetSiblingIndex(0);
    Frame();
    EXPECT_FLOAT_EQ(InBox(2).y, 10);
    EXPECT_FLOAT_EQ(InBox(0).y, 54);
}

TEST_F(LayoutTest, HorizontalGroupControlsAndExpandsChildSizes) {
    Build({{10, 10}, {10, 10}});
    auto* group = box->AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(10);
    kids[0]->AddComponent<LayoutElement>()->SetPreferredWidth(100);
    auto* flexible = kids[1]->AddComponent<LayoutElement>();
    flexible->SetPreferredWidth(50);
    flexible->SetFlexibleWidth(1);
    group->SetChildForceExpandWidth(false);
    Frame();
    // The flexible child takes the 140 px left over; heights fill the box.
    EXPECT_EQ(InBox(0), Rect(0, 0, 100, 400));
    EXPECT_EQ(InBox(1), Rect(110, 0, 190, 400));

    // Force-expand shares the spare room among all children.
    flexible->SetFlexibleWidth(-1);
    group->SetChildForceExpandWidth(true);
    Frame();
    EXPECT_EQ(InBox(0), Rect(0, 0, 170, 400));
    EXPECT_EQ(InBox(1), Rect(180, 0, 120, 400));
}

TEST_F(LayoutTest, DisabledGroupLeavesChildrenAndIgnoredChildrenAreLeftAlone) {
    Build({{100, 50}, {100, 50}, {100, 50}});
    auto* group = box->AddComponent<VerticalLayoutGroup>();
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandHeight(false);
    kids[1]->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    kids[1]->transform().rectTransform()->SetAnchoredPosition({200, 300});
    Frame();
    EXPECT_FLOAT_EQ(InBox(2).y, 50);
    EXPECT_EQ(kids[1]->transform().rectTransform()->anchoredPosition(), Vec2(200, 300));

    // Off: an animation may move the children and the group keeps out of it.
    group->SetEnabled(false);
    kids[0]->transform().rectTransform()->SetAnchoredPosition({0, -300});
    kids[2]->SetActive(false);
    Frame();
    // The child's bottom-left pivot sits 300 px below the top: its top edge is at 250.
    EXPECT_FLOAT_EQ(InBox(0).y, 250);
    // On again: everything is laid out as configured.
    group->SetEnabled(true);
    Frame();
    EXPECT_FLOAT_EQ(InBox(0).y, 0);
}

TEST_F(LayoutTest, GridFillsRowsFromTheCorner) {
    Build({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
    auto* grid = box->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({80, 60});
    grid->SetSpacing({10, 5});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    Frame();
    EXPECT_EQ(InBox(0), Rect(0, 0, 80, 60));
    EXPECT_EQ(InBox(2), Rect(180, 0, 80, 60));
    EXPECT_EQ(InBox(4), Rect(90, 65, 80, 60));
    EXPECT_FLOAT_EQ(grid->preferredHeight(), 125);

    grid->SetStartCorner(GridLayoutGroup::Corner::UpperRight);
    Frame();
    EXPECT_EQ(InBox(0), Rect(180, 0, 80, 60));
}

TEST_F(LayoutTest, ContentSizeFitterFollowsTheGroupAndImmediateRebuild) {
    Build({{100, 50}, {100, 70}});
    auto* group = box->AddComponent<VerticalLayoutGroup>();
    group->SetChildControlHeight(false);
    group->SetChildForceExpandHeight(false);
    group->SetSpacing(10);
    auto* fitter = box->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    RectTransform& rt = *box->transform().rectTransform();
    LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    EXPECT_FLOAT_EQ(rt.rect().height, 130);

    // A new child grows the box at the next layout pass.
    MakeRect("late", &box->transform(), {}, {10, 20});
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(rt.rect().height, 160);
}

TEST_F(LayoutTest, TextReportsItsPreferredSizeToLayouts) {
    Build({});
    auto* group = box->AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    GameObject* label = MakeRect("label", &box->transform(), {}, {10, 10});
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(20);
    text->SetText("hello world hello world hello world");
    Frame();
    // 300 px wide: "hello world hello world" (6 words of 55 + 6) wraps into two lines.
    EXPECT_FLOAT_EQ(label->transform().rectTransform()->rect().width, 300);
    EXPECT_FLOAT_EQ(label->transform().rectTransform()->rect().height, 48);
    EXPECT_FLOAT_EQ(text->preferredWidth(), 6 * 55 + 5 * 6);
    // New text re-lays the group out.
    text->SetText("hi");
    Frame();
    EXPECT_FLOAT_EQ(label->transform().rectTransform()->rect().height, 24);
}

} // namespace
