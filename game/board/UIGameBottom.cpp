#include "game/board/UIGameBottom.h"

#include <string>

#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "game/board/BoardArt.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {

// Under the board, above the screen's bottom edge.
constexpr engine::Vec2 kBarSize{690, 118};
constexpr engine::Vec2 kBarPosition{0, 72};
constexpr int kSortOrder = 100;

std::string Localized(const std::string& id) {
    auto* tables = StringTables::Instance();
    return tables ? tables->Get(id) : "@" + id;
}

} // namespace

UIGameBottom* UIGameBottom::Build(engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI("UIGameBottom", parent);
    auto& rt = *root->transform().rectTransform();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.Stretch();
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(kSortOrder);
    auto* bar =
        UIFactory::Rect("bottomBar", &root->transform(), kBarSize, kBarPosition, {0.5f, 0.f});
    UIFactory::Panel(bar, engine::Color::White(), BoardArt::kPanel);
    auto* bottom = root->AddComponent<UIGameBottom>();
    bottom->txtName = UIFactory::Label("txtName", &bar->transform(), {650, 40}, {0, 30}, "", 28);
    bottom->txtDesc = UIFactory::Label("txtDesc", &bar->transform(), {650, 56}, {0, -20}, "", 20,
                                       engine::Color::FromRgba8(0x6B, 0x5D, 0x52));
    bottom->DisposeAll();
    return bottom;
}

void UIGameBottom::SetItemDesc(const BoardItemBehaviour& item) {
    if (!txtName || !txtDesc) {
        return;
    }
    std::string group = std::to_string(item.Group());
    txtName->SetText(Localized("item_group_" + group) + "  Lv." + std::to_string(item.Value()));
    txtDesc->SetText(Localized("item_desc_" + group));
}

void UIGameBottom::DisposeAll() {
    if (txtName) {
        txtName->SetText("");
    }
    if (txtDesc) {
        txtDesc->SetText("");
    }
}

} // namespace game
