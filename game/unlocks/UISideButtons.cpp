/*
 * Build lays out an empty row on a canvas of its own, and Add then fills it with buttons as direct
 * children, which Find looks up by name. The row's right edge stays fixed while a layout group and
 * a size fitter work out its width from the buttons that show, so showing or hiding one needs no
 * positioning code.
 */
#include "game/unlocks/UISideButtons.h"

#include "engine/core/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "game/data/art/GameArt.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {

// Over the order bar and the HUD, under every screen.
constexpr int kSortingOrder = 110;
// The strip under the HUD: its top edge and height.
constexpr float kStripTop = 124;
constexpr float kStripHeight = 116;
constexpr float kEdge = 8;

} // namespace

// The factory gets an empty text because the glyph is drawn as it stands, whereas labelId goes to
// the caption as a string id.
engine::Button* UISideButtons::Add(std::string name, std::string_view glyph,
                                   std::string_view labelId, engine::Color color) {
    auto* button =
        UIFactory::Button(std::move(name), &transform(), {kButtonSize, kButtonSize}, {}, "", color);
    auto& go = button->gameObject();
    if (auto* image = go.GetComponent<engine::Image>()) {
        image->SetSprite(engine::Resources::Load(GameArt::kHudPanelPath));
    }
    if (auto* label = go.transform().Find("txtLabel")) {
        if (auto* text = label->gameObject().GetComponent<engine::Text>()) {
            text->SetText(std::string(glyph));
            text->SetFontSize(52);
            label->rectTransform()->SetAnchoredPosition({0, 12});
        }
    }
    // The caption sits 32 below the centre (-100 / 2 + 18), which is why the glyph was raised by
    // 12.
    auto* caption =
        UIFactory::Label("txtName", &go.transform(), {kButtonSize + 12, 30},
                         {0, -kButtonSize / 2 + 18}, labelId, 20, engine::Color::White());
    caption->SetBold(true);
    caption->SetResizeTextForBestFit(true);
    caption->SetResizeTextMinSize(12);
    caption->SetResizeTextMaxSize(20);
    go.SetActive(false);
    return button;
}

engine::GameObject* UISideButtons::Find(std::string_view name) const {
    auto* child = transform().Find(std::string(name));
    return child ? &child->gameObject() : nullptr;
}

UISideButtons* UISideButtons::Build(engine::Transform* parent, std::string name) {
    auto* layer = UIFactory::Fill(name + "Layer", parent);
    auto* canvas = layer->AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(kSortingOrder);
    // The row's centre is 182 below the top edge: 124 plus half of 116. A height of 100 leaves 8
    // free above and below it in the strip.
    auto* row = UIFactory::Rect(std::move(name), &layer->transform(), {0, kButtonSize},
                                {-kEdge, -kStripTop - kStripHeight / 2}, {1, 1});
    auto& rt = *row->transform().rectTransform();
    // With the pivot on the right edge, a change of width moves the left end.
    rt.SetPivot({1, 0.5f});
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetSpacing(8);
    layout->SetChildAlignment(engine::TextAnchor::MiddleRight);
    // Buttons keep the size Add gave them; two shown ones make a row 208 wide, 100 + 8 + 100.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    row->AddComponent<engine::ContentSizeFitter>()->SetHorizontalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    return row->AddComponent<UISideButtons>();
}

} // namespace game
