/*
 * Fills the book's bottom bar by showing at most one of four boxes that share the same space.
 * InitializeBottomItem hides everything, keeps the row in prop_ and chooses by the row's merge
 * kind: the spawn list, the pot's hint, the tool guide or the chain's generator. The spawn list
 * and the tool guide read prop_, so it has to be set before they run. The generator box compares
 * the board, the inventory and the event box to find the highest level owned. Build creates the
 * boxes hidden; two of them are found later only as the parent of a child object.
 */
#include "game/hud/UIItemCollectionBottom.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "game/board/BoardController.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/board/BoardManager.h"
#include "game/data/GameResLoader.h"
#include "game/data/RecordView.h"
#include "game/orders/OrderArt.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"
#include "game/unlocks/GameUnlockContents.h"

namespace game {

namespace {

constexpr const char* kSource = "UIItemCollectionBottom";

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) {
        go->SetActive(on);
    }
}

engine::GameObject* Parent(const engine::Component* c) {
    if (!c || !c->transform().parent()) {
        return nullptr;
    }
    return &c->transform().parent()->gameObject();
}

// Both conditions must hold: group 9001 at level 3 counts as small, while the same group at level
// 4 is treated like other generators and lists its spawns.
bool IsSmallEventOrigin(const BoardItemProperty& row) {
    return std::find(std::begin(UIItemCollectionBottom::kEventOriginGroups),
                     std::end(UIItemCollectionBottom::kEventOriginGroups),
                     row.group) != std::end(UIItemCollectionBottom::kEventOriginGroups) &&
           row.value <= UIItemCollectionBottom::kEventOriginSmallLevels;
}

} // namespace

void UIItemCollectionBottom::CollectionMagicItem::OriginItemSet(int32_t group, int32_t level) {
    if (originItem) {
        originItem->SetSprite(GameResLoader::BoardItem(group, level));
    }
}

// Goes by the hierarchy, so moving originBottomCell under another parent would make
// InitializeBottomItem and ShowOrigin switch the wrong object.
engine::GameObject* UIItemCollectionBottom::OriginBox() const {
    return Parent(originBottomCell.get());
}

engine::GameObject* UIItemCollectionBottom::SpawnBox() const {
    if (!cellRoot || !cellRoot->transform().parent()) {
        return nullptr;
    }
    return &cellRoot->transform().parent()->gameObject();
}

// Spawn cells are reused between items, so the hidden spares left from a longer list are filtered
// out here. The pointers are borrowed from spawnCells_.
std::vector<UIItemCollectionBottomCell*> UIItemCollectionBottom::SpawnCells() const {
    std::vector<UIItemCollectionBottomCell*> out;
    for (const auto& cell : spawnCells_) {
        if (cell && cell->gameObject().activeSelf()) {
            out.push_back(cell.get());
        }
    }
    return out;
}

// A null row leaves the bar as it was, with the previous prop_. Otherwise everything is switched
// off first, because the branches below only switch things on and a mark from the last item would
// otherwise stay.
void UIItemCollectionBottom::InitializeBottomItem(const BoardManager& mgr,
                                                  const BoardItemProperty* row,
                                                  const BoardItemProperty* originRow) {
    if (!row) {
        return;
    }
    prop_ = row;
    if (auto* box = OriginBox()) {
        box->SetActive(false);
    }
    if (auto* box = SpawnBox()) {
        box->SetActive(false);
    }
    Show(magicItemObject, false);
    Show(starGuideProp, false);
    Show(portalGuide, false);
    Show(inventoryIcon, false);
    Show(eventItemCell, false);
    if (eventItemIndex) {
        eventItemIndex->SetText("");
    }

    auto kind = row->mergeItemType;
    // A small event generator fails this test, so it can reach the last branch and show its own
    // generator box instead of a spawn list.
    if (kind == MergeItemType::Origin && !IsSmallEventOrigin(*row)) {
        GenerateAvailableCells(&mgr);
    } else if (kind == MergeItemType::MagicPot) {
        Show(portalGuide, true);
    } else if (static_cast<int32_t>(kind) > static_cast<int32_t>(MergeItemType::CustomerQuest)) {
        // This branch goes by the order of the enum: a kind numbered above CustomerQuest gets the
        // tool box, so the place of a new MergeItemType value matters. MagicPot is tested earlier
        // and gets its hint whatever its number.
        Show(magicItemObject, true);
        SetMagicItemInfo();
    } else if (originRow) {
        ShowOrigin(*originRow);
    }
}

// Shows the highest level found on the board, in the inventory or in the event box, but never less
// than originRow's own level. With originRow at 4, the board at 5 and the inventory at 6, the cell
// shows level 6 with the inventory mark.
void UIItemCollectionBottom::ShowOrigin(const BoardItemProperty& originRow) {
    if (auto* box = OriginBox()) {
        box->SetActive(true);
    }
    int32_t group = originRow.group;
    Show(starGuideProp, group == kStarGuideGroup);

    // Zero stands for "none found" in all three searches, so without a current board the other two
    // places still compete normally.
    int32_t onBoard = 0;
    if (auto* board = BoardController::Current()) {
        for (auto* item : board->GetBoardItems()) {
            if (item && item->Group() == group) {
                onBoard = std::max(onBoard, item->Value());
            }
        }
    }
    int32_t inInventory = 0;
    for (const auto& item : RecordView::GetInventoryData().InItems) {
        if (item.Group == group) {
            inInventory = std::max(inInventory, item.Value);
        }
    }
    int32_t inEventBox = 0;
    for (const auto& item : RecordView::GetContentsData().EventItems) {
        if (item.group == group) {
            inEventBox = std::max(inEventBox, item.value);
        }
    }
    int32_t level = originRow.value;
    // The comparisons are strict, so a tie goes to the board and shows no mark. A place must also
    // reach originRow's level: with level 4, the board at 2 and the inventory at 3, the cell shows
    // level 4 unmarked.
    if (inInventory > onBoard && inInventory >= level) {
        Show(inventoryIcon, true);
    } else if (inEventBox > onBoard && inEventBox > inInventory && inEventBox >= level) {
        // The position can be -1 even though the event box holds the chain, because HasEventItem
        // skips items below kEventMarkLevel. A best item of level 2 therefore raises the level
        // shown but gets no mark.
        int32_t position = HasEventItem(group);
        if (position != -1) {
            Show(eventItemCell, true);
            if (eventItemIndex) {
                // The number is capped to fit its narrow label: position 99 is written as 99,
                // position 100 as 99+.
                eventItemIndex->SetText(position > 99 ? "99+" : std::to_string(position));
            }
        }
    }
    if (originBottomCell) {
        originBottomCell->SetProp(group, std::max({onBoard, inInventory, inEventBox, level}));
    }
}

// Takes the first match in list order, which need not be the item of the highest level. If the
// list holds the chain at levels 2, 3 and 5 in that order, the result is 2, the one-based place of
// the level 3 item.
int32_t UIItemCollectionBottom::HasEventItem(int32_t group) {
    const auto& items = RecordView::GetContentsData().EventItems;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].group == group && items[i].value >= kEventMarkLevel) {
            return static_cast<int32_t>(i) + 1;
        }
    }
    return -1;
}

// Reads prop_ for the generator and mgr for the spawned rows. If either or cellRoot is missing, it
// logs an error and hides the box, so an older list is not left on view.
void UIItemCollectionBottom::GenerateAvailableCells(const BoardManager* mgr) {
    auto* box = SpawnBox();
    if (!prop_ || !mgr || !cellRoot) {
        engine::Log::Error(kSource, "{} / {}",
                           prop_ ? ItemIdentity::Text(prop_->group, prop_->value) : "no item",
                           mgr ? "item data" : "no item data");
        if (box) {
            box->SetActive(false);
        }
        return;
    }
    // A generator's list: the first two levels of each chain it spawns, or the single items it
    // names.
    std::vector<const BoardItemProperty*> rows;
    // Chains take precedence: spawnItems is read only when spawnGroupIds is empty. Groups 5 and 7
    // give four rows in the order 5/1, 5/2, 7/1, 7/2.
    if (!prop_->spawnGroupIds.empty()) {
        for (int32_t g : prop_->spawnGroupIds) {
            rows.push_back(mgr->GetItemProp(g, 1));
            rows.push_back(mgr->GetItemProp(g, 2));
        }
    } else {
        for (const auto& text : prop_->spawnItems) {
            auto identity = ItemIdentity::Parse(text);
            // Text that does not parse becomes a null row, dropped below together with the items
            // that have no row in the table.
            rows.push_back(identity ? mgr->GetItemProp(identity->group, identity->value) : nullptr);
        }
    }
    // Nulls must go before the cells are filled, since the loop below dereferences each row it
    // uses.
    rows.erase(std::remove(rows.begin(), rows.end(), nullptr), rows.end());
    // The pool only grows. After a list of six, a list of four reuses the first four cells and
    // hides the other two.
    while (spawnCells_.size() < rows.size()) {
        spawnCells_.emplace_back(UIItemCollectionBottomCell::Build(&cellRoot->transform()));
        // The size is read after the cell is added, so the names start at spawn_1.
        spawnCells_.back()->gameObject().SetName("spawn_" + std::to_string(spawnCells_.size()));
    }
    for (size_t i = 0; i < spawnCells_.size(); ++i) {
        if (i < rows.size()) {
            spawnCells_[i]->SetProp(rows[i]->group, rows[i]->value);
        } else {
            spawnCells_[i]->gameObject().SetActive(false);
        }
    }
    // With no valid row left the whole box stays hidden, heading included.
    if (box) {
        box->SetActive(!rows.empty());
    }
}

// Needs prop_ from InitializeBottomItem. The pictures lie on the same spot, so each one that is
// not of this kind is switched off as the matching one is switched on.
void UIItemCollectionBottom::SetMagicItemInfo() {
    if (!prop_) {
        return;
    }
    SetGuide(GameUnlockContents::UnLockMagicItems(prop_->mergeItemType), *prop_);
    for (auto& item : magicItems) {
        bool mine = item.Type() == prop_->mergeItemType;
        if (item.originItem) {
            item.originItem->gameObject().SetActive(mine);
        }
        if (mine) {
            item.OriginItemSet(prop_->group, prop_->value);
        }
    }
}

// Without a name the label keeps its earlier text. The name goes into the middle of the string
// key, so a name "abc" would look up "magic_abc_guide".
void UIItemCollectionBottom::SetGuide(const std::string& name, const BoardItemProperty& row) {
    if (!itemGuide || name.empty()) {
        return;
    }
    auto& strings = StringTables::Current();
    // The opener's text takes a single number, chosen here by level: 15 at level 2, 40 at level 3
    // and 5 at any other level. The other tools' texts take the pair from GetMagicItemScope.
    if (row.mergeItemType == MergeItemType::MagicTool_Opener) {
        // The minutes the opener takes off a locked box's wait.
        int32_t minutes = row.value == 2 ? 15 : row.value == 3 ? 40 : 5;
        itemGuide->SetText(strings.Get(fmt::format("magic_{}_guide", name), {minutes}));
        return;
    }
    auto [first, second] = GetMagicItemScope(row.mergeItemType, row.value);
    itemGuide->SetText(strings.Get(fmt::format("magic_{}_guide", name), {first, second}));
}

// The first number is fixed per tool and the second depends on the level: a level 2 wand gives {1,
// 7}. A kind that is not in the table gives {0, 0}.
std::pair<int32_t, int32_t> UIItemCollectionBottom::GetMagicItemScope(MergeItemType type,
                                                                      int32_t level) {
    struct Scope {
        MergeItemType type;
        int32_t first;
        int32_t second[3];
    };
    static constexpr Scope kScopes[] = {
        {MergeItemType::MagicTool_Wand, 1, {4, 7, 10}},
        {MergeItemType::MagicTool_Scissor, 2, {4, 7, 10}},
        {MergeItemType::MagicTool_Battery, 3, {4, 7, 8}},
        {MergeItemType::MagicTool_Joker, 1, {5, 8, 11}},
        {MergeItemType::MagicTool_Opener, 1, {1, 2, 3}},
        {MergeItemType::MagicTool_Dart, 1, {5, 8, 12}},
    };
    for (const auto& scope : kScopes) {
        if (scope.type == type) {
            // The range check keeps the index inside the three-entry array; a level 4 wand gives
            // {1, 0}.
            int32_t second = level >= 1 && level <= 3 ? scope.second[level - 1] : 0;
            return {scope.first, second};
        }
    }
    return {0, 0};
}

// Parents matter here: originBottomCell and cellRoot must be direct children of their boxes,
// because OriginBox and SpawnBox climb exactly one step.
UIItemCollectionBottom* UIItemCollectionBottom::Build(engine::Transform* parent, float width) {
    // Layout: a band of the book's width; each box fills it: a heading at the top and its
    // content below.
    constexpr float kHeading = 40;
    const auto kBand = engine::Color::FromRgba8(250, 244, 232);
    const auto kHeadingColor = engine::Color::FromRgba8(120, 100, 84);
    const engine::Vec2 kBox{width, kHeight};

    auto* go = UIFactory::Rect("bottom", parent, kBox);
    UIFactory::Panel(go, kBand, OrderArt::kPanel);
    auto* bottom = go->AddComponent<UIItemCollectionBottom>();

    // Where the chain comes from.
    auto* origin = UIFactory::Rect("goOrigin", &go->transform(), kBox);
    UIFactory::Label("txtOriginTitle", &origin->transform(), {width - 40, kHeading},
                     {0, kHeight / 2 - 30}, "item_collection_origin", 26, kHeadingColor);
    bottom->originBottomCell = UIItemCollectionBottomCell::Build(&origin->transform());
    bottom->originBottomCell->transform().rectTransform()->SetAnchoredPosition({0, -10});
    auto* inventory = UIFactory::Rect("inventoryIcon", &origin->transform(), {150, 32}, {0, -84});
    UIFactory::Label("txtInventory", &inventory->transform(), {150, 32}, {},
                     "item_collection_inventory", 20, kHeadingColor);
    bottom->inventoryIcon = inventory;
    // This mark takes the same place as the inventory mark. They cannot overlap, since ShowOrigin
    // shows one or the other.
    auto* eventMark = UIFactory::Rect("eventItemCell", &origin->transform(), {180, 32}, {0, -84});
    UIFactory::Label("txtEventBox", &eventMark->transform(), {140, 32}, {-20, 0},
                     "item_collection_event_box", 20, kHeadingColor);
    bottom->eventItemIndex = UIFactory::Label("eventItemIndex", &eventMark->transform(), {40, 32},
                                              {76, 0}, "", 20, kHeadingColor);
    bottom->eventItemCell = eventMark;
    auto* star = UIFactory::Rect("starGuideProp", &origin->transform(), {width - 40, 30},
                                 {0, -kHeight / 2 + 18});
    UIFactory::Label("txtStarGuide", &star->transform(), {width - 40, 30}, {},
                     "item_collection_star_guide", 18, kHeadingColor);
    bottom->starGuideProp = star;

    // What a generator spawns.
    auto* spawn = UIFactory::Rect("goSpawn", &go->transform(), kBox);
    UIFactory::Label("txtSpawnTitle", &spawn->transform(), {width - 40, kHeading},
                     {0, kHeight / 2 - 30}, "item_collection_spawn", 26, kHeadingColor);
    // The height of 200 holds two rows of cells: 2 x 84 plus the 12 spacing makes 180.
    auto* cells = UIFactory::Rect("cellRoot", &spawn->transform(), {width - 40, 200}, {0, -20});
    auto* grid = cells->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize({UIItemCollectionBottomCell::kSize, UIItemCollectionBottomCell::kSize});
    grid->SetSpacing({12, 12});
    grid->SetChildAlignment(engine::TextAnchor::UpperCenter);
    bottom->cellRoot = cells;

    // What a magic tool does.
    auto* magic = UIFactory::Rect("magicItemObject", &go->transform(), kBox);
    constexpr MergeItemType kTools[] = {
        MergeItemType::MagicTool_Wand,    MergeItemType::MagicTool_Scissor,
        MergeItemType::MagicTool_Battery, MergeItemType::MagicTool_Joker,
        MergeItemType::MagicTool_Opener,  MergeItemType::MagicTool_Dart};
    // One picture per tool, all stacked at the left edge. A kind missing from kTools would open
    // the tool box without a picture, as SetMagicItemInfo matches by type.
    for (auto type : kTools) {
        auto* picture =
            UIFactory::Rect("originItem", &magic->transform(), {110, 110}, {-width / 2 + 90, 0});
        auto* image = picture->AddComponent<engine::Image>();
        image->SetPreserveAspect(true);
        bottom->magicItems.push_back({image, type});
    }
    bottom->itemGuide = UIFactory::Label("itemGuide", &magic->transform(), {width - 200, 180},
                                         {60, 0}, "", 24, kHeadingColor);
    bottom->itemGuide->SetAlignment(engine::TextAnchor::MiddleLeft);
    bottom->magicItemObject = magic;

    // The magic pot's hint.
    auto* portal = UIFactory::Rect("portalGuide", &go->transform(), kBox);
    UIFactory::Label("txtPortalGuide", &portal->transform(), {width - 60, 180}, {},
                     "magic_portal_guide", 24, kHeadingColor);
    bottom->portalGuide = portal;

    // All four boxes start hidden, so the bar shows only its empty band until InitializeBottomItem
    // opens one.
    origin->SetActive(false);
    spawn->SetActive(false);
    magic->SetActive(false);
    portal->SetActive(false);
    return bottom;
}

} // namespace game
