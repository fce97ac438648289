#include "game/ui/UILocalizeSprite.h"

#include "engine/core/GameObject.h"
#include "game/ui/LanguageDropBox.h"
#include "game/ui/UILocalizationRefreshHub.h"

namespace game {

void UILocalizeSprite::Start() {
    Apply();
}

void UILocalizeSprite::Apply() {
    if (!img_) {
        img_ = GetComponent<engine::Image>();
    }
    if (!img_) {
        return;
    }
    if (auto it = spriteDic.find(LanguageDropBox::CurrentLangCode()); it != spriteDic.end()) {
        img_->SetSprite(it->second);
    }
}

void UILocalizeSprite::OnEnable() {
    // A language chosen while the picture was hidden shows when it comes back.
    Apply();
    UILocalizationRefreshHub::OnRegister(this, [this] { Apply(); });
}

void UILocalizeSprite::OnDisable() {
    UILocalizationRefreshHub::OnUnregister(this);
}

} // namespace game
