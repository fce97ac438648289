#include "game/ui/UIFocus.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/data/art/GameArt.h"
#include "game/ui/Localize_TMP.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {

// The shades reach this far past the hole, so they cover any window.
constexpr float kShadeReach = 4000;
constexpr engine::Vec2 kBalloon{600, 190};
constexpr float kBalloonGap = 76;
const engine::Color kShade = engine::Color(0, 0, 0, 0.72f);

// The text of a string id, kept as the label's id so that a change of language redoes it.
void SetLocalized(engine::Text& text, const std::string& id) {
    if (auto* localized = text.GetComponent<Localize_TMP>()) {
        localized->stringId = id;
    }
    text.SetText(StringTables::Current().Get(id));
}

// The target's centre in screen pixels (origin bottom-left).
engine::Vec2 ScreenPointOf(engine::GameObject& target) {
    if (auto* rect = target.transform().rectTransform()) {
        auto r = rect->worldRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    auto* camera = engine::Camera::main();
    if (camera == nullptr) {
        return {};
    }
    auto p = camera->WorldToScreenPoint(target.transform().position());
    return {p.x, p.y};
}

void Place(engine::GameObject* go, engine::Vec2 size, engine::Vec2 position) {
    if (go == nullptr) {
        return;
    }
    auto& rt = *go->transform().rectTransform();
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
}

} // namespace

UIFocus& UIFocus::SetTarget(engine::GameObject* target, float radius,
                            std::function<void()> onFocus) {
    return SetTarget(target, engine::Vec3{}, radius, std::move(onFocus));
}

UIFocus& UIFocus::SetTarget(engine::GameObject* target, engine::Vec3 offset, float radius,
                            std::function<void()> onFocus) {
    onFocus_ = std::move(onFocus);
    holeSize_ = radius;
    hole_ = {};
    if (target != nullptr) {
        hole_ = LocalPointOf(*target);
        hole_.x += offset.x;
        hole_.y += offset.y;
    }
    PlaceHole();
    return *this;
}

UIFocus& UIFocus::SetTarget(engine::GameObject* a, engine::GameObject* b, float radius,
                            std::function<void()> onFocus) {
    onFocus_ = std::move(onFocus);
    holeSize_ = radius;
    hole_ = {};
    if (a != nullptr && b != nullptr) {
        auto pa = LocalPointOf(*a);
        auto pb = LocalPointOf(*b);
        hole_ = {(pa.x + pb.x) / 2, (pa.y + pb.y) / 2};
    }
    PlaceHole();
    return *this;
}

engine::Vec2 UIFocus::LocalPointOf(engine::GameObject& target) const {
    // A button just shown may not have its place in its row yet.
    if (auto* parent = target.transform().parent(); parent && parent->rectTransform()) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*parent->rectTransform());
    }
    // From the overlay's screen rectangle rather than its transform: a closed overlay may still
    // be shrunk by its closing tween.
    auto* own = transform().rectTransform();
    auto screen = own->worldRect();
    auto size = own->rect();
    if (screen.width <= 0 || screen.height <= 0) {
        return {};
    }
    auto point = ScreenPointOf(target);
    return {(point.x - screen.x - screen.width / 2) * size.width / screen.width,
            (point.y - screen.y - screen.height / 2) * size.height / screen.height};
}

UIFocus& UIFocus::SetFocusHit(bool visible) {
    focusHit_ = visible;
    if (hitFocus) {
        hitFocus->SetActive(visible);
    }
    return *this;
}

void UIFocus::PlaceHole() {
    float s = holeSize_;
    float half = s / 2;
    float reach = kShadeReach;
    Place(shades_[0].get(), {2 * reach, reach}, {hole_.x, hole_.y + half + reach / 2});
    Place(shades_[1].get(), {2 * reach, reach}, {hole_.x, hole_.y - half - reach / 2});
    Place(shades_[2].get(), {reach, s}, {hole_.x - half - reach / 2, hole_.y});
    Place(shades_[3].get(), {reach, s}, {hole_.x + half + reach / 2, hole_.y});
    if (imgMask) {
        Place(&imgMask->gameObject(), {s, s}, hole_);
    }
    Place(hitFocus.get(), {s, s}, hole_);
}

UIFocus& UIFocus::ShowMsg(const std::string& message, const std::string& title) {
    if (!goMsg || !txtMsg || !txtTitle) {
        return *this;
    }
    goMsg->SetActive(!message.empty());
    SetLocalized(*txtMsg, message);
    SetLocalized(*txtTitle, title);
    txtTitle->transform().parent()->gameObject().SetActive(!title.empty());
    // Below a hole in the upper half, above one in the lower half, kept inside the screen.
    auto area = transform().rectTransform()->rect();
    float halfRoom = std::max(0.f, area.width / 2 - kBalloon.x / 2 - 10);
    float x = std::clamp(hole_.x, -halfRoom, halfRoom);
    float offset = holeSize_ / 2 + kBalloonGap + kBalloon.y / 2;
    float y = hole_.y > 0 ? hole_.y - offset : hole_.y + offset;
    Place(goMsg.get(), kBalloon, {x, y});
    goMsg->transform().SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(goMsg->transform(), 1.f, 0.3f).SetEase(engine::Ease::OutBack);
    return *this;
}

UIFocus& UIFocus::FocusEffect() {
    if (!imgMask) {
        return *this;
    }
    auto& ring = imgMask->transform();
    engine::Tweens::Kill(&ring);
    ring.SetLocalScale({1, 1, 1});
    engine::Tweens::Sequence()
        .Append(engine::Tweens::Scale(ring, 1.2f, 0.4f))
        .Append(engine::Tweens::Scale(ring, 1.f, 0.4f))
        .SetDelay(0.1f)
        .SetLoops(-1)
        .SetTarget(ring);
    return *this;
}

UIFocus& UIFocus::SetPointer() {
    if (!trPointer) {
        return *this;
    }
    auto& hand = trPointer->transform();
    engine::Tweens::Kill(&hand, true);
    // Under the hole, pointing up into it.
    engine::Vec2 rest{hole_.x, hole_.y - holeSize_ / 2 - 40};
    Place(trPointer.get(), {120, 120}, rest);
    trPointer->SetActive(true);
    engine::Tweens::To([&hand] { return hand.rectTransform()->anchoredPosition().y; },
                       [&hand, rest](float y) {
                           hand.rectTransform()->SetAnchoredPosition({rest.x, y});
                       },
                       rest.y + 24, 0.45f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetTarget(hand);
    return *this;
}

UIFocus& UIFocus::SetPointer(engine::GameObject* from, engine::GameObject* to) {
    if (!trPointer || from == nullptr || to == nullptr) {
        return *this;
    }
    auto& hand = trPointer->transform();
    engine::Tweens::Kill(&hand, true);
    // The hand's tip sits a little below its centre's point, on the item.
    const engine::Vec2 tip{0, -50};
    auto a = LocalPointOf(*from) + tip;
    auto b = LocalPointOf(*to) + tip;
    Place(trPointer.get(), {120, 120}, a);
    trPointer->SetActive(true);
    auto* rect = hand.rectTransform();
    engine::Tweens::To(
        [] { return 0.f; },
        [rect, a, b](float t) {
            float k = std::clamp(t, 0.f, 1.f);
            rect->SetAnchoredPosition({a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k});
        },
        1.3f, 0.8f)
        .SetEase(engine::Ease::Linear)
        .SetDelay(0.1f)
        .SetLoops(-1)
        .SetTarget(hand);
    return *this;
}

bool UIFocus::IsShowingOrQueued() const {
    if (isOpen()) {
        return true;
    }
    auto queued = ViewOpenQueue();
    return std::find(queued.begin(), queued.end(), this) != queued.end();
}

void UIFocus::OnClickFocus() {
    if ((goMsg && goMsg->activeSelf()) || (hitFocus && hitFocus->activeSelf())) {
        Close();
    }
    if (auto action = std::exchange(onFocus_, {})) {
        engine::Engine::Guard("UIFocus.onFocus", action);
    }
}

void UIFocus::OnWillOpen() {
    if (goMsg && goMsg->activeSelf()) {
        goMsg->transform().SetLocalScale({0, 0, 0});
        engine::Tweens::Scale(goMsg->transform(), 1.f, 0.3f)
            .SetEase(engine::Ease::OutBack)
            .SetDelay(0.2f);
    }
}

void UIFocus::OnClose() {
    for (auto* go : {trPointer.get(), goMsg.get()}) {
        if (go != nullptr) {
            engine::Tweens::Kill(&go->transform(), true);
            go->SetActive(false);
        }
    }
    SetFocusHit(true);
    if (imgMask) {
        engine::Tweens::Kill(&imgMask->transform());
        imgMask->transform().SetLocalScale({1, 1, 1});
    }
}

UIFocus* UIFocus::Build(engine::Transform* parent) {
    auto* root = UIFactory::Fill("focus", parent);
    auto* view = root->AddComponent<UIFocus>();
    view->tweenType = TweenType::None;
    view->preventBackbutton = true;

    const char* shadeNames[4] = {"shadeTop", "shadeBottom", "shadeLeft", "shadeRight"};
    for (int i = 0; i < 4; ++i) {
        auto* shade = UIFactory::Rect(shadeNames[i], &root->transform(), {1, 1});
        // A plain image: it darkens and takes every touch outside the hole.
        shade->AddComponent<engine::Image>()->SetColor(kShade);
        view->shades_[i] = shade;
    }
    auto* ring = UIFactory::Rect("imgMask", &root->transform(), {300, 300});
    auto* ringImage =
        UIFactory::Panel(ring, engine::Color(1, 0.95f, 0.7f, 0.35f), GameArt::kHudPanelPath);
    ringImage->SetRaycastTarget(false);
    view->imgMask = ringImage;

    auto* hit = UIFactory::Rect("hitFocus", &root->transform(), {300, 300});
    auto* hitImage = hit->AddComponent<engine::Image>();
    hitImage->SetColor(engine::Color(0, 0, 0, 0));
    auto* button = hit->AddComponent<engine::Button>();
    button->SetTransition(engine::Selectable::Transition::None);
    view->click_ = UIFactory::OnClick(button, view, &UIFocus::OnClickFocus);
    view->hitFocus = hit;

    auto* pointer = UIFactory::Label("trPointer", &root->transform(), {120, 120}, {}, "", 72,
                                     engine::Color::FromRgba8(255, 214, 92));
    pointer->SetText("\u25B2");
    pointer->gameObject().SetActive(false);
    view->trPointer = &pointer->gameObject();

    auto* balloon = UIFactory::Rect("goMsg", &root->transform(), kBalloon);
    UIFactory::Panel(balloon, engine::Color::FromRgba8(255, 250, 238), GameArt::kHudPanelPath)
        ->SetRaycastTarget(false);
    auto* titleBox =
        UIFactory::Rect("titleBox", &balloon->transform(), {540, 56}, {0, kBalloon.y / 2 - 4});
    UIFactory::Panel(titleBox, engine::Color::FromRgba8(236, 146, 84), GameArt::kHudPanelPath)
        ->SetRaycastTarget(false);
    view->txtTitle = UIFactory::Label("txtTitle", &titleBox->transform(), {520, 50}, {}, "", 30,
                                      engine::Color::White());
    view->txtTitle->SetBold(true);
    view->txtTitle->SetResizeTextForBestFit(true);
    view->txtTitle->SetResizeTextMinSize(18);
    view->txtTitle->SetResizeTextMaxSize(30);
    view->txtMsg = UIFactory::Label("txtMsg", &balloon->transform(),
                                    {kBalloon.x - 48, kBalloon.y - 64}, {0, -14}, "", 28);
    view->txtMsg->SetResizeTextForBestFit(true);
    view->txtMsg->SetResizeTextMinSize(18);
    view->txtMsg->SetResizeTextMaxSize(28);
    balloon->SetActive(false);
    view->goMsg = balloon;

    view->PlaceHole();
    root->SetActive(false);
    return view;
}

} // namespace game
