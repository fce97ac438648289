/*
 * Announces a finished season-pass quest with a card that slides in from the left. A progress
 * event reaches ShowCell, which lets a quest through once by its ID, starts the animation, sets
 * the icon and name, and saves the ID. The set shownId_ is mirrored in PlayerPrefs as
 * comma-separated numbers, so it outlasts a restart; a new day or a pass reset empties both
 * copies. The animation is a coroutine, and generation_ lets a newer card take over from one still
 * moving.
 */
#include "game/passes/SeasonPassCellSlider.h"

#include <charconv>
#include <string>

#include <fmt/format.h>

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/task/Tasks.h"
#include "engine/ui/Canvas.h"
#include "game/data/GameEvents.h"
#include "game/data/GameResLoader.h"
#include "game/orders/OrderArt.h"
#include "game/passes/SeasonPassDesc.h"
#include "game/passes/SeasonPassQuest.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"

namespace game {

void SeasonPassCellSlider::Start() {
    // The resting place must be read before any slide, because Play measures both ends of its
    // movement from it.
    defaultX_ = transform().rectTransform()->anchoredPosition().x;
    // The day check comes before the load, so that on a new day the load finds the list already
    // emptied.
    UpdateDLC();
    LoadShownIds();
    engine::Ref<SeasonPassCellSlider> self(this);
    subs_ += GameEvents::OnSeasonPassProgress().Subscribe([self](bool reached, SeasonPassQuest* q) {
        if (self) {
            self->ShowCell(reached, q);
        }
    });
    subs_ += GameEvents::OnSeasonPassReset().Subscribe([self] {
        if (self) {
            self->ResetShownIds();
        }
    });
}

void SeasonPassCellSlider::OnDestroy() {
    subs_.Clear();
}

void SeasonPassCellSlider::UpdateDLC() {
    bool fresh = false;
    dlc_ = std::make_unique<DateLifeCycle>(DateLifeCycle::Type::Day, kPeriodId,
                                           [&fresh] { fresh = true; });
    if (fresh || dlc_->CheckExpired()) {
        shownId_.clear();
        // The empty set has to be written out too, or LoadShownIds would bring yesterday's IDs
        // straight back.
        SaveShownIds();
        dlc_->RefreshEndDate();
    }
}

void SeasonPassCellSlider::LoadShownIds() {
    const std::string text = engine::PlayerPrefs::GetString(SHOWN_ID_KEY);
    size_t start = 0;
    // Reads "12,7" as 12 from positions 0 to 2, then 7 from 3 to 4; start becomes 5, past the size
    // of 4, and the loop ends. Empty text makes one pass over an empty piece and adds nothing.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        int32_t id = 0;
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        auto [ptr, ec] = std::from_chars(first, last, id);
        // A piece counts only if the whole of it is a number in range, so "7a" or an empty piece
        // is skipped and the pieces after it are still read.
        if (first != last && ec == std::errc{} && ptr == last) {
            shownId_.insert(id);
        }
        start = end + 1;
    }
}

void SeasonPassCellSlider::SaveShownIds() {
    std::string text;
    for (int32_t id : shownId_) {
        if (!text.empty()) {
            text += ",";
        }
        text += std::to_string(id);
    }
    engine::PlayerPrefs::SetString(SHOWN_ID_KEY, text);
    engine::PlayerPrefs::Save();
}

void SeasonPassCellSlider::ResetShownIds() {
    shownId_.clear();
    SaveShownIds();
}

void SeasonPassCellSlider::ShowCell(bool isComplete, SeasonPassQuest* quest) {
    // The order of the tests matters: the insert comes last, so progress short of the goal does
    // not use up the quest's one announcement. A failed insert means the quest was already shown.
    if (!isComplete || !quest || !shownId_.insert(quest->Prop().Id).second) {
        return;
    }
    if (questGoal) {
        // The goal stands on both sides because the quest is complete: a goal of 20 reads "20 /
        // 20".
        questGoal->SetText(fmt::format("{} / {}", quest->Goal(), quest->Goal()));
    }
    ShowAnim();
    // Sets the icon anew for each card, since the previous run may have left the check mark on it.
    SetItem(quest->Prop().ActionType);
    SaveShownIds();
}

void SeasonPassCellSlider::SetItem(GameActionType action) {
    auto [sprite, nameId] = SeasonPassDesc::ActionSource(action);
    actionSprite_ = sprite;
    if (questIcon) {
        questIcon->SetSprite(sprite);
    }
    if (questName) {
        questName->SetText(StringTables::Current().Get(nameId));
    }
}

void SeasonPassCellSlider::ShowAnim() {
    if (gaugeFill) {
        gaugeFill->SetFillAmount(0);
    }
    // Raising the number before the start makes a run still in progress stale; it notices after
    // its next frame and stops moving the card.
    engine::StartTask(*this, Play(++generation_));
}

// Runs for about 1.8 seconds: 0.3 sliding out, 0.8 for the gauge and check mark, 0.5 of rest and
// 0.2 sliding back. Each loop tests the generation, so a stale run falls through the remaining
// ones without touching the card.
engine::Task<> SeasonPassCellSlider::Play(uint64_t gen) {
    auto* rect = transform().rectTransform();
    auto slide = [rect](float from, float to, float t) {
        // The cap at 1 makes a long last frame land exactly on the target instead of beyond it.
        rect->SetAnchoredPosition(
            {from + (to - from) * std::min(1.f, t), rect->anchoredPosition().y});
    };
    const float out = defaultX_ + kSlide;
    // Starts from where the card is now, not from its resting place, so taking over from a run in
    // mid-slide causes no jump.
    const float startX = rect->anchoredPosition().x;
    for (float t = 0; t < 0.3f && gen == generation_;) {
        co_await engine::Tasks::NextFrame();
        t += engine::Time::Get().deltaTime;
        // Checked again after the wait, because a newer run may have started during that frame.
        if (gen == generation_) {
            slide(startX, out, t / 0.3f);
        }
    }
    for (float t = 0; t < 0.8f && gen == generation_;) {
        co_await engine::Tasks::NextFrame();
        t += engine::Time::Get().deltaTime;
        if (gen != generation_) {
            break;
        }
        // The gauge is full at 0.4 seconds, when the check mark replaces the icon; the other 0.4
        // leave it in view.
        if (gaugeFill) {
            gaugeFill->SetFillAmount(std::min(1.f, t / 0.4f));
        }
        if (t >= 0.4f && questIcon && checkSprite) {
            questIcon->SetSprite(checkSprite);
        }
    }
    for (float t = 0; t < 0.5f && gen == generation_;) {
        co_await engine::Tasks::NextFrame();
        t += engine::Time::Get().deltaTime;
    }
    for (float t = 0; t < 0.2f && gen == generation_;) {
        co_await engine::Tasks::NextFrame();
        t += engine::Time::Get().deltaTime;
        if (gen == generation_) {
            slide(out, defaultX_, t / 0.2f);
        }
    }
}

SeasonPassCellSlider* SeasonPassCellSlider::Build(engine::Transform* parent) {
    // Layout: a 300 x 96 card anchored at the left edge below the side buttons, resting just off
    // the screen; it slides right by its width to show.
    // Its own layer over the board and the order bar; the layer catches nothing itself.
    auto* layer = UIFactory::Fill("seasonPassSliderLayer", parent);
    layer->AddComponent<engine::Canvas>()->SetSortingOrder(15);
    // Resting at x = -155, the card moves by kSlide to -155 + 305 = 150, half its width. A change
    // of width needs both numbers changed.
    auto* go =
        UIFactory::Rect("seasonPassSlider", &layer->transform(), {300, 96}, {-155, -480}, {0, 1});
    auto* slider = go->AddComponent<SeasonPassCellSlider>();
    UIFactory::Panel(go, engine::Color::FromRgba8(255, 248, 236), OrderArt::kPanel);
    auto* iconGo = UIFactory::Rect("questIcon", &go->transform(), {64, 64}, {-104, 0});
    slider->questIcon = iconGo->AddComponent<engine::Image>();
    slider->questIcon->SetPreserveAspect(true);
    slider->questName =
        UIFactory::Label("questName", &go->transform(), {200, 28}, {34, 24}, "", 20);
    auto* bar = UIFactory::Rect("gauge", &go->transform(), {200, 24}, {34, -6});
    UIFactory::Panel(bar, engine::Color::FromRgba8(226, 214, 196), OrderArt::kPanel);
    auto* fillGo = UIFactory::Fill("gaugeFill", &bar->transform(), {2, 2}, {-2, -2});
    slider->gaugeFill =
        UIFactory::Panel(fillGo, engine::Color::FromRgba8(120, 200, 120), OrderArt::kPanel);
    slider->gaugeFill->SetType(engine::Image::Type::Filled);
    slider->gaugeFill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    slider->gaugeFill->SetFillAmount(0);
    slider->questGoal =
        UIFactory::Label("questGoal", &go->transform(), {200, 24}, {34, -34}, "", 18);
    slider->checkSprite = GameResLoader::IAP("season_pass_check");
    return slider;
}

} // namespace game
