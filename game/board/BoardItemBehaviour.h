#pragma once
// One item lying on a board cell: its row of the item table and its states (box, freeze,
// bubble, event-pass mark, greyed), the press, move and release that the game controller hands
// it, the drag that follows the pointer, and its own animations (level-up pop, box opening,
// selection cursor, merge hint, guide cursor). The drop itself is decided by the board's drop
// resolver.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/physics2d/ITriggerHandler2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/task/Task.h"
#include "engine/tween/SequenceHandle.h"
#include "game/data/EventPassType.h"
#include "game/data/tables/ItemData.h"

namespace engine {
class BoxCollider2D;
class Camera;
} // namespace engine

namespace game {

class BoardCellBehaviour;
class BoardController;
class BoardMagicTool;
class BoardManager;

class BoardItemBehaviour : public engine::Component, public engine::ITriggerHandler2D {
public:
    // How far (screen pixels) the pointer may move from the press before a drag starts, and
    // the hold-to-repeat timings of a generator press.
    static constexpr float kDragThreshold = 3;
    static constexpr float kThrottleDelay = 0.3f;
    static constexpr float kThrottleInterval = 0.1f;
    // The side of the item's hit and overlap area, in its own units.
    static constexpr float kColliderSize = 0.9f;
    // The tag touches look for and the shown scale of the event-pass mark.
    static constexpr const char* kTag = "BoardItem";
    static constexpr float EVENT_PASS_SIZE = 0.4f;
    // Drawing orders: resting, dragged, flying.
    static constexpr int kOrderRest = 1;
    static constexpr int kOrderDrag = 4;
    static constexpr int kOrderFly = 5;

    BoardItemBehaviour();
    ~BoardItemBehaviour() override;

    // The one selected item of the main board, or none.
    static BoardItemBehaviour* SelectedItem();

    // Input, as the game controller calls it (no event data).
    void OnPointerDown();
    void OnPointerMove();
    void OnPointerUp();

    // Identity
    void SetProp(const BoardItemProperty* itemProps);
    // The first sight of a magic tool opens the item book on it, once per kind.
    void OpenNewMagicItem(MergeItemType type);
    void UpdateItem();
    void ReplacementItem(int32_t group, int32_t value);
    void LevelUp();
    void Select();
    const BoardItemProperty& Prop() const { return *prop_; }
    const BoardItemProperty* UpgradeProp() const { return upgradeProp_; }
    int32_t Group() const { return prop_->group; }
    int32_t Value() const { return prop_->value; }
    bool IsOrigin() const;
    bool IsMagicPot() const;
    bool IsMagicToolItem() const;
    bool IsConsumeItem() const;
    bool IsUpgradePossible() const { return upgradeProp_ != nullptr; }
    // A magic tool's rules, made when the item gets a tool's row; none for other items.
    BoardMagicTool* MagicTool() const { return magicTool_.get(); }
    int32_t SalePrice() const { return salePrice_; }

    // States
    void SetBox(bool value);
    void ClearBox();
    void SetFreezeItem(bool value);
    // A finish time (game-clock ticks) other than 0 starts a bubble; 0 pops it.
    void SetBubble(int64_t finishTicks, int32_t bubbleItemType, bool isAd = false);
    bool IsBubble() const;
    bool IsDraggable() const { return !IsBox && !IsFreeze; }
    virtual bool IsMergeable() const { return !IsBox && !IsBubble(); }
    void SetItemActivate(bool value);
    void SetInputEnable(bool value) { InputEnable = value; }
    void SetPlayAd(bool playing) { isAdPlaying_ = playing; }
    int64_t RemainBubbleTicks() const;
    void SetEventPass(bool isSetted, bool checkRandom);
    void GetEventPassReward();
    bool IsEventPassSetted() const { return passType_ != EventPassType::None; }
    EventPassType PassType() const { return passType_; }

    // Looks
    void VisibleSelectedCursor(bool value);
    void VisibleGuideCursor(bool value);
    // The "LV.3" label shown while a magic tool is dragged.
    void VisibleLevel(bool value);
    bool LevelVisible() const { return txtLevel && txtLevel->activeSelf(); }
    void StartMergeAlert(BoardItemBehaviour& matchItem);
    void StopMergeAlert();
    void StopPressDownThrottle();
    void SetOrder(int order);
    bool Putting() const { return putting_; }
    void SetPutting(bool value);
    bool Dragging() const { return dragging_; }

    // Tap and second tap (the base actions; generators add their own).
    virtual void HandleClick();
    virtual void HandleActionAfterSelected() {}
    virtual void HandleDoubleClick();

    // State read and written by the board and its save.
    bool IsBox = false;
    bool IsFreeze = false;
    bool PreventDrag = false;
    bool Activate = true;
    bool UnLocking = false;
    bool InputEnable = true;
    int32_t SelectedCount = 0;
    int32_t BubbleType = 0;
    int64_t BubbleFinishTime = 0;
    // A generator's or pot's id and a generator's timed-unlock state, kept as loaded.
    int64_t OriginId = 0;
    bool LockItem = false;
    int64_t FinishUnLockTime = 0;
    engine::Ref<BoardCellBehaviour> WrappedCell;
    engine::Ref<BoardController> Board;
    BoardManager* Mgr = nullptr;
    std::function<void(BoardItemBehaviour&)> onDragStart;
    std::function<void(BoardItemBehaviour&)> onDragStop;

    // Views, made by the board's item builder.
    engine::Ref<engine::GameObject> sprItemObject;
    engine::Ref<engine::SpriteRenderer> sprItem;
    engine::Ref<engine::GameObject> goBox;
    engine::Ref<engine::GameObject> goFreeze;
    engine::Ref<engine::GameObject> goBubble;
    engine::Ref<engine::GameObject> goAd;
    engine::Ref<engine::GameObject> goLastValue;
    engine::Ref<engine::GameObject> goSelectedCursor;
    engine::Ref<engine::GameObject> goGuideCursor;
    engine::Ref<engine::GameObject> effExplosion;
    engine::Ref<engine::GameObject> effBubbleUnlock;
    engine::Ref<engine::GameObject> sprEventPass;
    engine::Ref<engine::GameObject> txtLevel;
    engine::Ref<engine::BoxCollider2D> collider;

    // The last cell the dragged item entered (tests read it).
    BoardCellBehaviour* CollideCell() const { return collideCell_.get(); }

    // Builds an item object (not yet on a cell) for the row.
    static BoardItemBehaviour* Build(BoardController& board, const BoardItemProperty& prop,
                                     int64_t originId);

protected:
    // Run when the item gets its row, and after a merge has levelled it up (generators add
    // their own). A level-up first runs OnLevelUpStart, before the item takes its new row.
    virtual void OnInit() {}
    virtual void OnLevelUpStart() {}
    virtual void OnUpgrade() {}
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

private:
    engine::Task<> PressDownThrottle();
    engine::Task<> ShowAfterBoxOpens();
    void HoverTest(BoardCellBehaviour& cell, bool entering);
    void CheckGuideCursor();
    void SetSortOrders(int order);
    void ShowBurst(engine::GameObject* effect);
    engine::Vec2 PointerScreen() const;

    const BoardItemProperty* prop_ = nullptr;
    const BoardItemProperty* upgradeProp_ = nullptr;
    int32_t salePrice_ = 0;
    EventPassType passType_ = EventPassType::None;
    engine::Vec2 inputPosition_;
    bool pointerDown_ = false;
    bool throttling_ = false;
    bool dragging_ = false;
    bool putting_ = false;
    bool isAdPlaying_ = false;
    bool throttleRunning_ = false;
    engine::Ref<BoardCellBehaviour> collideCell_;
    engine::SequenceHandle mergeAlertSequence_;
    std::unique_ptr<BoardMagicTool> magicTool_;
};

} // namespace game
