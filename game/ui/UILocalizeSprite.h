#pragma once
// Shows the picture of the language in force on the image of its object, and swaps it when the
// language changes while the component is enabled.

#include <map>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "game/ui/LangCodes.h"

namespace game {

class UILocalizeSprite : public engine::Component {
public:
    std::map<LangCodes, engine::SpritePtr> spriteDic;

    // Puts the current language's picture on the image.
    void Apply();

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Image> img_;
};

} // namespace game
