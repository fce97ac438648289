#include "game/outgame/OutGameMain.h"

#include "engine/core/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/board/BoardArt.h"
#include "game/shell/GameController.h"
#include "game/ui/UIFactory.h"

namespace game {

void OutGameMain::Init() {
    if (initialized_) {
        return;
    }
    initialized_ = true;
    auto* root = &gameObject();
    if (root->GetComponent<engine::Canvas>() == nullptr) {
        root->AddComponent<engine::Canvas>();
    }
    auto* street = UIFactory::Fill("street", &root->transform());
    UIFactory::Panel(street, engine::Color::FromRgba8(0xD8, 0xE8, 0xF0), BoardArt::kPlain);
    UIFactory::Label("txtTitle", &street->transform(), {600, 120}, {0, 200}, "outgame_title", 44);
    auto* play = UIFactory::Button("btnPlay", &street->transform(), {320, 110}, {0, -160},
                                   "btn_play", engine::Color::FromRgba8(0x3F, 0xA3, 0x4D));
    if (auto* image = play->GetComponent<engine::Image>()) {
        image->SetSprite(engine::Resources::Load(BoardArt::kPlain));
    }
    playClick_ = play->onClick.Subscribe([] {
        if (auto* controller = GameController::Instance()) {
            controller->GoToInGame({});
        }
    });
}

} // namespace game
