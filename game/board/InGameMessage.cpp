#include "game/board/InGameMessage.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {

constexpr engine::Vec2 kSize{560, 64};
// Above the board's items and below the screens.
constexpr int kSortOrder = 101;

} // namespace

InGameMessage* InGameMessage::Build(engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI("InGameMessage", parent);
    auto& rt = *root->transform().rectTransform();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.Stretch();
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(kSortOrder);
    auto* message = root->AddComponent<InGameMessage>();
    auto* panel = UIFactory::Rect("msgPanel", &root->transform(), kSize, {}, {0, 0});
    UIFactory::Panel(panel, engine::Color::FromRgba8(0x3B, 0x2F, 0x28, 230));
    panel->AddComponent<engine::CanvasGroup>();
    message->label = UIFactory::Label("txtMsg", &panel->transform(), kSize - engine::Vec2{24, 8},
                                      {}, "", 26, engine::Color::White());
    panel->SetActive(false);
    message->panel = panel;
    return message;
}

void InGameMessage::Show(const std::string& stringId, engine::Vec3 worldPos) {
    if (!panel || !label) {
        return;
    }
    auto* tables = StringTables::Instance();
    label->SetText(tables ? tables->Get(stringId) : "@" + stringId);
    engine::Vec2 at{360, 640};
    if (auto* camera = engine::Camera::main()) {
        auto p = camera->WorldToScreenPoint(worldPos);
        at = {std::clamp(p.x, kSize.x / 2 + 12, 708 - kSize.x / 2), p.y + 50};
    }
    auto& rt = *panel->transform().rectTransform();
    engine::Tweens::Kill(&rt);
    auto* group = panel->GetComponent<engine::CanvasGroup>();
    engine::Tweens::Kill(group);
    rt.SetAnchoredPosition(at);
    group->SetAlpha(1);
    panel->SetActive(true);
    engine::Ref<engine::GameObject> shown(panel.get());
    engine::Tweens::AnchorPosY(rt, at.y + kRise, kShowSeconds);
    engine::UITweens::Fade(*group, 0, 0.4f).SetDelay(kShowSeconds - 0.4f).OnComplete([shown] {
        if (shown) {
            shown->SetActive(false);
        }
    });
}

std::string InGameMessage::text() const {
    return panel && panel->activeSelf() && label ? label->text() : std::string();
}

} // namespace game
