#include "game/ui/UITag.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace game {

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
