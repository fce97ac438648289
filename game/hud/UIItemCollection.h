#pragma once
// The item book: one merge chain, opened for one of its items. Every level is a cell: known
// (full when the player has made it, faded when not), a question mark above the highest level
// reached, or for sale in the shop's limited goods; each level made for the first time pays a
// one-diamond reward once. The bottom bar tells where the chain comes from. Every screen opens
// it through UIOpenInfoView; a tap on an item of its bottom bar turns it to that item.

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/tables/ItemData.h"
#include "game/hud/UIItemCollectionBottom.h"
#include "game/hud/UIItemCollectionCell.h"
#include "game/ui/UIOpenInfoView.h"
#include "game/ui/ViewController.h"

namespace game {

class BoardManager;
class UIViews;

class UIItemCollection : public ViewController, public IItemBook {
public:
    // Scene references
    engine::Ref<engine::GameObject> rootCell;
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtLv;
    engine::Ref<engine::Image> imgItem;
    engine::Ref<engine::GridLayoutGroup> _verticalLayoutGroup;
    engine::Ref<UIItemCollectionBottom> bottom;

    ViewController& SetItem(int32_t group, int32_t value) override;
    void SetItemText();
    void GenerateCell();
    void LayOutGroupModify();

    int32_t group() const { return group_; }
    int32_t value() const { return value_; }
    // The level cells in use, lowest level first.
    std::vector<UIItemCollectionCell*> Cells() const;

    // Lays the book out in the screen registry, hidden, under its name.
    static UIItemCollection* Build(UIViews& views);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    const BoardManager* Mgr() const;

    const BoardItemProperty* prop_ = nullptr;
    const BoardItemProperty* originProp_ = nullptr;
    int32_t group_ = 0;
    int32_t value_ = 0;
    std::vector<engine::Ref<UIItemCollectionCell>> cells_;
    engine::Subscription close_;
};

} // namespace game
