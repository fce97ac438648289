/*
 * Lists waiting points purchases and grants them in one go when the player asks for it. Show
 * copies the pending map and builds one row per product; the receive button passes that copy to
 * GooglePoints::Receive and closes. The close button leaves the map alone, so it grants nothing.
 * The rows are only a picture of the map and are thrown away and rebuilt on each Show.
 */
#include "game/shop/UIGoogleReceiver.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "game/data/GameResLoader.h"
#include "game/data/art/GameArt.h"
#include "game/shop/ShopPanels.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {
constexpr engine::Vec2 kRow{480, 90};

// Product names are looked up without the points suffix: "pack_gp" has 7 characters, the last 3
// go, and "pack" remains. A sku that does not end in "_gp" passes through whole.
std::string WithoutPointsSuffix(const std::string& sku) {
    constexpr std::string_view suffix = "_gp";
    return sku.ends_with(suffix) ? sku.substr(0, sku.size() - suffix.size()) : sku;
}
} // namespace

void UIGoogleReceiver::ClearInstances() {
    for (auto& row : instances_) {
        if (row) {
            engine::GameObject::Destroy(row.get());
        }
    }
    instances_.clear();
}

void UIGoogleReceiver::Show(const GooglePoints::PendingMap& map) {
    // The old rows go first; otherwise a second Show would lay the new ones over them.
    ClearInstances();
    map_ = map;
    auto& strings = StringTables::Current();
    // A rect is placed by its centre, so the first row sits half a row below the top edge of the
    // 360-high contents: 180 - 45 = 135. Each further row is 100 lower: 35, then -65.
    float y = 180 - kRow.y / 2;
    for (const auto& [sku, row] : map_) {
        auto* go =
            UIFactory::Rect(fmt::format("row_{}", sku), &contents->transform(), kRow, {0, y});
        UIFactory::Panel(go, engine::Color::FromRgba8(255, 248, 236), GameArt::kHudPanelPath);
        auto* icon = UIFactory::Rect("icon", &go->transform(), {64, 64}, {-kRow.x / 2 + 50, 0});
        auto* image = icon->AddComponent<engine::Image>();
        image->SetSprite(GameResLoader::IAP(row.imgId));
        image->SetPreserveAspect(true);
        image->SetRaycastTarget(false);
        UIFactory::Label("productID", &go->transform(), {240, 34}, {-20, 18}, "", 22)
            ->SetText(strings.Get(fmt::format("iap_name_{}", WithoutPointsSuffix(sku))));
        // A row shows just the first reward of its product. With no rewards listed the kind and
        // the amount stay blank, but the row still appears.
        const auto* first = row.provideItems.empty() ? nullptr : &row.provideItems.front();
        UIFactory::Label("provideName", &go->transform(), {240, 30}, {-20, -20}, "", 18)
            ->SetText(first ? strings.Get(GooglePoints::KindName(first->type)) : "");
        UIFactory::Label("valueText", &go->transform(), {120, 40}, {kRow.x / 2 - 70, 0}, "", 28)
            ->SetText(first ? std::to_string(first->qty) : "");
        instances_.emplace_back(go);
        y -= kRow.y + 10;
    }
    // In the popups' queue: after a popup on screen (the day's gift) closes, not under it.
    Open();
}

void UIGoogleReceiver::OnBtnClick() {
    // The map is moved out before it is granted, so a second tap during the close passes on an
    // empty one.
    auto map = std::exchange(map_, {});
    GooglePoints::Receive(map);
    Close();
}

UIGoogleReceiver* UIGoogleReceiver::Build(engine::Transform* parent) {
    auto frame =
        ShopPanels::Popup("googlePointReceiver", parent, {560, 640}, "google_points_title");
    auto* view = frame.root->AddComponent<UIGoogleReceiver>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    auto& p = frame.panel->transform();
    // Between the title and the receive button.
    view->contents = UIFactory::Rect("contents", &p, {kRow.x, 360}, {0, 40});
    auto* button = ShopPanels::Action("btnReceive", &p, {0, -240}, "google_points_btn");
    view->clicks_ += UIFactory::OnClick(button, view, &UIGoogleReceiver::OnBtnClick);
    view->clicks_ += UIFactory::OnClick(frame.close, view, &UIGoogleReceiver::Close);
    frame.root->SetActive(false);
    return view;
}

} // namespace game
