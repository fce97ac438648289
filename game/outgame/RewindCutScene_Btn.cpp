/*
 * Runs a replay button whose endless pulse starts on enable and ends on disable or on a tap.
 */
#include "game/outgame/RewindCutScene_Btn.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/outgame/Cutscene.h"
#include "game/ui/UIFactory.h"

namespace game {

void RewindCutScene_Btn::SetCutScene(int32_t cutsceneId) {
    id_ = cutsceneId;
    // Switching the object on or off also triggers OnEnable or OnDisable, so the pulse follows the
    // visibility.
    gameObject().SetActive(id_ != 1);
}

void RewindCutScene_Btn::OnEnable() {
    // Ends an earlier pulse and restores scale 1, so the new one starts from the normal size.
    StopPulse();
    // Loops without end, 1 to 1.1 in one second and back in the next.
    tween_ = engine::Tweens::Scale(transform(), kPulseScale, kPulseSeconds)
                 .SetLoops(-1, engine::LoopType::Yoyo)
                 .SetTarget(transform());
}

void RewindCutScene_Btn::OnDisable() {
    StopPulse();
}

void RewindCutScene_Btn::StopPulse() {
    tween_.Kill();
    transform().SetLocalScale({1, 1, 1});
}

void RewindCutScene_Btn::OnClick() {
    // The pulse stays off after a tap until the button is enabled again.
    StopPulse();
    if (auto* player = Cutscene::Find()) {
        player->StartSequence(id_, true, Cutscene::kDelayMs);
    }
}

RewindCutScene_Btn* RewindCutScene_Btn::Build(engine::Transform* parent, float x, float y) {
    auto* button = UIFactory::Button("btnCutscene", parent, {64, 64}, {x, y}, "",
                                     engine::Color::FromRgba8(255, 236, 200));
    if (auto* label = button->transform().Find("txtLabel")) {
        auto* text = label->gameObject().GetComponent<engine::Text>();
        text->SetText("\u25B6");
        text->SetColor(engine::Color::FromRgba8(150, 110, 70));
    }
    auto* rewind = button->gameObject().AddComponent<RewindCutScene_Btn>();
    rewind->click_ = UIFactory::OnClick(button, rewind, &RewindCutScene_Btn::OnClick);
    return rewind;
}

} // namespace game
