/*
 * Runs the UI controls against simulated pointer and key input and checks what the user would see:
 * tints, sprites, texts, values and change events. A test builds its objects with MakeRect, calls
 * Frame so the controls and layout settle, feeds input, and calls Frame again or uses Tap before
 * it looks at the result. Callbacks append to locals of the test, so both the order and the number
 * of notifications can be compared. The text test also swaps the shared render back end for one
 * that counts textures, and puts it back at the end.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UITweens.h"

using namespace engine;
using namespace engine::uitest;

namespace {

struct ControlsTest : UiFixture {
    // Collects the subscription handles, so they outlast the statement or loop pass that made
    // them.
    SubscriptionSet subs;
    // The world rect's centre serves directly as a pointer position: a tab at x = 200 that is 100
    // wide and high gives (250, 50).
    Vec2 Center(GameObject* go) { return go->transform().rectTransform()->worldRect().center(); }
};

TEST_F(ControlsTest, ButtonLooksPressedAndSwapsSprites) {
    GameObject* go = MakeRect("btn", nullptr, {0, 0}, {100, 100});
    auto* image = go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    Frame();
    input().PointerDown({50, 50});
    Frame();
    EXPECT_EQ(image->tintColor(), button->colors().pressedColor);
    input().PointerUp({50, 50});
    Frame();
    // The pointer still rests on the button after the release, so the tint goes to highlighted,
    // not back to normal.
    EXPECT_EQ(image->tintColor(), button->colors().highlightedColor);
    button->SetInteractable(false);
    // Read without a Frame in between: turning the button off must retint it at once.
    EXPECT_EQ(image->tintColor(), button->colors().disabledColor);
    // The image's own colour is untouched by the tint.
    EXPECT_EQ(image->color(), Color::White());

    auto normal = std::make_shared<Sprite>();
    auto pressed = std::make_shared<Sprite>();
    image->SetSprite(normal);
    button->SetInteractable(true);
    button->SetTransition(Selectable::Transition::SpriteSwap);
    // Only a pressed sprite is given, so the release must bring `normal` back even though the
    // pointer is still over the button.
    button->SetSpriteState({.pressedSprite = pressed});
    input().PointerDown({50, 50});
    Frame();
    EXPECT_EQ(image->sprite(), pressed);
    input().PointerUp({50, 50});
    Frame();
    EXPECT_EQ(image->sprite(), normal);
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
    GameObject* groupGo = MakeRect("tabs", nullptr, {0, 0}, {300, 100});
    auto* group = groupGo->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        GameObject* go =
            MakeRect("tab" + std::to_string(i), &groupGo->transform(), {100.f * i, 0}, {100, 100});
        go->AddComponent<Image>();
        GameObject* mark = MakeRect("mark", &go->transform(), {0, 0}, {10, 10});
        auto* t = go->AddComponent<Toggle>();
        t->SetGraphic(mark->AddComponent<Image>());
        t->SetGroup(group);
        // `i` is captured by value because the loop variable is gone when the callback runs;
        // `changes` is shared by the three toggles.
        subs += t->onValueChanged.Subscribe(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    toggles[0]->SetIsOn(true);
    Frame();
    Tap(Center(&toggles[2]->gameObject()));
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_FALSE(toggles[0]->isOn());
    // The mark's enabled flag follows isOn, which is how the user sees the state.
    EXPECT_FALSE(toggles[0]->graphic()->enabled());
    EXPECT_TRUE(toggles[2]->graphic()->enabled());
    // A click on the one that is on leaves it on.
    Tap(Center(&toggles[2]->gameObject()));
    EXPECT_TRUE(toggles[2]->isOn());
    // The old toggle reports off before the new one reports on. The second tap on toggle 2 adds no
    // entry, since nothing changed.
    EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "2+"}));
    // With switching off allowed, the same tap that was ignored above now leaves the group with
    // nothing on.
    group->SetAllowSwitchOff(true);
    Tap(Center(&toggles[2]->gameObject()));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ControlsTest, SliderFollowsThePointerAndClampsItsValue) {
    GameObject* go = MakeRect("slider", nullptr, {100, 100}, {200, 20});
    go->AddComponent<Image>();
    GameObject* fillArea = MakeRect("area", &go->transform(), {0, 0}, {200, 20});
    GameObject* fill = GameObject::CreateUI("fill", &fillArea->transform());
    fill->AddComponent<Image>();
    auto* slider = go->AddComponent<Slider>();
    slider->SetFillRect(fill->transform().rectTransform());
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    std::vector<float> values;
    subs += slider->onValueChanged.Subscribe([&](float v) { values.push_back(v); });
    Frame();
    // (150 - 100) / 200 is 0.25, which is 2.5 on the 0 to 10 range. That is a tie, so the 3
    // expected below also pins that ties round up.
    Tap({150, 110});
    EXPECT_FLOAT_EQ(slider->value(), 3); // 25 % of the way, rounded to a whole number
    // The fill follows the rounded value, 3 / 10, and not the pointer's own 0.25.
    EXPECT_FLOAT_EQ(fill->transform().rectTransform()->anchorMax().x, 0.3f);
    slider->SetValue(42);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    slider->SetValueWithoutNotify(5);
    // The callback receives the clamped 10 and not the 42 passed in; the 5 set without
    // notification is missing from the list.
    EXPECT_EQ(values, (std::vector<float>{3, 10}));
}

TEST_F(ControlsTest, InputFieldTakesTypedTextByItsRules) {
    GameObject* go = MakeRect("field", nullptr, {0, 0}, {300, 60});
    go->AddComponent<Image>();
    GameObject* label = MakeRect("label", &go->transform(), {0, 0}, {300, 60});
    auto* text = label->AddComponent<Text>();
    // The label covers the whole field, so it must not be a raycast target if taps are to land on
    // the field's own image.
    text->SetRaycastTarget(false);
    auto* field = go->AddComponent<InputField>();
    field->SetTextComponent(text);
    field->SetContentType(InputField::ContentType::IntegerNumber);
    field->SetCharacterLimit(4);
    std::vector<std::string> ended;
    subs += field->onEndEdit.Subscribe([&](const std::string& s) { ended.push_back(s); });
    Frame();

    input().TypeText("12");
    Frame();
    EXPECT_EQ(field->text(), ""); // not focused yet
    Tap({10, 10});
    EXPECT_TRUE(field->isFocused());
    input().TypeText("1a2-345");
    Frame();
    // The letter is refused, and so is the minus after digits, which leaves 12345; the limit of 4
    // then drops the 5. The "12" typed before the focus was discarded, not kept for later.
    EXPECT_EQ(field->text(), "1234");
    EXPECT_EQ(text->text(), "1234");
    input().KeyDown(KeyCode::Backspace);
    Frame();
    EXPECT_EQ(field->text(), "123");
    // A press elsewhere ends the edit.
    Tap({600, 600});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"123"}));

    field->SetContentType(InputField::ContentType::Standard);
    // A limit of 0 means no limit; otherwise nothing more could be typed below.
    field->SetCharacterLimit(0);
    Tap({10, 10});
    // Each of these syllables takes three bytes in UTF-8, so Backspace has to remove a whole
    // character and not a byte. The new text goes after the "123" kept from the first edit.
    input().TypeText("가나");
    Frame();
    input().KeyDown(KeyCode::Backspace);
    Frame();
    EXPECT_EQ(field->text(), "123가");
    input().KeyDown(KeyCode::Enter);
    Frame();
    EXPECT_EQ(ended.back(), "123가");
}

TEST_F(ControlsTest, DropdownListOpensInFrontAndChooses) {
    GameObject* go = MakeRect("lang", nullptr, {100, 600}, {200, 50});
    go->AddComponent<Image>();
    GameObject* caption = MakeRect("caption", &go->transform(), {0, 0}, {200, 50});
    auto* dd = go->AddComponent<Dropdown>();
    dd->SetCaptionText(caption->AddComponent<Text>());
    dd->AddOptions({"English", "한국어", "日本語"});
    // No option has the index -1, so any other value shows that the callback ran.
    int chosen = -1;
    subs += dd->onValueChanged.Subscribe([&](int v) { chosen = v; });
    // Something sorted later in front of the dropdown's area.
    GameObject* cover = MakeRect("cover", nullptr, {100, 450}, {200, 100});
    cover->AddComponent<Image>();
    int coverClicks = 0;
    subs += cover->AddComponent<Button>()->onClick.Subscribe([&] { ++coverClicks; });
    Frame();
    EXPECT_EQ(dd->captionText()->text(), "English");

    Tap({200, 625});
    // The taps below only make sense on an open list, so the test stops here if it is closed.
    ASSERT_TRUE(dd->IsExpanded());
    // The list opens below: item 2 sits 100 to 150 px under the dropdown's bottom edge.
    Tap({200, 475});
    EXPECT_EQ(chosen, 2);
    // The tap at y = 475 is also inside the cover, which spans 450 to 550. A count of 0 shows that
    // the list was in front and took the click.
    EXPECT_EQ(coverClicks, 0);
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(dd->captionText()->text(), "日本語");
    // A press outside an open list only closes it.
    Tap({200, 625});
    Tap({600, 100});
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(chosen, 2);
}

// Counts what reaches the back end.
class CountingBackend : public NullRenderBackend {
public:
    // The tests compare the sum of the two, so it does not matter whether new text arrives as a
    // fresh texture or as an update of the old one.
    int created = 0, updated = 0;
    uint32_t CreateTexture(const Bitmap& b) override {
        ++created;
        return NullRenderBackend::CreateTexture(b);
    }
    void UpdateTexture(uint32_t id, const Bitmap& b) override { ++updated; }
};

TEST_F(ControlsTest, TextRastersOncePerChangeAndFitsBest) {
    CountingBackend backend;
    // Set before the label exists, so its first raster is counted. The back end lives on the stack
    // and must be unset before the test returns; the checks here are EXPECTs, which do not leave
    // early.
    RenderModule::Get().SetBackend(&backend);
    GameObject* go = MakeRect("label", nullptr, {0, 0}, {200, 50});
    auto* text = go->AddComponent<Text>();
    text->SetText("hello");
    Frame(3);
    EXPECT_EQ(backend.created + backend.updated, 1);
    text->SetAlpha(0.5f); // fading does not raster again
    go->transform().rectTransform()->SetAnchoredPosition({30, 40});
    Frame(3);
    EXPECT_EQ(backend.created + backend.updated, 1);
    text->SetText("world");
    Frame(2);
    EXPECT_EQ(backend.created + backend.updated, 2);
    // A new red, green or blue needs a new raster, unlike alpha, which travels in the draw
    // command's tint.
    text->SetColor(Color(1, 0, 0, 0.5f));
    Frame();
    EXPECT_EQ(backend.created + backend.updated, 3);
    EXPECT_FLOAT_EQ(RenderModule::Get().lastFrame().commands().back().tint.a, 0.5f);

    // Best fit: the largest size whose wrapped lines fit 200 x 50.
    text->SetText("hello world hello");
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(10);
    text->SetResizeTextMaxSize(40);
    // Read without a Frame, so the size must be worked out on request from the settings just made.
    int size = text->cachedFontSize();
    EXPECT_LT(size, 40);
    EXPECT_GE(size, 10);
    EXPECT_TRUE(text->layout().fits);
    RenderModule::Get().SetBackend(nullptr);
}

TEST_F(ControlsTest, UiTweensFadeFillAndEndWithTheirTarget) {
    GameObject* go = MakeRect("bar", nullptr, {0, 0}, {100, 20});
    auto* image = go->AddComponent<Image>();
    image->SetType(Image::Type::Filled);
    auto* group = go->AddComponent<CanvasGroup>();
    DOFade(*image, 0, 0.5f);
    DOFillAmount(*image, 0.25f, 0.5f).SetEase(Ease::Linear);
    DOFade(*group, 0.2f, 0.5f);
    // Enough frames to outlast the half-second tweens, so the checks read their end values.
    Frame(40);
    EXPECT_NEAR(image->color().a, 0, 1e-4);
    EXPECT_NEAR(image->fillAmount(), 0.25f, 1e-4);
    EXPECT_NEAR(group->alpha(), 0.2f, 1e-4);

    DOFillAmount(*image, 1, 1);
    Frame(5);
    // Only the fill just started counts: the earlier fade and fill on this image have already
    // ended.
    EXPECT_EQ(Tweens::Kill(image), 1);
    GameObject* gone = MakeRect("gone", nullptr, {0, 0}, {1, 1});
    DOFade(*gone->AddComponent<Image>(), 0, 1);
    GameObject::Destroy(gone);
    Frame(70); // ends silently with its image
}

TEST_F(ControlsTest, AButtonFollowsTheCanvasGroupsAboveItAsTheyChange) {
    GameObject* outer = MakeRect("outer", nullptr, {0, 0}, {300, 300});
    auto* closed = outer->AddComponent<CanvasGroup>();
    closed->SetInteractable(false);
    GameObject* inner = MakeRect("inner", nullptr, {0, 0}, {300, 300});
    GameObject* go = MakeRect("btn", &inner->transform(), {0, 0}, {100, 100});
    go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    // Set by a later step and then used by the one after it, hence the captures by reference.
    CanvasGroup* own = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        bool interactable;
    };
    // The steps build on each other, each starting from the state the last one left, so they
    // cannot be reordered.
    const Step steps[] = {
        {"outside the closed group", [] {}, true},
        {"moved under it", [&] { inner->transform().SetParent(&outer->transform(), false); },
         false},
        {"the group disabled", [&] { closed->SetEnabled(false); }, true},
        {"enabled again", [&] { closed->SetEnabled(true); }, false},
        {"a nearer group that ignores the ones above",
         [&] {
             // The new group is interactable itself, so once it ignores its parents the closed
             // outer group no longer counts.
             own = inner->AddComponent<CanvasGroup>();
             own->SetIgnoreParentGroups(true);
         },
         true},
        {"which stops ignoring them", [&] { own->SetIgnoreParentGroups(false); }, false},
        {"the closed group opened", [&] { closed->SetInteractable(true); }, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        Frame();
        EXPECT_EQ(button->IsInteractable(), s.interactable);
    }
}

} // namespace
