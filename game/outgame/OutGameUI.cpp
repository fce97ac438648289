#include "game/outgame/OutGameUI.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIFactory.h"

namespace game {

using engine::Color;

OutGameUI* OutGameUI::Build(engine::GameObject& street, engine::Button& play) {
    auto* ui = street.AddComponent<OutGameUI>();
    ui->InGameBtn = &play;
    // The passes beside the edge-hide toggle, the book above them.
    struct Entry {
        const char* name;
        const char* label;
        engine::Ref<engine::Button> OutGameUI::*slot;
        engine::Vec2 at;
    };
    const Entry entries[] = {
        {"btnPass", "outgame_pass", &OutGameUI::PassBtn, {166, 66}},
        {"btnCollection", "outgame_collection", &OutGameUI::CollectionBtn, {166, 186}}};
    // One holder, so the street's edge hide takes the buttons away together.
    auto* holder = UIFactory::Fill("featureButtons", &street.transform());
    for (const auto& entry : entries) {
        auto* button = UIFactory::Button(entry.name, &holder->transform(), {90, 84}, {},
                                         entry.label, Color::FromRgba8(250, 226, 180));
        if (auto* label = button->transform().Find("txtLabel")) {
            auto* text = label->gameObject().GetComponent<engine::Text>();
            text->SetFontSize(22);
            text->SetColor(Color::FromRgba8(60, 52, 46));
        }
        auto& rt = *button->transform().rectTransform();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetAnchoredPosition(entry.at);
        button->gameObject().SetActive(false);
        ui->*entry.slot = button;
    }
    return ui;
}

engine::Subscription OutGameUI::SetFeature(engine::Ref<engine::Button>& button, Open open) {
    if (!button || !open) {
        return {};
    }
    engine::Ref<engine::Button> target = button;
    auto shared = std::make_shared<engine::Subscription>(
        target->onClick.Subscribe([open = std::move(open)] { open(); }));
    target->gameObject().SetActive(true);
    return engine::Subscription([target, shared] {
        shared->Reset();
        if (target) {
            target->gameObject().SetActive(false);
        }
    });
}

} // namespace game
