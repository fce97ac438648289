#include "game/orders/ReorderMessage.h"

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/data/GameResLoader.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {
// Layout: a 600 x 420 card, the question above two buttons of 240 x 96; the confirm button
// carries a diamond and the price.
constexpr engine::Vec2 kPanel{600, 420};
constexpr engine::Vec2 kButton{240, 96};
constexpr float kButtonsY = -130;
constexpr float kButtonsX = 135;
} // namespace

void ReorderMessage::OnConfirm(int idx) {
    // A press that comes after the popup has closed (a quick second tap) does nothing.
    if (!isOpen()) {
        return;
    }
    if (idx == 0) {
        // Taken before it runs: the re-order pays once, and the next cell hands in its own.
        auto action = std::move(onReorderAction_);
        onReorderAction_ = {};
        if (action) {
            action();
        }
        Close();
    } else if (idx == 1) {
        Close();
    }
}

ReorderMessage* ReorderMessage::Build(UIViews& views) {
    auto* root = UIFactory::Fill(kName, &views.transform());
    auto* view = root->AddComponent<ReorderMessage>();
    view->tweenType = TweenType::Modal;
    view->showDim = true;
    view->dimClickClose = true;

    auto* panel = UIFactory::Rect("Panel", &root->transform(), kPanel);
    UIFactory::Panel(panel, engine::Color::FromRgba8(255, 248, 236));
    view->txtMsg =
        UIFactory::Label("txtMsg", &panel->transform(), {520, 200}, {0, 60}, "reorder_desc", 32);
    auto* confirm =
        UIFactory::Button("btnConfirm", &panel->transform(), kButton, {-kButtonsX, kButtonsY}, "",
                          engine::Color::FromRgba8(110, 170, 120));
    auto* gem = UIFactory::Rect("imgDia", &confirm->transform(), {40, 40}, {-70, 0});
    gem->AddComponent<engine::Image>()->SetSprite(GameResLoader::Item(ItemType::Dia, ""));
    if (auto* label = confirm->transform().Find("txtLabel")) {
        label->gameObject().SetActive(false);
    }
    view->txtPrice = UIFactory::Label("txtPrice", &confirm->transform(), {140, 60}, {20, 0}, "", 32,
                                      engine::Color::White());
    auto* cancel =
        UIFactory::Button("btnCancel", &panel->transform(), kButton, {kButtonsX, kButtonsY},
                          "btn_cancel", engine::Color::FromRgba8(200, 120, 110));
    engine::Ref<ReorderMessage> self(view);
    view->clicks_ += confirm->onClick.Subscribe([self] {
        if (self) {
            self->OnConfirm(0);
        }
    });
    view->clicks_ += cancel->onClick.Subscribe([self] {
        if (self) {
            self->OnConfirm(1);
        }
    });
    root->SetActive(false);
    views.Add(kName, view);
    return view;
}

} // namespace game
