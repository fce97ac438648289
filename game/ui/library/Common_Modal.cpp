#include "game/ui/library/Common_Modal.h"

#include "engine/core/GameObject.h"
#include "game/ui/UIFactory.h"

namespace game {

Common_Modal* Common_Modal::Build(engine::Transform* parent) {
    // Layout: a 620 x 760 page in the middle with a 20 margin around its content.
    constexpr engine::Vec2 kPage{620, 760};
    auto* root = UIFactory::Rect("Common_Modal", parent, kPage);
    UIFactory::Panel(root, engine::Color::FromRgba8(255, 248, 236));
    root->SetActive(false);
    auto* modal = root->AddComponent<Common_Modal>();
    modal->tweenType = TweenType::Modal;
    modal->useDim = true;
    modal->dimClickClose = true;
    modal->content = UIFactory::Fill("content", &root->transform(), {20, 20}, {-20, -20});
    return modal;
}

} // namespace game
