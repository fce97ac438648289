/*
 * Shows one reward and opens the item book for it. SetCell stores the reward and redraws the icon,
 * quantity and glow, and can be called again for another reward. Build wires the small button
 * once, and its handler reads the stored reward at the time of the tap, so a new SetCell changes
 * what opens without a new subscription.
 */
#include "game/passes/UISeasonPassRewardCell.h"

#include <charconv>

#include "engine/ui/Graphic.h"
#include "game/data/GameResLoader.h"
#include "game/data/StringUtil.h"
#include "game/orders/OrderArt.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIOpenInfoView.h"

namespace game {

void UISeasonPassRewardCell::SetCell(const MissionCellProperty& prop, bool isRewardable) {
    // Kept for the button's handler, which needs the item value later.
    prop_ = prop;
    if (openInfo) {
        openInfo->SetActive(prop.itemType == ItemType::BoardItem);
    }
    if (icon) {
        icon->SetSprite(GameResLoader::Item(prop.itemType, prop.itemValue));
    }
    if (textQty) {
        // A quantity of 1 hides the label; from 2 upwards it is shown in the shortened currency
        // form.
        textQty->gameObject().SetActive(prop.qty > 1);
        textQty->SetText(StringUtil::ToCurrencyUnit(static_cast<int64_t>(prop.qty)));
    }
    if (effect) {
        effect->SetActive(isRewardable);
    }
}

UISeasonPassRewardCell* UISeasonPassRewardCell::Build(engine::Transform* parent,
                                                      engine::Vec2 position) {
    // Layout: a glow behind a square icon, the quantity at the bottom right and the item book's
    // small button at the top right.
    auto* go = UIFactory::Rect("rewardCell", parent, {kSize, kSize}, position);
    auto* cell = go->AddComponent<UISeasonPassRewardCell>();
    // The glow is 94 wide against the 84 of the background built after it, which leaves a rim of 5
    // on each side.
    auto* glow = UIFactory::Rect("effect", &go->transform(), {kSize + 10, kSize + 10});
    UIFactory::Panel(glow, engine::Color::FromRgba8(255, 222, 120), OrderArt::kPanel);
    cell->effect = glow;
    UIFactory::Panel(UIFactory::Rect("bg", &go->transform(), {kSize, kSize}),
                     engine::Color::FromRgba8(250, 240, 222), OrderArt::kPanel);
    auto* iconGo = UIFactory::Rect("icon", &go->transform(), {kSize - 16, kSize - 16});
    cell->icon = iconGo->AddComponent<engine::Image>();
    cell->icon->SetPreserveAspect(true);
    // Measured from the centre of the 84 square, the quantity sits at -30 vertically and the
    // book's button at 32 on both axes.
    cell->textQty =
        UIFactory::Label("textQty", &go->transform(), {kSize, 26}, {0, -kSize / 2 + 12}, "", 20);
    auto* info =
        UIFactory::Button("openInfo", &go->transform(), {26, 26}, {kSize / 2 - 10, kSize / 2 - 10},
                          "", engine::Color::FromRgba8(120, 176, 226));
    if (auto* label = info->transform().Find("txtLabel")) {
        label->gameObject().GetComponent<engine::Text>()->SetText("i");
    }
    cell->openInfo = &info->gameObject();
    // Taps on the reward itself reach the level cell's claim area; only the book's button
    // takes its own.
    for (auto* graphic : go->GetComponentsInChildren<engine::Graphic>(true)) {
        // This pass has to come after all the children are built, since a graphic added later
        // would keep its own raycast setting. The button and what lies under it are left out so
        // that it still receives taps.
        if (!graphic->transform().IsChildOf(info->transform()) &&
            &graphic->transform() != &info->transform()) {
            graphic->SetRaycastTarget(false);
        }
    }
    engine::Ref<UISeasonPassRewardCell> self(cell);
    cell->click_ = info->onClick.Subscribe([self] {
        if (!self) {
            return;
        }
        // The value is expected as two numbers joined by an underscore: "12_3" gives group 12 and
        // level 3. Without the underscore, or with no number on either side of it, the tap does
        // nothing.
        const auto& value = self->prop_.itemValue;
        auto sep = value.find('_');
        int32_t group = 0;
        int32_t level = 0;
        if (sep == std::string::npos ||
            std::from_chars(value.data(), value.data() + sep, group).ec != std::errc{} ||
            std::from_chars(value.data() + sep + 1, value.data() + value.size(), level).ec !=
                std::errc{}) {
            return;
        }
        UIOpenInfoView::OpenItemBook(group, level);
    });
    return cell;
}

} // namespace game
