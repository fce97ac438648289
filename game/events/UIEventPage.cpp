/*
 * Offers one entry per event screen and turns a tap into closing the page and calling openScreen
 * with the entry's kind. The list from SetEntries is matched with views at the first opening: they
 * are either generated from it or were placed by Build and now receive its data in order. The list
 * and the open themes must therefore be set before that opening, as the views are not built again.
 * Refresh then decides the daily badge and the item pictures each time, and an entry without data
 * ignores taps.
 */
#include "game/events/UIEventPage.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "game/data/GameResLoader.h"
#include "game/events/SeasonEvents.h"
#include "game/ui/LanguageDropBox.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {

// Layout: a 600 x 760 page with four entries in two rows.
constexpr engine::Vec2 kPage{600, 760};
constexpr engine::Vec2 kEntry{250, 230};

// The name goes into object names and picture paths, the label is a text key, and the colour tints
// labelled entries only.
struct EntryLook {
    EValentineCellType type;
    const char* name;
    const char* label;
    engine::Color color;
};

// The entries in page order: the daily gift first, so that the page answers for its badge.
constexpr EntryLook kEntries[] = {
    {EValentineCellType::Daily, "Daily", "event_page_daily", {1.f, 226 / 255.f, 170 / 255.f, 1}},
    {EValentineCellType::Board, "Board", "event_page_board", {196 / 255.f, 222 / 255.f, 1.f, 1}},
    {EValentineCellType::Package,
     "Package",
     "event_page_package",
     {214 / 255.f, 240 / 255.f, 200 / 255.f, 1}},
    {EValentineCellType::Parade,
     "Parade",
     "event_page_parade",
     {240 / 255.f, 206 / 255.f, 232 / 255.f, 1}},
};

// Gives null for a kind missing from the table; MakeCell then falls back to a plain name, an empty
// label and white.
const EntryLook* LookOf(EValentineCellType type) {
    for (const auto& look : kEntries) {
        if (look.type == type) {
            return &look;
        }
    }
    return nullptr;
}

constexpr LangCodes kLangs[] = {LangCodes::En, LangCodes::Kr, LangCodes::Jp, LangCodes::Cn,
                                LangCodes::Tw};

// Two columns, filled left to right and then down, with gaps of 28 across and 24 down. Index 3
// gives x = 125 + 14 = 139 and y = 60 - 254 = -194. A fifth entry would be centred at y = -448,
// past the page's lower edge at -380.
engine::Vec2 SlotOf(size_t index) {
    float x = (index % 2 == 0 ? -1.f : 1.f) * (kEntry.x / 2 + 14);
    float y = 60 - static_cast<float>(index / 2) * (kEntry.y + 24);
    return {x, y};
}

} // namespace

// --- entry settings and views --------------------------------------------------------------

engine::SpritePtr EventPageCellSO::EventIcon() const {
    return EventIcon(LanguageDropBox::CurrentLangCode());
}

engine::SpritePtr EventPageCellSO::EventIcon(LangCodes lang) const {
    auto byType = eventIconDic.find(cellType);
    // Looked up with find because the maps are const here and a missing key is an ordinary case
    // that means no picture.
    if (byType == eventIconDic.end()) {
        return nullptr;
    }
    auto byLang = byType->second.find(lang);
    if (byLang == byType->second.end() || byLang->second.empty()) {
        return nullptr;
    }
    const auto& path = byLang->second;
    // The caller has to accept a null picture: SetCellData then leaves the image as it was.
    return engine::Resources::HasFile(path) ? engine::Resources::Load(path)
                                            : engine::Resources::TryLoad(path);
}

void EventPageCell::SetCellData(const EventPageCellData& data) {
    if (!cellImage) {
        cellImage = gameObject().GetComponent<engine::Image>();
    }
    // The colour is set together with the sprite, because a generated entry starts fully
    // transparent. Without a picture it stays so instead of showing a blank white box.
    if (auto icon = data.cell.EventIcon(); icon && cellImage) {
        cellImage->SetSprite(std::move(icon));
        cellImage->SetColor(engine::Color::White());
    }
    callUI_ = data.callUI;
    // Set even when no picture was found, so the entry can still be tapped and, for the daily
    // gift, still shows its badge.
    hasData_ = true;
}

void EventPageCell::OnPointerClick() {
    // Both are needed: without data callUI_ still holds its default, Board, and a tap would open
    // the wrong screen.
    if (hasData_ && page) {
        page->OnClickCell(callUI_);
    }
}

// --- the page ------------------------------------------------------------------------------

std::vector<EventPageCellData> UIEventPage::EntriesFor(ContentsType theme) {
    std::vector<EventPageCellData> out;
    for (const auto& look : kEntries) {
        EventPageCellData data;
        data.cell.contentsType = theme;
        data.cell.cellType = look.type;
        // The pictures are filed under the same kind as cellType, since EventIcon looks them up by
        // it. The Daily entry gets Img/EventPage/Daily_ followed by the locale code, one path per
        // language.
        auto& pictures = data.cell.eventIconDic[look.type];
        for (auto lang : kLangs) {
            pictures[lang] =
                fmt::format("Img/EventPage/{}_{}", look.name, LocaleCodeOf(static_cast<int>(lang)));
        }
        data.callUI = look.type;
        out.push_back(std::move(data));
    }
    return out;
}

EventPageCell* UIEventPage::MakeCell(EValentineCellType type, size_t index) {
    const auto* look = LookOf(type);
    const std::string name = fmt::format("cell_{}", look ? look->name : "Entry");
    // Without a root the entry hangs directly on the page's own transform.
    auto* parent = rootCell ? &rootCell->transform() : &transform();
    engine::GameObject* button = nullptr;
    if (configType == EEventPageConfigType::LocalizedTexts) {
        // A labelled entry with the event's item over its translated name.
        button = &UIFactory::Button(name, parent, kEntry, SlotOf(index), look ? look->label : "",
                                    look ? look->color : engine::Color::White())
                      ->gameObject();
        // Left without a sprite here; Refresh finds this child by its name and gives it the
        // event's item.
        auto* item = UIFactory::Rect("imgItem", &button->transform(), {120, 120}, {0, 30});
        auto* image = item->AddComponent<engine::Image>();
        image->SetPreserveAspect(true);
        image->SetRaycastTarget(false);
        if (auto* label = button->transform().Find("txtLabel")) {
            label->rectTransform()->SetAnchoredPosition({0, -70});
        }
    } else {
        // A picture with the entry's name lettered on it.
        button = UIFactory::Rect(name, parent, kEntry, SlotOf(index));
        auto* image = button->AddComponent<engine::Image>();
        image->SetPreserveAspect(true);
        // Transparent until SetCellData brings a picture.
        image->SetColor(engine::Color::White().WithAlpha(0));
        button->AddComponent<engine::Button>()->SetTargetGraphic(image);
    }
    // Sits in the upper right corner, 20 in from both edges, at (105, 95). Refresh finds it by
    // name, and it stays hidden until the daily gift is known to be claimable.
    auto* badge = UIFactory::Rect("badge", &button->transform(), {28, 28},
                                  {kEntry.x / 2 - 20, kEntry.y / 2 - 20});
    UIFactory::Panel(badge, engine::Color::FromRgba8(230, 70, 60))->SetRaycastTarget(false);
    badge->SetActive(false);
    auto* cell = button->AddComponent<EventPageCell>();
    cell->cellImage = button->GetComponent<engine::Image>();
    cell->page = engine::Ref<UIEventPage>(this);
    // The handler holds a reference that is tested at the tap rather than a bare pointer, so a tap
    // after the entry is gone does nothing.
    engine::Ref<EventPageCell> tapped(cell);
    if (auto* b = button->GetComponent<engine::Button>()) {
        subs_ += b->onClick.Subscribe([tapped] {
            if (tapped) {
                tapped->OnPointerClick();
            }
        });
    }
    return cell;
}

UIEventPage* UIEventPage::Build(UIViews& views, EEventPageConfigType mode) {
    auto* view = MakeScreen<UIEventPage>(views, kName);
    auto* page = view->BuildPage(kPage, "event_page_title");
    // The root and the mode are set before MakeCell runs, because it reads both to choose the
    // parent and the kind of view.
    view->rootCell = page;
    view->configType = mode;
    if (mode == EEventPageConfigType::LocalizedTexts) {
        // Placed in advance; they get their data when the page first opens.
        for (size_t i = 0; i < std::size(kEntries); ++i) {
            view->MakeCell(kEntries[i].type, i);
        }
    }
    return view;
}

void UIEventPage::GenerateEventCell() {
    if (generated_) {
        return;
    }
    // Raised whatever the list holds, so a page first opened with an empty list stays without
    // generated entries.
    generated_ = true;
    if (configType == EEventPageConfigType::LocalizedTexts) {
        // The placed entries in hierarchy order take the list's entries in order, whatever
        // their theme.
        std::vector<EventPageCell*> placed;
        if (rootCell) {
            auto& root = rootCell->transform();
            // Other children of the root, such as the page's title, carry no EventPageCell and are
            // passed over.
            for (int i = 0; i < root.childCount(); ++i) {
                if (auto* cell = root.GetChild(i)->gameObject().GetComponent<EventPageCell>()) {
                    placed.push_back(cell);
                }
            }
        }
        cells_.clear();
        for (size_t i = 0; i < placed.size(); ++i) {
            // Data is matched by position, not by kind, so the list must follow the placed order
            // or a label would open another screen. With three list entries the fourth view stays
            // without data, and surplus list entries are dropped.
            if (i < eventPageCells.size()) {
                placed[i]->SetCellData(eventPageCells[i]);
            }
            cells_.emplace_back(placed[i]);
        }
    } else {
        // One entry per list entry; those of themes that are not open stay without data.
        for (size_t i = 0; i < eventPageCells.size(); ++i) {
            const auto& data = eventPageCells[i];
            // The view is made even for a theme that is not open, so the following entries keep
            // their slots.
            auto* cell = MakeCell(data.cell.cellType, i);
            if (std::find(contentsTypes_.begin(), contentsTypes_.end(), data.cell.contentsType) !=
                contentsTypes_.end()) {
                cell->SetCellData(data);
            }
            cells_.emplace_back(cell);
        }
    }
    AssignPage();
}

void UIEventPage::SetEntries(std::vector<EventPageCellData> entries) {
    eventPageCells = std::move(entries);
    AssignPage();
}

void UIEventPage::AssignPage() {
    // Only the first entry is looked at, so the daily gift has to lead the list for the badge to
    // work.
    if (!eventPageCells.empty() && eventPageCells.front().callUI == EValentineCellType::Daily) {
        hasDailyGift_ = true;
    }
}

bool UIEventPage::CheckDay() const {
    // The callback may be unset, in which case the answer is no.
    return hasDailyGift_ && dailyGiftClaimable && dailyGiftClaimable();
}

void UIEventPage::OnWillOpen() {
    // The entries are built before the base class goes on opening, so that Refresh has cells to
    // work on.
    GenerateEventCell();
    EventPackageBase::OnWillOpen();
}

void UIEventPage::Refresh() {
    auto* season = SeasonEvents::Current();
    // Group 0 stands for no season, and the item pictures below are then left alone.
    const int32_t group = season ? static_cast<int32_t>(season->ActiveType()) : 0;
    for (auto& cell : cells_) {
        if (!cell) {
            continue;
        }
        const auto type = cell->callUI();
        if (auto* badge = cell->transform().Find("badge")) {
            // CheckDay is asked last, so the model is queried for the daily entry alone and not
            // once per entry.
            badge->gameObject().SetActive(cell->HasData() && type == EValentineCellType::Daily &&
                                          CheckDay());
        }
        // A labelled entry shows an item of the event: its first, its generator's pick, its
        // packages' and its parade's prizes by level.
        auto* item = cell->transform().Find("imgItem");
        // Generated entries have no imgItem child, so this stays null for them and only labelled
        // ones get an item.
        auto* image = item ? item->gameObject().GetComponent<engine::Image>() : nullptr;
        if (image && group != 0) {
            // Spreads the kinds over odd levels: Board 1, Daily 3, Package 5, Parade 7. A new kind
            // numbered 4 would ask for level 9, which the event's items must then have.
            const int32_t level = 1 + 2 * static_cast<int32_t>(type);
            image->SetSprite(GameResLoader::BoardItem(group, level));
        }
    }
}

void UIEventPage::OnClickCell(EValentineCellType type) {
    // The page closes before the next screen opens, and it closes even when no openScreen is set.
    Close();
    if (openScreen) {
        openScreen(type);
    }
}

} // namespace game
