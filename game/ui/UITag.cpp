/*
 * Switches tabs between a raised and a resting pose. MakeTab readies a tab, and SelectAmong passes
 * each live tab in the list its own true or false; OnSelect then tweens it to moveDistance or back
 * to the pose that Init recorded.
 */
#include "game/ui/UITag.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "game/data/art/GameArt.h"

namespace game {

UITag* UITag::MakeTab(engine::GameObject& tab, float lift) {
    auto* tag = tab.GetOrAddComponent<UITag>();
    tag->tagImage = tab.GetComponent<engine::Image>();
    if (tag->tagImage) {
        tag->tagImage->SetColor(engine::Color::White());
        tag->tagSprites = {engine::Resources::Load(GameArt::kUiTabOnPath),
                           engine::Resources::Load(GameArt::kUiTabOffPath)};
        tag->tagImage->SetSprite(tag->tagSprites[1]);
    }
    // The target is a local y, not an offset: a tab standing at 10 with a lift of 6 rises to 16.
    tag->moveDistance = tab.transform().localPosition().y + lift;
    return tag;
}

// An index outside the list deselects every tab.
void UITag::SelectAmong(const std::vector<engine::Ref<UITag>>& tabs, int chosen) {
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i]) {
            tabs[i]->OnSelect(static_cast<int>(i) == chosen);
        }
    }
}

// Has to read the pose before the first tween moves it; later calls return early, so a raised tab
// is not taken for a resting one.
void UITag::Init() {
    if (init_) {
        return;
    }
    init_ = true;
    if (icon) {
        defaultIconScale_ = icon->transform().localScale().x;
    }
    defaultLabelPosition_ = transform().localPosition().y;
}

void UITag::OnSelect(bool selected) {
    Init();
    const size_t look = selected ? 0 : 1;
    if (tagSprites.size() > look && tagImage) {
        tagImage->SetSprite(tagSprites[look]);
    }
    if (icon) {
        engine::Tweens::Scale(icon->transform(), selected ? kSelectedIconScale : defaultIconScale_,
                              selected ? 0.3f : 0.4f)
            .SetEase(engine::Ease::InOutQuad);
    }
    engine::Tweens::LocalMoveY(transform(), selected ? moveDistance : defaultLabelPosition_, 0.3f)
        .SetEase(engine::Ease::InOutQuad);
}

} // namespace game
