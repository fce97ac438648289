/*
 * Builds seven day cells once, fills them from the gift model and afterwards only switches their
 * marks and buttons. Build needs no model, but SetGift must come before Init, which otherwise
 * leaves the cells blank. On opening, the model checks the day, and Refresh turns its day number
 * and received flag into the look of each cell. A claim goes from the button to the model and back
 * through Refresh, so the view keeps no claim state of its own.
 */
#include "game/events/UIDailySeasonEvent.h"

#include <string>

#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameSound.h"
#include "game/events/SeasonDailyGift.h"
#include "game/events/SeasonEvents.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {

// Layout: a 640 x 820 page; days 1 to 6 in two rows of three, the seventh across the bottom.
constexpr engine::Vec2 kPage{640, 820};
constexpr engine::Vec2 kDay{180, 190};
const engine::Color kInk = engine::Color::FromRgba8(60, 52, 46);

} // namespace

UIDailySeasonEvent* UIDailySeasonEvent::Build(UIViews& views) {
    auto* view = MakeScreen<UIDailySeasonEvent>(views, kName);
    auto* page = view->BuildPage(kPage, "season_daily_title");
    for (int i = 0; i < 7; ++i) {
        bool last = i == 6;
        // The seventh cell is as wide as the row above it: three cells of 180 and two gaps of 12
        // make 564.
        engine::Vec2 size = last ? engine::Vec2{kDay.x * 3 + 24, kDay.y - 20} : kDay;
        // The column comes from i % 3 and the row from i / 3, with a step of 192 across and 202
        // down. Day 5 (i = 4) lands in the middle of the second row at (0, -92).
        float x = last ? 0 : (static_cast<float>(i % 3) - 1) * (kDay.x + 12);
        float y = last ? -282 : 110 - static_cast<float>(i / 3) * (kDay.y + 12);
        auto* cell =
            UIFactory::Rect("day_" + std::to_string(i + 1), &page->transform(), size, {x, y});
        UIFactory::Panel(cell, last ? engine::Color::FromRgba8(255, 226, 170)
                                    : engine::Color::FromRgba8(255, 255, 255));
        DayView day;
        day.root = cell;
        auto* label = UIFactory::Label("txtDay", &cell->transform(), {size.x, 30},
                                       {0, size.y / 2 - 22}, "", 22, kInk);
        label->SetText(StringTables::Current().Get("season_daily_day", {std::to_string(i + 1)}));
        auto* icon = UIFactory::Rect("imgItem", &cell->transform(), {80, 80}, {0, 14});
        day.icon = icon->AddComponent<engine::Image>();
        day.icon->SetPreserveAspect(true);
        day.icon->SetRaycastTarget(false);
        day.qty =
            UIFactory::Label("txtQty", &cell->transform(), {size.x, 28}, {0, -30}, "", 22, kInk);
        // The mark is a half-transparent sheet over the whole cell. It takes no raycasts, so it
        // does not swallow taps.
        auto* done = UIFactory::Fill("goCompleteMark", &cell->transform());
        UIFactory::Panel(done, engine::Color::FromRgba8(90, 160, 110, 120))
            ->SetRaycastTarget(false);
        day.doneMark = done;
        auto* receive =
            UIFactory::Button("btnReceive", &cell->transform(), {150, 44}, {0, -size.y / 2 + 28},
                              "btn_receive", engine::Color::FromRgba8(120, 190, 120));
        day.btnReceive = &receive->gameObject();
        // All seven buttons share one handler that gets no day number. This works because Refresh
        // shows the button on the current day alone and the model knows which day that is.
        view->subs_ += UIFactory::OnClick(receive, view, &UIDailySeasonEvent::OnClickReceive);
        view->days_.push_back(std::move(day));
    }
    return view;
}

int UIDailySeasonEvent::popupType() const {
    // Before SetGift there are no settings to read, so the screen's own popupTypeSetting answers.
    return gift_ ? static_cast<int>(gift_->Settings().DailyPopupSequenceType) : popupTypeSetting;
}

bool UIDailySeasonEvent::Available() const {
    return gift_ && IsContents();
}

void UIDailySeasonEvent::Init() {
    if (!gift_) {
        return;
    }
    const auto& gifts = gift_->Settings().dailyGifts;
    // Both bounds are needed: with fewer gifts than cells the remaining cells stay blank, and
    // surplus gifts are ignored.
    for (size_t i = 0; i < days_.size() && i < gifts.size(); ++i) {
        const auto& gift = gifts[i];
        // Besides having nothing to show, an empty list would make the unsigned count - 1 below
        // wrap round to a huge number.
        if (gift.rewardTypes.empty()) {
            continue;
        }
        auto show = [&gift](size_t k, engine::Image& icon, engine::Text& qty) {
            // Types, values and quantities are parallel lists, and the latter two may be shorter:
            // a missing value becomes an empty text and a missing quantity shows 0.
            const std::string value = k < gift.rewardValues.size() ? gift.rewardValues[k] : "";
            icon.SetSprite(GameResLoader::Item(gift.rewardTypes[k], value));
            qty.SetText(k < gift.rewardQtys.size() ? std::to_string(gift.rewardQtys[k]) : "0");
        };
        show(0, *days_[i].icon, *days_[i].qty);
        if (i + 1 < days_.size()) {
            // Days 1 to 6 show their first reward (all are paid).
            continue;
        }
        // The seventh day shows every reward side by side.
        const size_t count = gift.rewardTypes.size();
        auto& cell = days_[i].root->transform();
        auto place = [count](size_t k) {
            // Centres the row on the cell with 130 between neighbours: three rewards stand at
            // -130, 0 and 130, two at -65 and 65, a single one at 0.
            return (static_cast<float>(k) - static_cast<float>(count - 1) / 2.f) * 130.f;
        };
        days_[i].icon->transform().rectTransform()->SetAnchoredPosition({place(0), 14});
        days_[i].qty->transform().rectTransform()->SetAnchoredPosition({place(0), -30});
        for (size_t k = 1; k < count; ++k) {
            auto* iconGo =
                UIFactory::Rect("imgItem_" + std::to_string(k), &cell, {80, 80}, {place(k), 14});
            auto* icon = iconGo->AddComponent<engine::Image>();
            icon->SetPreserveAspect(true);
            icon->SetRaycastTarget(false);
            auto* qty = UIFactory::Label("txtQty_" + std::to_string(k), &cell, {120, 28},
                                         {place(k), -30}, "", 22, kInk);
            show(k, *icon, *qty);
        }
        // The icons just added come after the mark and the button among the cell's children and
        // would cover them. Moving the mark last and then the button restores the order: rewards,
        // mark, button.
        days_[i].doneMark->transform().SetAsLastSibling();
        days_[i].btnReceive->transform().SetAsLastSibling();
    }
}

void UIDailySeasonEvent::OnWillOpen() {
    if (gift_) {
        // The model settles the day before the base class goes on opening, because Refresh reads
        // Day and Received from it.
        gift_->CheckDay();
    }
    EventPackageBase::OnWillOpen();
}

void UIDailySeasonEvent::Refresh() {
    if (!gift_) {
        return;
    }
    const int32_t day = gift_->Day();
    const bool received = gift_->Received();
    for (size_t i = 0; i < days_.size(); ++i) {
        const int32_t n = static_cast<int32_t>(i) + 1;
        auto& view = days_[i];
        // On day 3 unclaimed, days 1 and 2 are marked and day 3 has the button. Once claimed, days
        // 1 to 3 are marked and no button is left. Later days show neither.
        view.doneMark->SetActive(n < day || (n == day && received));
        view.btnReceive->SetActive(n == day && !received);
    }
}

void UIDailySeasonEvent::OnClickReceive() {
    auto* season = SeasonEvents::Current();
    if (!gift_ || !season) {
        return;
    }
    // The sound plays only when the model accepts the claim, while the cells are refreshed either
    // way, so a refused claim also brings the view back in line with the model.
    if (gift_->Receive(season->Calendar())) {
        GameSound::PlayEffect("levelReward", 0.5f);
    }
    Refresh();
}

void UIDailySeasonEvent::OnTimeUp() {
    if (gift_) {
        gift_->ResetReceive();
    }
}

} // namespace game
