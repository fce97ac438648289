#pragma once
// A tab of a tab bar: the chosen tab swaps to its selected picture, lifts to `moveDistance`
// and grows its icon; the others go back to how they stood at their first OnSelect. A tab bar
// calls OnSelect on every tab, true for the chosen one.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace game {

class UITag : public engine::Component {
public:
    static constexpr float kSelectedIconScale = 1.2f;

    engine::Ref<engine::Image> icon;
    // [0] the selected look, [1] the unselected one.
    std::vector<engine::SpritePtr> tagSprites;
    engine::Ref<engine::Image> tagImage;
    float moveDistance = 50;

    void OnSelect(bool selected);
    void Init();

    // Makes a laid-out tab button a tab of the game's tab bars: the two tab pictures on its
    // image and a lift of `lift` above where it stands.
    static UITag* MakeTab(engine::GameObject& tab, float lift = kTabLift);
    // The tab bar's choice: OnSelect(true) on tab `chosen`, OnSelect(false) on the others.
    static void SelectAmong(const std::vector<engine::Ref<UITag>>& tabs, int chosen);
    static constexpr float kTabLift = 6;

private:
    float defaultIconScale_ = 1;
    float defaultLabelPosition_ = 0;
    bool init_ = false;
};

} // namespace game
