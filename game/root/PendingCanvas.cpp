/*
 * Drives a loading bar and a cycling dots label with two tweens, one per widget. Progress from the
 * steps and from the reveal is scaled to one range of points and goes through MoveBar, which
 * replaces the running bar tween. Enabling the object starts the dots; disabling it kills both
 * tweens. Build therefore wires the widgets while the root is inactive.
 */
#include "game/root/PendingCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {

// Above the screens, below the reveal cover.
constexpr int kSortingOrder = 20000;

} // namespace

void PendingCanvas::OnEnable() {
    StartDots();
}

void PendingCanvas::OnDisable() {
    dotSequence_.Kill();
    barTween_.Kill();
}

// Leaves a running cycle alone, so a second call can't stack another on the same label. The word
// is copied into the callbacks here, so a later change of loadingWord shows only once the cycle is
// started anew.
void PendingCanvas::StartDots() {
    if (!loadingText || dotSequence_.IsActive()) {
        return;
    }
    engine::Ref<engine::Text> label = loadingText;
    auto show = [label, word = loadingWord](const char* dots) {
        return [label, text = word + " " + dots] {
            // The sequence loops without end, so each callback checks that the label still exists.
            if (label) {
                label->SetText(text);
            }
        };
    };
    dotSequence_ = engine::Tweens::Sequence();
    dotSequence_.AppendCallback(show("."))
        .AppendInterval(kDotSeconds)
        .AppendCallback(show(".."))
        .AppendInterval(kDotSeconds)
        .AppendCallback(show("..."))
        .AppendInterval(kDotSeconds)
        .SetLoops(-1)
        .SetTarget(*this);
}

void PendingCanvas::InitializeLoadingBar() {
    gameObject().SetActive(true);
    currentProgress_ = 0;
    shownProgress_ = 0;
    if (slider) {
        slider->SetMaxValue(100);
        slider->SetValue(0);
    }
}

// The duration comes from the distance between the last target and the new one, not from where the
// bar stands: 0 to 45 takes 0.45 seconds. An interrupted move continues from its current position.
void PendingCanvas::MoveBar(float target) {
    barTween_.Kill();
    if (slider) {
        float seconds = std::fabs(target - shownProgress_) * kSecondsPerPoint;
        barTween_ = engine::UITweens::Value(*slider, target, seconds);
        barTween_.SetEase(engine::Ease::OutQuad);
    }
    shownProgress_ = target;
    // Only ShowReveal can get here: UpdateSlider's targets stop at kStepsShare.
    if (target >= 100) {
        dotSequence_.Kill();
    }
}

// A target of 50 puts the bar at 45, and 100 puts it at 90. Only the bar's value is clamped;
// currentProgress_ keeps the target as given and is set before the event, so handlers read the new
// value. Each call with 100 or more raises the event again.
void PendingCanvas::UpdateSlider(float targetProgress) {
    MoveBar(std::clamp(targetProgress, 0.f, 100.f) * kStepsShare / 100);
    currentProgress_ = targetProgress;
    if (targetProgress >= 100) {
        OnLoadComplete.Raise();
    }
}

// Half of the reveal gives 90 + 0.5 * 10 = 95.
void PendingCanvas::ShowReveal(float done) {
    MoveBar(kStepsShare + std::clamp(done, 0.f, 1.f) * (100 - kStepsShare));
}

PendingCanvas* PendingCanvas::Build(std::string loadingWord) {
    auto* root = engine::GameObject::CreateUI("PendingCanvas");
    // Stays inactive until the references below are set: OnEnable calls StartDots, which gives up
    // without a label.
    root->SetActive(false);
    auto& rt = *root->transform().rectTransform();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.Stretch();
    root->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
    root->AddComponent<engine::Image>()->SetColor(engine::Color::FromRgba8(246, 231, 200));

    // The bar: a track with a fill that stretches to the value.
    auto* bar = UIFactory::Rect("slider", &root->transform(), {520, 36}, {0, -360});
    bar->AddComponent<engine::Image>()->SetColor(engine::Color::FromRgba8(214, 196, 170));
    auto* fillArea = UIFactory::Fill("Fill Area", &bar->transform(), {6, 6}, {-6, -6});
    auto* fill = UIFactory::Fill("Fill", &fillArea->transform());
    fill->AddComponent<engine::Image>()->SetColor(engine::Color::FromRgba8(226, 120, 96));
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->SetInteractable(false);
    slider->SetFillRect(fill->transform().rectTransform());

    auto* label = UIFactory::Rect("loadingText", &root->transform(), {520, 60}, {0, -290});
    auto* text = label->AddComponent<engine::Text>();
    text->SetFontSize(34);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    text->SetText(loadingWord + " .");

    auto* canvas = root->AddComponent<PendingCanvas>();
    canvas->loadingWord = std::move(loadingWord);
    canvas->slider = slider;
    canvas->loadingText = text;
    root->SetActive(true);
    return canvas;
}

} // namespace game
