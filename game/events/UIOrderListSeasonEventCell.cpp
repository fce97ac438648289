/*
 * Builds one cell for the order bar and keeps its icon, mission count, countdown and stock badge
 * in step with the current season event. Build makes the hidden object tree, and SetEventCell then
 * places it in the bar, subscribes to the season's signals once and fills every part. After that
 * the signals refresh single parts, while Update rereads the time about once a second. The cell
 * hides itself when the time runs out or the season changes, and the season's own tick brings it
 * back through SetEventCell. Season data is fetched anew through SeasonEvents::Current() in each
 * method, so none of it is held here.
 */
#include "game/events/UIOrderListSeasonEventCell.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/data/GameEvents.h"
#include "game/data/GameResLoader.h"
#include "game/data/RecordView.h"
#include "game/events/EventBoardItemDisplay.h"
#include "game/events/EventMission.h"
#include "game/events/SeasonEvents.h"
#include "game/orders/UIOrderList.h"
#include "game/orders/UIOrderListCell.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {
const engine::Color kInk = engine::Color::FromRgba8(60, 52, 46);
// UpdateTime compares the countdown text with this, so it must match exactly what LeftTime gives
// at zero.
constexpr const char* kTimeUp = "00:00:00";
} // namespace

// Reads no season data: texts stay empty and the cell inactive until SetEventCell fills it.
UIOrderListSeasonEventCell* UIOrderListSeasonEventCell::Build(engine::Transform* parent) {
    const engine::Vec2 size{kWidth, UIOrderListCell::kHeight};
    auto* go = UIFactory::Rect("seasonEventCell", parent, size);
    auto* layout = go->AddComponent<engine::LayoutElement>();
    layout->SetPreferredWidth(size.x);
    layout->SetPreferredHeight(size.y);
    auto* cell = go->AddComponent<UIOrderListSeasonEventCell>();
    auto* button = UIFactory::Button("btnSeasonEvent", &go->transform(), size - engine::Vec2{4, 4},
                                     {}, "", engine::Color::FromRgba8(214, 200, 250));
    // The button's own label is switched off because the cell brings its own texts.
    if (auto* label = button->transform().Find("txtLabel")) {
        label->gameObject().SetActive(false);
    }
    auto* iconGo = UIFactory::Rect("icon", &button->transform(), {56, 56}, {0, 18});
    cell->icon = iconGo->AddComponent<engine::Image>();
    cell->icon->SetPreserveAspect(true);
    cell->icon->SetRaycastTarget(false);
    cell->remainTime =
        UIFactory::Label("remainTime", &button->transform(), {kWidth, 20}, {0, 44}, "", 14, kInk);
    auto* bar = UIFactory::Rect("progress", &button->transform(), {kWidth - 20, 10}, {0, -22});
    UIFactory::Panel(bar, engine::Color::FromRgba8(236, 228, 246))->SetRaycastTarget(false);
    auto* fill = UIFactory::Fill("fill", &bar->transform(), {1, 1}, {-1, -1});
    cell->progress = UIFactory::Panel(fill, engine::Color::FromRgba8(150, 120, 220));
    cell->progress->SetRaycastTarget(false);
    // Progress is drawn through the fill amount, not the width: 0.5 shows half of the bar.
    cell->progress->SetType(engine::Image::Type::Filled);
    cell->progress->SetFillMethod(engine::Image::FillMethod::Horizontal);
    cell->progress->SetFillAmount(0);
    cell->txtCount =
        UIFactory::Label("txtCount", &button->transform(), {kWidth, 24}, {0, -40}, "", 18, kInk);
    // On the icon's corner, below the countdown.
    auto* badge =
        UIFactory::Rect("goIndicator", &button->transform(), {40, 26}, {kWidth / 2 - 22, 20});
    UIFactory::Panel(badge, engine::Color::FromRgba8(230, 70, 60))->SetRaycastTarget(false);
    cell->quantityText = UIFactory::Label("quantityText", &badge->transform(), {40, 24}, {}, "", 15,
                                          engine::Color::FromRgba8(255, 255, 255));
    cell->goIndicator = badge;
    badge->SetActive(false);
    engine::Ref<UIOrderListSeasonEventCell> self(cell);
    cell->subs_ += button->onClick.Subscribe([self] {
        if (self) {
            self->OnClickCell();
        }
    });
    go->SetActive(false);
    return cell;
}

// With no season, settings or display the cell hides and returns before subscribing.
// isInitComplete_ then stays false, so a later call still does the whole setup.
void UIOrderListSeasonEventCell::SetEventCell(UIOrderList* orderList) {
    auto* season = SeasonEvents::Current();
    orderList_ = orderList;
    if (!season || !season->Settings() || !season->Display()) {
        gameObject().SetActive(false);
        return;
    }
    if (!isInitComplete_) {
        // The onSecond handler below calls this method again, so without the flag each return of
        // the cell would add another set of handlers.
        isInitComplete_ = true;
        engine::Ref<UIOrderListSeasonEventCell> self(this);
        subs_ += season->Display()->OnValentineUpdateQuantity.Subscribe([self](int32_t total) {
            if (self) {
                self->UpdateQuantity(total);
            }
        });
        subs_ += season->Mission()->OnUpdate.Subscribe([self] {
            if (self) {
                self->UpdateCount();
            }
        });
        // New orders come in at the front of the row; the bar keeps its side cells before them.
        subs_ += GameEvents::OnNewOrderAppear().Subscribe([self](int32_t) {
            if (self) {
                self->SetTransform();
            }
        });
        // Hides the cell at once; the onSecond handler shows it again when the season then current
        // is open.
        subs_ += season->onChanged.Subscribe([self] {
            if (self) {
                self->gameObject().SetActive(false);
            }
        });
        // The cell shows once the player reaches the event's level.
        subs_ += season->onSecond.Subscribe([self] {
            auto* events = SeasonEvents::Current();
            if (self && events && events->IsOpen() && !self->gameObject().activeSelf()) {
                self->SetEventCell(self->orderList_.get());
            }
        });
    }
    SetTransform();
    SetIcon();
    UpdateCount();
    VisibleIndicator();
    UpdateTime();
    // Comes last because UpdateTime may have hidden the cell; the season's open state decides what
    // this call leaves behind.
    gameObject().SetActive(season->IsOpen());
}

// Also runs for each new order, so the cell's place is renewed when the row changes. Without a bar
// or its root it does nothing.
void UIOrderListSeasonEventCell::SetTransform() {
    auto* bar = orderList_.get();
    if (!bar || !bar->Root()) {
        return;
    }
    // The event's cell is one of the row's side cells: the bar keeps it at the row's start,
    // before the high-level rewards, the fixed-order cell and the orders, on every refresh.
    bar->AddSideCell(gameObject());
    engine::LayoutRebuilder::MarkLayoutForRebuild(*bar->Root()->transform().rectTransform());
}

void UIOrderListSeasonEventCell::SetIcon() {
    auto* season = SeasonEvents::Current();
    if (!season || !icon) {
        return;
    }
    // The event's own level-3 item: the groups from 20200 up are this game's sale exchange items.
    icon->SetSprite(GameResLoader::BoardItem(static_cast<int32_t>(season->ActiveType()), 3));
}

// The total is the number of missions in the settings; the number done comes from the saved
// progress under the event's CompleteKey.
void UIOrderListSeasonEventCell::UpdateCount() {
    auto* season = SeasonEvents::Current();
    if (!season || !season->Settings() || !season->Mission()) {
        return;
    }
    const int32_t total = static_cast<int32_t>(season->Settings()->missionProperties.size());
    const auto& progress = RecordView::GetContentsData().eventMissionProgress;
    auto it = progress.find(season->Settings()->CompleteKey);
    // No saved entry counts as 0, and a count above the total is capped: a saved 9 with 7 missions
    // shows "7 / 7".
    const int32_t done = it == progress.end() ? 0 : std::min(it->second, total);
    txtCount->SetText(fmt::format("{} / {}", done, total));
    // 3 of 7 fills about 0.43. The check on total avoids a division by zero when the settings hold
    // no missions.
    this->progress->SetFillAmount(total > 0 ? static_cast<float>(done) / total : 0.f);
}

void UIOrderListSeasonEventCell::UpdateTime() {
    auto* season = SeasonEvents::Current();
    if (!season) {
        return;
    }
    auto left = season->LeftTime();
    remainTime->SetText(left);
    // Either sign of the end hides the cell: the text reaching zero or the season no longer being
    // open.
    if (left == kTimeUp || !season->IsOpen()) {
        gameObject().SetActive(false);
    }
}

// Zero hides the badge, 99 shows as "99" and 100 as "99+".
void UIOrderListSeasonEventCell::UpdateQuantity(int32_t total) {
    goIndicator->SetActive(total > 0);
    quantityText->SetText(total < 100 ? std::to_string(total) : "99+");
}

void UIOrderListSeasonEventCell::VisibleIndicator() {
    auto* season = SeasonEvents::Current();
    auto* display = season ? season->Display() : nullptr;
    int32_t total = 0;
    if (display) {
        const auto& saved = RecordView::GetBoardData().eventBoardSpawnItems;
        if (auto it = saved.find(display->SaveKey()); it != saved.end()) {
            // Sums the quantities of all saved entries: 2, 5 and 1 give 8.
            for (const auto& entry : it->second) {
                total += entry.quantity;
            }
        } else {
            // Without a saved entry for this event the count comes from the live display instead.
            total = display->Total();
        }
    }
    UpdateQuantity(total);
}

// A tap during a drag of the bar is dropped, so scrolling the row does not open the board.
void UIOrderListSeasonEventCell::OnClickCell() {
    if (orderList_ && orderList_->IsDragging()) {
        return;
    }
    // openBoard is set from outside; while it is empty a tap does nothing.
    if (openBoard) {
        openBoard();
    }
}

void UIOrderListSeasonEventCell::Update() {
    // secondLeft_ starts at 0, so the first Update refreshes the countdown at once. Unscaled time
    // keeps it running when the game's time scale changes.
    if ((secondLeft_ -= engine::Time::Get().unscaledDeltaTime) <= 0) {
        secondLeft_ = 1;
        UpdateTime();
    }
}

} // namespace game
