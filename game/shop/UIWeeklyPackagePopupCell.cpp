/*
 * Draws one reward as a small cell with picture, count and dim, and lays out whole rows of them.
 * Row places the cells, Build makes the objects of each, and SetCell fills them in. ItemsOf
 * supplies the item list of a product for such a row. The cells keep no reward data of their own,
 * so a changed reward needs another SetCell.
 */
#include "game/shop/UIWeeklyPackagePopupCell.h"

#include "game/data/GameResLoader.h"
#include "game/data/art/GameArt.h"
#include "game/shop/IAPCatalogue.h"
#include "game/shop/IAPController.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {
constexpr float kCellSize = 96;
constexpr float kCellGap = 10;
const engine::Color kCellColor = engine::Color::FromRgba8(255, 250, 240);
const engine::Color kDimColor = engine::Color::FromRgba8(40, 40, 40, 150);
} // namespace

void UIWeeklyPackagePopupCell::SetCell(ItemType type, const std::string& id, int32_t qty,
                                       bool isRewarded) {
    if (icon) {
        // Energy and diamonds are drawn with a fixed board item picture whatever id comes in:
        // Energy with an empty id loads board item 401_4. A board item uses its own id, and other
        // types are looked up by their own type and id.
        const std::string shown = type == ItemType::Energy ? "401_4"
                                  : type == ItemType::Dia  ? "601_4"
                                                           : id;
        auto sprite =
            type == ItemType::BoardItem || type == ItemType::Energy || type == ItemType::Dia
                ? GameResLoader::Item(ItemType::BoardItem, shown)
                : GameResLoader::Item(type, id);
        icon->SetSprite(sprite);
    }
    if (qtyText) {
        qtyText->SetText(std::to_string(qty));
    }
    // The dim has its own method, so a claimed state can change without loading the picture again.
    UpdateDim(isRewarded);
}

void UIWeeklyPackagePopupCell::UpdateDim(bool isRewarded) {
    if (dim) {
        dim->SetActive(isRewarded);
    }
}

UIWeeklyPackagePopupCell* UIWeeklyPackagePopupCell::Build(engine::Transform* parent,
                                                          engine::Vec2 position) {
    auto* go = UIFactory::Rect("cell", parent, {kCellSize, kCellSize}, position);
    UIFactory::Panel(go, kCellColor, GameArt::kHudPanelPath);
    auto* cell = go->AddComponent<UIWeeklyPackagePopupCell>();
    auto* image = UIFactory::Rect("icon", &go->transform(), {70, 70}, {0, 8});
    cell->icon = engine::Ref<engine::Image>(image->AddComponent<engine::Image>());
    cell->icon->SetPreserveAspect(true);
    // The picture and the dim let taps through to whatever lies behind them.
    cell->icon->SetRaycastTarget(false);
    cell->qtyText = engine::Ref<engine::Text>(
        UIFactory::Label("qtyText", &go->transform(), {kCellSize, 28}, {0, -34}, "", 22));
    auto* dim = UIFactory::Fill("dim", &go->transform());
    UIFactory::Panel(dim, kDimColor, GameArt::kHudPanelPath)->SetRaycastTarget(false);
    dim->SetActive(false);
    cell->dim = engine::Ref<engine::GameObject>(dim);
    return cell;
}

std::vector<IAP_Data::ProvideItem> UIWeeklyPackagePopupCell::ItemsOf(const std::string& sku) {
    if (const auto* row = IAPController::Instance().GetIAP(sku)) {
        return row->provideItems;
    }
    // Reached when the controller does not know the product, for instance because its catalogue is
    // not loaded yet. This builds the whole catalogue for one lookup, so it is not meant for
    // frequent calls. An unknown sku gives an empty list.
    for (const auto& row : IAPCatalogue::Build()) {
        if (row.sku == sku) {
            return row.provideItems;
        }
    }
    return {};
}

std::vector<UIWeeklyPackagePopupCell*>
UIWeeklyPackagePopupCell::Row(engine::Transform* parent, float y,
                              const std::vector<IAP_Data::ProvideItem>& items) {
    std::vector<UIWeeklyPackagePopupCell*> cells;
    // Turned into a float before 1 is taken off, since an unsigned size of zero would wrap around.
    const auto count = static_cast<float>(items.size());
    const float width = count * kCellSize + (count - 1) * kCellGap;
    // The centre of the first cell, so that the row is centred on x = 0. Three items are 3 * 96 +
    // 2 * 10 = 308 wide and stand at -106, 0 and 106. With no items the loop does not run and the
    // result is empty.
    float x = -width / 2 + kCellSize / 2;
    for (const auto& item : items) {
        auto* cell = Build(parent, {x, y});
        cell->SetCell(item.type, item.value.value_or(""), item.qty, false);
        cells.push_back(cell);
        x += kCellSize + kCellGap;
    }
    return cells;
}

} // namespace game
