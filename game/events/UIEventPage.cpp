#include "game/events/UIEventPage.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/GameResLoader.h"
#include "game/events/SeasonEvents.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {

// Layout: a 600 x 760 page with four entries in two rows.
constexpr engine::Vec2 kPage{600, 760};
constexpr engine::Vec2 kEntry{250, 230};

struct EntryLook {
    EValentineCellType type;
    const char* name;
    const char* label;
    engine::Color color;
};

} // namespace

UIEventPage* UIEventPage::Build(UIViews& views) {
    auto* view = MakeScreen<UIEventPage>(views, kName);
    auto* page = view->BuildPage(kPage, "event_page_title");
    const EntryLook entries[] = {
        {EValentineCellType::Board, "cell_Board", "event_page_board",
         engine::Color::FromRgba8(196, 222, 255)},
        {EValentineCellType::Daily, "cell_Daily", "event_page_daily",
         engine::Color::FromRgba8(255, 226, 170)},
        {EValentineCellType::Package, "cell_Package", "event_page_package",
         engine::Color::FromRgba8(214, 240, 200)},
        {EValentineCellType::Parade, "cell_Parade", "event_page_parade",
         engine::Color::FromRgba8(240, 206, 232)},
    };
    engine::Ref<UIEventPage> self(view);
    for (size_t i = 0; i < std::size(entries); ++i) {
        const auto& entry = entries[i];
        float x = (i % 2 == 0 ? -1.f : 1.f) * (kEntry.x / 2 + 14);
        float y = 60 - static_cast<float>(i / 2) * (kEntry.y + 24);
        auto* button = UIFactory::Button(entry.name, &page->transform(), kEntry, {x, y - 40},
                                         entry.label, entry.color);
        auto* icon = UIFactory::Rect("cellImage", &button->transform(), {120, 120}, {0, 30});
        auto* image = icon->AddComponent<engine::Image>();
        image->SetPreserveAspect(true);
        image->SetRaycastTarget(false);
        if (auto* label = button->transform().Find("txtLabel")) {
            label->rectTransform()->SetAnchoredPosition({0, -70});
        }
        auto* badge = UIFactory::Rect("badge", &button->transform(), {28, 28},
                                      {kEntry.x / 2 - 20, kEntry.y / 2 - 20});
        UIFactory::Panel(badge, engine::Color::FromRgba8(230, 70, 60))->SetRaycastTarget(false);
        badge->SetActive(false);
        view->badges_.emplace_back(entry.type, badge);
        auto type = entry.type;
        view->subs_ += button->onClick.Subscribe([self, type] {
            if (self) {
                self->OnClickCell(type);
            }
        });
    }
    return view;
}

bool UIEventPage::CheckDay() const {
    return dailyGiftClaimable && dailyGiftClaimable();
}

void UIEventPage::Refresh() {
    auto* season = SeasonEvents::Current();
    const int32_t group = season ? static_cast<int32_t>(season->ActiveType()) : 0;
    for (auto& [type, badge] : badges_) {
        if (!badge) {
            continue;
        }
        badge->SetActive(type == EValentineCellType::Daily && CheckDay());
        auto* icon = badge->transform().parent()->Find("cellImage");
        auto* image = icon ? icon->gameObject().GetComponent<engine::Image>() : nullptr;
        if (image && group != 0) {
            // Each entry shows an item of the event: its first, its generator's pick, its
            // packages' and its parade's prizes by level.
            const int32_t level = 1 + 2 * static_cast<int32_t>(type);
            image->SetSprite(GameResLoader::BoardItem(group, level));
        }
    }
}

void UIEventPage::OnClickCell(EValentineCellType type) {
    Close();
    if (openScreen) {
        openScreen(type);
    }
}

} // namespace game
