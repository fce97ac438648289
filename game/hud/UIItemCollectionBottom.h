#pragma once
// The item book's bottom bar: where the chain comes from. For a generator, the items it
// spawns; for a magic tool, what it does; for the magic pot, a hint; for anything else, the
// chain's generator at the highest level the player owns, with a mark when that one waits in
// the inventory or the event box.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/MergeItemType.h"
#include "game/data/tables/ItemData.h"
#include "game/hud/UIItemCollectionBottomCell.h"

namespace game {

class BoardManager;

class UIItemCollectionBottom : public engine::Component {
public:
    // One picture of the magic-tool box, shown for its kind.
    struct CollectionMagicItem {
        engine::Ref<engine::Image> originItem;
        MergeItemType mergeItemType{};
        MergeItemType Type() const { return mergeItemType; }
        void OriginItemSet(int32_t group, int32_t level);
    };

    // Scene references
    engine::Ref<UIItemCollectionBottomCell> originBottomCell; // its parent is the generator box
    engine::Ref<engine::GameObject> cellRoot;                 // its parent is the spawn box
    engine::Ref<engine::Text> itemGuide;
    engine::Ref<engine::GameObject> inventoryIcon;
    std::vector<CollectionMagicItem> magicItems;
    engine::Ref<engine::GameObject> magicItemObject;
    engine::Ref<engine::GameObject> starGuideProp;
    engine::Ref<engine::GameObject> eventItemCell;
    engine::Ref<engine::GameObject> portalGuide;
    engine::Ref<engine::Text> eventItemIndex;

    // The star hint's chain and the event generators that show their generator box while small.
    static constexpr int32_t kStarGuideGroup = 202;
    static constexpr int32_t kEventOriginGroups[] = {9001, 9002};
    static constexpr int32_t kEventOriginSmallLevels = 3;
    // Event-box items from this level on are marked.
    static constexpr int32_t kEventMarkLevel = 3;

    void InitializeBottomItem(const BoardManager& mgr, const BoardItemProperty* row,
                              const BoardItemProperty* originRow);
    void GenerateAvailableCells(const BoardManager* mgr);
    void SetMagicItemInfo();
    void SetGuide(const std::string& name, const BoardItemProperty& row);
    static std::pair<int32_t, int32_t> GetMagicItemScope(MergeItemType type, int32_t level);
    // The first event-box position (1 = the top) of an item of the chain at the marked level or
    // above; -1 when there is none.
    static int32_t HasEventItem(int32_t group);

    engine::GameObject* OriginBox() const;
    engine::GameObject* SpawnBox() const;
    // The spawn list's cells that are showing.
    std::vector<UIItemCollectionBottomCell*> SpawnCells() const;

    static constexpr float kHeight = 250;
    static UIItemCollectionBottom* Build(engine::Transform* parent, float width);

private:
    void ShowOrigin(const BoardItemProperty& originRow);

    const BoardItemProperty* prop_ = nullptr;
    std::vector<engine::Ref<UIItemCollectionBottomCell>> spawnCells_;
};

} // namespace game
