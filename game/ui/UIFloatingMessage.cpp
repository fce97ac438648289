/*
 * Builds and plays a one-line message panel with gradient text and an optional icon. ShowLocalized
 * fills in the text, icon, colours and position; Show then sets the canvas's layer and order, and
 * StartShow sizes the panel to the text, pushes it inside the screen and runs the tweens. That
 * order matters: StartShow measures the text, reads whether the icon is active and clamps the
 * position it finds. The handle show_ holds the running sequence, and HideMsg ends it, whether
 * called by the sequence's last step, by OnDisable or from outside.
 */
#include "game/ui/UIFloatingMessage.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"
#include "game/data/ColorUtil.h"
#include "game/data/GameEffect.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {

// The panel's height, its padding around the text and the room for the icon.
constexpr float kHeight = 60;
constexpr float kPadding = 28;
constexpr float kIconSize = 44;
constexpr float kMinWidth = 180;
// Must not exceed kScreenWidth - 16 = 704, or the lower bound of the x clamp in StartShow would
// pass the upper one. At 690 the panel's centre may still lie between 353 and 367.
constexpr float kMaxWidth = 690;
constexpr float kScreenWidth = 720;
constexpr float kScreenHeight = 1280;
constexpr int kFontSize = 28;

struct Gradient {
    const char* top;
    const char* bottom;
};
// Indexed by the header's Style values, so the rows must keep the enum's order: gold, green, red.
constexpr Gradient kStyles[] = {
    {"#FFD799FF", "#FFCF00FF"},
    {"#9DFF99FF", "#1CD300FF"},
    {"#FFD499FF", "#D30100FF"},
};

} // namespace

void UIFloatingMessage::BuildInto(UIFloatingMessage& message, engine::GameObject& root) {
    auto& rt = *root.transform().rectTransform();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.Stretch();
    // Anchored to the bottom-left corner, so that its anchored position can take the screen point
    // from PlaceAt as it is.
    auto* panel = UIFactory::Rect("msgPanel", &root.transform(), {kMinWidth, kHeight}, {}, {0, 0});
    UIFactory::Panel(panel, engine::Color::FromRgba8(0x3B, 0x2F, 0x28, 225));
    panel->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
    auto* icon = UIFactory::Rect("imgItem", &panel->transform(), {kIconSize, kIconSize});
    auto* image = icon->AddComponent<engine::Image>();
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    icon->SetActive(false);
    auto* text = UIFactory::Rect("txtMsg", &panel->transform(), {kMinWidth, kHeight - 8})
                     ->AddComponent<engine::Text>();
    text->SetFontSize(kFontSize);
    text->SetBold(true);
    text->SetColor(engine::Color::White());
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(16);
    text->SetResizeTextMaxSize(kFontSize);
    text->SetRaycastTarget(false);
    panel->SetActive(false);
    message.panel_ = panel;
    message.txtMsg = text;
    message.imgItem = image;
}

void UIFloatingMessage::SetColor(int type) {
    if (!txtMsg || type < 0 || type >= static_cast<int>(std::size(kStyles))) {
        return;
    }
    const auto& style = kStyles[type];
    txtMsg->SetGradient(ColorUtil::HexToColor(style.top), ColorUtil::HexToColor(style.bottom));
}

void UIFloatingMessage::SetMsg(const std::string& msg) {
    if (txtMsg) {
        txtMsg->SetText(msg);
    }
}

void UIFloatingMessage::HideMsg() {
    // The sequence goes first, so that none of its steps is left to work on the hidden panel.
    show_.Kill();
    if (panel_) {
        panel_->SetActive(false);
    }
}

void UIFloatingMessage::OnDisable() {
    HideMsg();
}

void UIFloatingMessage::ShowMergeGuideMessage(bool isOn) {
    // The text says what the switch turned to.
    ShowLocalized(isOn ? "btn_merge_guide_on" : "btn_merge_guide_off", false, Green, {0, 2.8f, 0},
                  100, "Popup-1");
}

std::string UIFloatingMessage::text() const {
    return IsShowing() && txtMsg ? txtMsg->text() : std::string();
}

bool UIFloatingMessage::IsShowing() const {
    // Also false while an object above the panel is inactive.
    return panel_ && panel_->activeInHierarchy();
}

void UIFloatingMessage::ShowLocalized(std::string_view stringId, bool icon, int style,
                                      engine::Vec3 worldPos, int sort,
                                      const std::string& layerName) {
    SetMsg(StringTables::Current().Get(stringId));
    if (imgItem) {
        imgItem->gameObject().SetActive(icon);
    }
    SetColor(style);
    PlaceAt(worldPos);
    Show(sort, layerName);
}

void UIFloatingMessage::PlaceAt(engine::Vec3 worldPos) {
    if (!panel_) {
        return;
    }
    auto p = GameEffect::WorldToScreen(worldPos);
    auto& rt = *panel_->transform().rectTransform();
    rt.SetAnchoredPosition({p.x, p.y});
}

void UIFloatingMessage::Show(int sort, const std::string& layerName) {
    if (!canvas_) {
        canvas_ = GetComponent<engine::Canvas>();
    }
    if (canvas_) {
        canvas_->SetSortingLayerName(layerName);
        canvas_->SetSortingOrder(sort);
    }
    StartShow();
}

void UIFloatingMessage::StartShow() {
    if (!panel_ || !txtMsg) {
        return;
    }
    show_.Kill();
    auto& rt = *panel_->transform().rectTransform();
    engine::Tweens::Kill(&rt);
    engine::Tweens::Kill(&panel_->transform());

    // Size the panel to the text, with the icon on its left when it shows.
    bool icon = imgItem && imgItem->gameObject().activeSelf();
    // For a text 300 wide with the icon, 52 of icon room and 2 x 28 of padding make the panel 408
    // wide. The text is centred 26 right of the middle, from -124 to 176, and the icon sits at
    // -168, from -190 to -146.
    float iconRoom = icon ? kIconSize + 8 : 0;
    auto& textRect = *txtMsg->transform().rectTransform();
    // The widest room the text can get, set before it is measured; once the panel's width is
    // chosen, the text gets what that leaves.
    textRect.SetSizeDelta({kMaxWidth - 2 * kPadding - iconRoom, kHeight - 8});
    float width =
        std::clamp(txtMsg->preferredWidth() + 2 * kPadding + iconRoom, kMinWidth, kMaxWidth);
    rt.SetSizeDelta({width, kHeight});
    textRect.SetSizeDelta({width - 2 * kPadding - iconRoom, kHeight - 8});
    textRect.SetAnchoredPosition({iconRoom / 2, 0});
    if (icon) {
        imgItem->transform().rectTransform()->SetAnchoredPosition(
            {-width / 2 + kPadding / 2 + kIconSize / 2, 0});
    }
    // Kept whole on the screen.
    auto at = rt.anchoredPosition();
    at.x = std::clamp(at.x, width / 2 + 8, kScreenWidth - width / 2 - 8);
    // The upper bound leaves room for the rise: from 1160 the panel's centre climbs 40 to 1200,
    // which takes its top edge to 1230 of 1280.
    at.y = std::clamp(at.y, kHeight, kScreenHeight - 2 * kHeight);
    rt.SetAnchoredPosition(at);

    // Off and on again, so the show starts over even when it was showing.
    panel_->SetActive(false);
    panel_->SetActive(true);
    auto* group = panel_->GetComponent<engine::CanvasGroup>();
    engine::Tweens::Kill(group);
    group->SetAlpha(1);
    panel_->transform().SetLocalScale({1, 1, 1});
    engine::Ref<UIFloatingMessage> self(this);
    // The rise lasts 1.1 + 0.35 = 1.45 seconds and the fade starts at 1.1, so both end together,
    // and the appended callback then hides the panel.
    show_ = engine::Tweens::Sequence();
    show_
        .Append(
            engine::Tweens::Scale(panel_->transform(), 1.f, 0.2f).SetEase(engine::Ease::OutBack))
        .Join(engine::Tweens::AnchorPosY(rt, at.y + kRise, kStaySeconds + kFadeSeconds)
                  .SetEase(engine::Ease::OutQuad))
        .Insert(kStaySeconds, engine::UITweens::Fade(*group, 0, kFadeSeconds))
        .AppendCallback([self] {
            if (self) {
                self->HideMsg();
            }
        });
    show_.SetTarget(*this);
}

} // namespace game
