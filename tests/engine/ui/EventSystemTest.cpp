#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"

using namespace engine;
using namespace engine::uitest;

namespace {

struct EventSystemTest : UiFixture {
    // A button with a counter of its clicks.
    Button* MakeButton(const std::string& name, Transform* parent, Vec2 pos, Vec2 size,
                       int* clicks) {
        GameObject* go = MakeRect(name, parent, pos, size);
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        subs += b->onClick.Subscribe([clicks] { ++*clicks; });
        return b;
    }
    SubscriptionSet subs;
};

// Records the events that reach it (and does not handle drags).
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
public:
    std::vector<std::string> seen;
    void OnPointerDown(PointerEventData&) override { seen.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { seen.push_back("up"); }
    void OnPointerEnter(PointerEventData&) override { seen.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { seen.push_back("exit"); }
};

TEST_F(EventSystemTest, ClickReachesTheFrontMostCanvasOnly) {
    int back = 0, front = 0, overlay = 0;
    MakeButton("back", nullptr, {100, 100}, {200, 200}, &back);
    GameObject* popupRoot = GameObject::CreateUI("Popup");
    auto* popup = popupRoot->AddComponent<Canvas>();
    popup->SetSortingOrder(320);
    MakeButton("front", &popupRoot->transform(), {150, 150}, {50, 50}, &front);
    Frame();

    Tap({160, 160});
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    Tap({120, 120}); // outside the front button: the back one gets it
    EXPECT_EQ(back, 1);

    // A higher sorting layer beats any order on a lower one.
    GameObject* waitRoot = GameObject::CreateUI("Waiting");
    auto* waiting = waitRoot->AddComponent<Canvas>();
    waiting->SetSortingLayerName("Waiting");
    waiting->SetSortingOrder(-5);
    MakeButton("spinner", &waitRoot->transform(), {0, 0}, {720, 1280}, &overlay);
    Frame();
    Tap({160, 160});
    EXPECT_EQ(overlay, 1);
    EXPECT_EQ(front, 1);
}

TEST_F(EventSystemTest, CanvasGroupsMasksAndTheInputSwitch) {
    int under = 0, over = 0;
    MakeButton("under", nullptr, {0, 0}, {300, 300}, &under);
    GameObject* panel = MakeRect("panel", nullptr, {0, 0}, {300, 300});
    auto* group = panel->AddComponent<CanvasGroup>();
    Button* top = MakeButton("over", &panel->transform(), {0, 0}, {300, 300}, &over);
    Frame();
    Tap({50, 50});
    EXPECT_EQ(over, 1);

    // Not blocking: the pointer goes through to what is behind.
    group->SetBlocksRaycasts(false);
    Tap({50, 50});
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 1);

    // Not interactable: the button is hit but does nothing.
    group->SetBlocksRaycasts(true);
    group->SetInteractable(false);
    Tap({50, 50});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);
    EXPECT_FALSE(top->IsInteractable());
    group->SetInteractable(true);

    // The input switch: nothing is hit and a press in progress is cancelled.
    input().PointerDown({50, 50});
    Frame();
    EXPECT_TRUE(EventSystem::Get().IsPointerOverGameObject());
    EventSystem::Get().SetInputEnabled(false);
    input().PointerUp({50, 50});
    Frame();
    EXPECT_EQ(over, 1);
    EXPECT_FALSE(EventSystem::Get().IsPointerOverGameObject());
    Tap({50, 50});
    EXPECT_EQ(over, 1);
    // A sheet of the device's own still takes the pointer, and only it.
    GameObject* sheetRoot = GameObject::CreateUI("Sheet");
    sheetRoot->AddComponent<Canvas>()->SetAboveInputSwitch(true);
    int sheet = 0;
    MakeButton("sheetButton", &sheetRoot->transform(), {0, 0}, {100, 100}, &sheet);
    Frame();
    Tap({50, 50});
    Tap({200, 200});
    EXPECT_EQ(sheet, 1);
    EXPECT_EQ(over, 1);
    GameObject::Destroy(sheetRoot);
    Frame();
    EventSystem::Get().SetInputEnabled(true);
    Tap({50, 50});
    EXPECT_EQ(over, 2);

    // A mask clips hits as it clips drawing.
    panel->SetActive(false);
    GameObject* window = MakeRect("window", nullptr, {400, 400}, {100, 100});
    window->AddComponent<RectMask2D>();
    int clipped = 0;
    MakeButton("wide", &window->transform(), {0, 0}, {300, 100}, &clipped);
    Frame();
    Tap({450, 450});
    Tap({650, 450});
    EXPECT_EQ(clipped, 1);
    EXPECT_EQ(EventSystem::Get().Raycast({650, 450}), nullptr);
}

TEST_F(EventSystemTest, EventsBubbleToTheFirstHandlingParent) {
    GameObject* parent = MakeRect("parent", nullptr, {0, 0}, {200, 200});
    auto* rec = parent->AddComponent<Recorder>();
    GameObject* child = MakeRect("child", &parent->transform(), {0, 0}, {100, 100});
    child->AddComponent<Image>();
    Frame();
    input().PointerMove({50, 50});
    Frame();
    input().PointerDown({50, 50});
    Frame();
    input().PointerUp({50, 50});
    Frame();
    input().PointerMove({600, 600});
    Frame();
    EXPECT_EQ(rec->seen, (std::vector<std::string>{"enter", "down", "up", "exit"}));
    // The image is a raycast target; without it nothing is over the UI.
    EXPECT_FALSE(EventSystem::Get().IsPointerOverGameObject());
    child->GetComponent<Image>()->SetRaycastTarget(false);
    input().PointerMove({50, 50});
    Frame();
    EXPECT_FALSE(EventSystem::Get().IsPointerOverGameObject());
}

TEST_F(EventSystemTest, AStillPointerIsLookedAtAgainWhenTheUiChanges) {
    input().PointerMove({50, 50});
    Frame();
    EXPECT_FALSE(EventSystem::Get().IsPointerOverGameObject());
    // Something appears under the pointer without it moving.
    int clicks = 0;
    Button* b = MakeButton("new", nullptr, {0, 0}, {100, 100}, &clicks);
    Frame();
    EXPECT_TRUE(EventSystem::Get().IsPointerOverGameObject());
    b->GetComponent<Image>()->SetRaycastTarget(false);
    Frame();
    EXPECT_FALSE(EventSystem::Get().IsPointerOverGameObject());
    b->GetComponent<Image>()->SetRaycastTarget(true);
    Frame();
    EXPECT_TRUE(EventSystem::Get().IsPointerOverGameObject());
    // Moved away from a still pointer: a press there finds it gone.
    b->transform().rectTransform()->SetAnchoredPosition({300, 300});
    Frame();
    input().PointerDown({50, 50});
    Frame();
    input().PointerUp({50, 50});
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(EventSystem::Get().IsPointerOverGameObject());
}

} // namespace
