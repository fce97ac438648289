/*
 * Draws the collection book as a popup: numbered cells grouped by item chain, or the customers on
 * their own tab. Build creates the page once and hides it; opening it selects the first tab, and
 * selecting a tab rebuilds the list. The builders share a running offset `y`, which each one moves
 * down past its own box and which ends up as the scroll content's height. Claiming a reward goes
 * through the book and then rebuilds the list, so the cells hold no state of their own.
 */
#include "game/hud/UICollectionSet.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "game/data/GameLog.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameSound.h"
#include "game/data/GameString.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UITag.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {

// Layout: a 700 x 1100 page, the five tabs under the title, the chains in a vertical list.
constexpr float kPageWidth = 700;
constexpr float kPageHeight = 1100;
constexpr engine::Vec2 kViewport{660, 860};
// Cells repeat every 120, so five columns take 5 * 110 + 4 * 10 = 590 of the 640 wide group box. A
// sixth would not fit.
constexpr float kCellSize = 110;
constexpr float kCellGap = 10;
constexpr int kColumns = 5;
constexpr float kGroupTitle = 50;
constexpr float kGroupGap = 24;
const engine::Color kInk = engine::Color::FromRgba8(60, 52, 46);
const engine::Color kTabOff = engine::Color::FromRgba8(226, 214, 196);
// The index is the tab number: entry i labels the button that opens tab i.
constexpr const char* kTabLabels[CollectionBook::kTabCount] = {
    "collection_tab_items", "collection_tab_generators", "collection_tab_boxes",
    "collection_tab_others", "customer"};

} // namespace

// The book opens on the first tab whatever was shown last. OnClickMenu also fills the list, so no
// separate Refresh is needed.
void UICollectionSet::OnWillOpen() {
    GameLog::VisitContent("collection");
    OnClickMenu(0);
}

void UICollectionSet::OnClickMenu(int tab) {
    // A tab number outside the range is pulled to the nearest valid one instead of being refused.
    tab_ = std::clamp(tab, 0, CollectionBook::kTabCount - 1);
    std::vector<engine::Ref<UITag>> tabs;
    for (auto& tab : menuBtns) {
        // A missing button still adds an empty entry, so positions in this list keep matching the
        // tab numbers.
        tabs.emplace_back(tab ? tab->GetComponent<UITag>() : nullptr);
    }
    UITag::SelectAmong(tabs, tab_);
    GameSound::PlayEffect("spawn", 0.5f);
    Refresh();
    // Runs after Refresh, when the content has its new height. The velocity is cleared so that a
    // fling on the old tab does not carry on in the new one, and 1 is the top of the list. A
    // refresh after a claim skips this and does not send the player back to the top.
    if (scroll) {
        scroll->SetVelocity({0, 0});
        scroll->SetVerticalNormalizedPosition(1);
    }
}

// Rebuilds the current tab from nothing. It does nothing until both the content and the book are
// set.
void UICollectionSet::Refresh() {
    if (!content || !book_) {
        return;
    }
    // These subscriptions belong to buttons about to be destroyed. The tab and close buttons keep
    // theirs in `clicks_`, which must survive a rebuild.
    cellClicks_.Clear();
    auto& root = content->transform();
    // Destroyed at the end of the frame: hidden at once so the new ones stand alone.
    for (int i = root.childCount() - 1; i >= 0; --i) {
        auto& child = root.GetChild(i)->gameObject();
        child.SetActive(false);
        engine::GameObject::Destroy(&child);
    }
    // Distance from the content's top to the next free spot. It grows downwards as a positive
    // number, and the builders negate it when placing a box.
    float y = 0;
    if (tab_ == CollectionBook::kCharacterTab) {
        BuildCharacters(y);
    } else {
        for (int32_t group : book_->Groups(tab_)) {
            BuildGroup(group, y);
        }
    }
    // The height includes the gap after the last group, which leaves a little space at the end of
    // the list.
    content->transform().rectTransform()->SetSizeDelta({0, y});
}

engine::GameObject* UICollectionSet::BuildCell(engine::Transform* parent, int index, int columns,
                                               const std::string& name, engine::SpritePtr picture,
                                               bool found, bool reward,
                                               std::function<void()> claim) {
    float x = (static_cast<float>(index % columns) - (static_cast<float>(columns) - 1) / 2) *
              (kCellSize + kCellGap);
    float y = -static_cast<float>(index / columns) * (kCellSize + kCellGap) - kCellSize / 2;
    auto* cell = UIFactory::Rect(name, parent, {kCellSize, kCellSize}, {x, y}, {0.5f, 1});
    UIFactory::Panel(cell, engine::Color::FromRgba8(250, 236, 212));
    UIFactory::Label("txtNum", &cell->transform(), {40, 24}, {-34, 38}, "", 16, kInk)
        ->SetText(std::to_string(index + 1));
    auto* icon = UIFactory::Rect("imgItem", &cell->transform(), {80, 80});
    auto* image = icon->AddComponent<engine::Image>();
    image->SetSprite(std::move(picture));
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    // The picture and the question mark share the middle of the cell, and exactly one of them is
    // active.
    icon->SetActive(found);
    auto* question = UIFactory::Label("goQuestion", &cell->transform(), {80, 80}, {}, "", 48,
                                      engine::Color::FromRgba8(170, 150, 130));
    question->SetText("?");
    question->gameObject().SetActive(!found);
    if (reward) {
        auto* button = UIFactory::Button("btnReward", &cell->transform(), {72, 36}, {0, -36}, "",
                                         engine::Color::FromRgba8(96, 150, 220));
        auto* dia = UIFactory::Rect("icon", &button->transform(), {26, 26}, {-16, 0});
        dia->AddComponent<engine::Image>()->SetSprite(GameResLoader::Dia());
        if (auto* label = button->transform().Find("txtLabel")) {
            auto* text = label->gameObject().GetComponent<engine::Text>();
            text->SetText("1");
            text->SetFontSize(22);
            // Moves the amount to the right to make room for the diamond on its left.
            label->rectTransform()->SetAnchoredPosition({14, 0});
        }
        engine::Ref<engine::Button> self(button);
        cellClicks_ += button->onClick.Subscribe([self, claim = std::move(claim)] {
            if (self && self->gameObject().activeInHierarchy()) {
                // Hidden at once: a second tap before the redraw finds nothing to press.
                self->gameObject().SetActive(false);
                claim();
            }
        });
    }
    return cell;
}

// Adds a title and the chain's cells, then moves `y` past them. Seven rows take (7 + 4) / 5 = 2
// lines, so the box is 50 + 2 * 120 = 290 high and `y` grows by 314. An empty chain adds neither
// box nor gap.
void UICollectionSet::BuildGroup(int32_t group, float& y) {
    auto rows = book_->ChainRows(group);
    if (rows.empty()) {
        return;
    }
    int lines = (static_cast<int>(rows.size()) + kColumns - 1) / kColumns;
    float height = kGroupTitle + static_cast<float>(lines) * (kCellSize + kCellGap);
    // The box is placed by its centre, hence the extra half height below `y`.
    auto* box = UIFactory::Rect("group_" + std::to_string(group), &content->transform(),
                                {kViewport.x - 20, height}, {0, -y - height / 2}, {0.5f, 1});
    UIFactory::Label("txtName", &box->transform(), {kViewport.x - 40, kGroupTitle - 10},
                     {0, height / 2 - kGroupTitle / 2}, "", 26, kInk)
        ->SetText(book_->GroupDiscovered(group) ? GameString::BoardItemGroupName(group) : "???");
    auto* cells = UIFactory::Rect("rootItem", &box->transform(),
                                  {kViewport.x - 20, height - kGroupTitle}, {0, -kGroupTitle / 2});
    // With the pivot on its top edge, the cell area starts right under the title. For a box 290
    // high that is 145 - 50 = 95 above the box's centre.
    cells->transform().rectTransform()->SetPivot({0.5f, 1});
    cells->transform().rectTransform()->SetAnchoredPosition({0, height / 2 - kGroupTitle});
    engine::Ref<UICollectionSet> self(this);
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto* row = rows[i];
        bool found = CollectionBook::Discovered(*row);
        BuildCell(&cells->transform(), static_cast<int>(i), kColumns,
                  "cell_" + std::to_string(row->group) + "_" + std::to_string(row->value),
                  GameResLoader::BoardItem(row, false), found,
                  CollectionBook::IsRewardPossible(*row), [self, row] {
                      // The reward is taken first and the view checked second, so a closed page
                      // costs the player nothing; only the redraw is skipped.
                      if (CollectionBook::TakeReward(*row) && self) {
                          self->Refresh();
                      }
                  });
    }
    y += height + kGroupGap;
}

// Lays the customers out like one item group. With no customers it still shows the title over one
// blank line, 50 + 120 = 170 high.
void UICollectionSet::BuildCharacters(float& y) {
    const auto& rows = book_->Characters();
    int lines = (static_cast<int>(rows.size()) + kColumns - 1) / kColumns;
    float height = kGroupTitle + static_cast<float>(std::max(lines, 1)) * (kCellSize + kCellGap);
    auto* box = UIFactory::Rect("group_customers", &content->transform(),
                                {kViewport.x - 20, height}, {0, -y - height / 2}, {0.5f, 1});
    UIFactory::Label("txtName", &box->transform(), {kViewport.x - 40, kGroupTitle - 10},
                     {0, height / 2 - kGroupTitle / 2}, "customer", 26, kInk);
    auto* cells =
        UIFactory::Rect("rootItem", &box->transform(), {kViewport.x - 20, height - kGroupTitle});
    cells->transform().rectTransform()->SetPivot({0.5f, 1});
    cells->transform().rectTransform()->SetAnchoredPosition({0, height / 2 - kGroupTitle});
    engine::Ref<UICollectionSet> self(this);
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto* row = rows[i];
        bool met = CollectionBook::Met(*row);
        BuildCell(&cells->transform(), static_cast<int>(i), kColumns,
                  "customer_" + std::to_string(row->id), GameResLoader::Character(row->resource),
                  met, CollectionBook::IsRewardPossible(*row), [self, row] {
                      if (CollectionBook::TakeReward(*row) && self) {
                          self->Refresh();
                      }
                  });
    }
    y += height + kGroupGap;
}

UICollectionSet* UICollectionSet::Build(UIViews& views, CollectionBook& book) {
    auto* root = UIFactory::Fill(kObjectName, &views.transform());
    auto* view = root->AddComponent<UICollectionSet>();
    // The book is kept by address and not copied, so each refresh reads its current state.
    view->book_ = &book;
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    view->dimClickClose = true;
    auto* page = UIFactory::Rect("Panel", &root->transform(), {kPageWidth, kPageHeight});
    UIFactory::Panel(page, engine::Color::FromRgba8(255, 248, 236));
    // The title stands right of centre: the profile and tools buttons take the left corner.
    UIFactory::Label("txtTitle", &page->transform(), {340, 60}, {100, kPageHeight / 2 - 56},
                     "collection_title", 38, kInk);
    auto* close = UIFactory::CloseButton(&page->transform(), {64, 64},
                                         {kPageWidth / 2 - 48, kPageHeight / 2 - 48},
                                         engine::Color::FromRgba8(200, 120, 110));
    auto* menu = UIFactory::Rect("rootMenu", &page->transform(), {kPageWidth - 40, 64},
                                 {0, kPageHeight / 2 - 130});
    view->rootMenu = menu;
    constexpr float kTabWidth = 126;
    engine::Ref<UICollectionSet> self(view);
    for (int i = 0; i < CollectionBook::kTabCount; ++i) {
        // 2 is the middle of the five tab indices, which centres the row: x runs from -260 to 260
        // in steps of 130. The tabs take 646 of the menu's 660 width, so another tab needs
        // narrower buttons and a new middle.
        float x = (static_cast<float>(i) - 2) * (kTabWidth + 4);
        auto* tab = UIFactory::Button("tab_" + std::to_string(i), &menu->transform(),
                                      {kTabWidth, 60}, {x, 0}, kTabLabels[i], kTabOff);
        if (auto* label = tab->transform().Find("txtLabel")) {
            label->gameObject().GetComponent<engine::Text>()->SetFontSize(20);
            label->gameObject().GetComponent<engine::Text>()->SetColor(kInk);
        }
        UITag::MakeTab(tab->gameObject());
        // Added in tab order, because OnClickMenu picks the selected button by its position here.
        view->menuBtns.emplace_back(&tab->gameObject());
        view->clicks_ += tab->onClick.Subscribe([self, i] {
            if (self) {
                self->OnClickMenu(i);
            }
        });
    }
    auto list =
        UIFactory::VerticalScrollList("scroll", &page->transform(), kViewport, {0, -70}, "content");
    auto* scroll = list.scroll;
    auto* content = list.content;
    view->scroll = scroll;
    view->content = content;
    view->clicks_ += UIFactory::OnClick(close, view, &UICollectionSet::Close);
    // Hidden before it is registered, so the page does not show until it is opened.
    root->SetActive(false);
    views.Add(kName, view);
    return view;
}

} // namespace game
