#pragma once
// The collection book: five tabs (objects, recharging generators, generators that run out,
// every other kind, customers). A tab lists its chains, each with one cell per level: the
// picture once discovered, a question mark before, and a one-diamond reward button while the
// discovery's diamond waits. Opening the book selects the first tab. The rules live in
// CollectionBook; the screen asks it.

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "game/hud/CollectionBook.h"
#include "game/ui/ViewController.h"

namespace engine {
class ScrollRect;
}

namespace game {

class UIViews;

class UICollectionSet : public ViewController {
public:
    // The registry's name; the scene object keeps the shorter one the book always had.
    static constexpr const char* kName = "collectionSet";
    static constexpr const char* kObjectName = "collection";

    engine::Ref<engine::GameObject> rootMenu;
    std::vector<engine::Ref<engine::GameObject>> menuBtns;
    engine::Ref<engine::ScrollRect> scroll;
    engine::Ref<engine::GameObject> content;

    int SelectedTab() const { return tab_; }
    void OnClickMenu(int tab);
    // Redraws the open tab from the book (after a claim or a discovery).
    void Refresh();

    static UICollectionSet* Build(UIViews& views, CollectionBook& book);

protected:
    void OnWillOpen() override;

private:
    void BuildGroup(int32_t group, float& y);
    void BuildCharacters(float& y);
    engine::GameObject* BuildCell(engine::Transform* parent, int index, int columns,
                                  const std::string& name, engine::SpritePtr picture, bool found,
                                  bool reward, std::function<void()> claim);

    CollectionBook* book_ = nullptr;
    int tab_ = 0;
    engine::SubscriptionSet clicks_;
    engine::SubscriptionSet cellClicks_;
};

} // namespace game
