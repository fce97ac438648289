/*
 * Runs one cell of the board: builds its object with the highlight, glow, lock badge and burst as
 * children, and holds at most one item. Items arrive through GenerateItem, ThrowItem or PinItem,
 * which all link item and cell in SetItem, and leave through ReleaseItem, or through RemoveItem
 * when the item is to be destroyed as well. CheckOrderItem then decides whether the highlight
 * shows. SetLock opens the cell or shows its badge and listens for level-ups until OnDestroy; a
 * click on the badge only brings up a message and a sound.
 */
#include "game/board/BoardCellBehaviour.h"

#include <random>

#include "engine/core/Log.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "game/board/BoardArt.h"
#include "game/board/BoardController.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/board/BoardLayers.h"
#include "game/data/GameEvents.h"
#include "game/data/GameSound.h"

namespace game {

using engine::Ease;
using engine::Tweens;
using engine::Vec3;

namespace {

// Drawing orders of the cell's own layers, below the resting items and above them.
constexpr int kOrderCell = 0;
constexpr int kOrderBadge = 2;

engine::GameObject* Child(engine::Transform& parent, const char* name, std::string_view sprite,
                          float size, float z, int order) {
    auto* go = engine::GameObject::Create(name, &parent);
    go->transform().SetLocalPosition({0, 0, z});
    auto* renderer = go->AddComponent<engine::SpriteRenderer>(engine::Resources::Load(sprite));
    renderer->SetSize({size, size});
    renderer->SetSortingOrder(order);
    return go;
}

} // namespace

BoardCellBehaviour* BoardCellBehaviour::Build(BoardController& board, engine::Transform& parent) {
    auto* go = engine::GameObject::Create("cell", &parent);
    go->SetTag(kTag);
    go->SetLayer(BoardLayers::kCell);
    auto* cell = go->AddComponent<BoardCellBehaviour>();
    cell->Board = &board;
    auto* sprite =
        go->AddComponent<engine::SpriteRenderer>(engine::Resources::Load(BoardArt::kCell));
    sprite->SetSize({1, 1});
    sprite->SetSortingOrder(kOrderCell);
    cell->sprCell = sprite;
    auto* area = go->AddComponent<engine::BoxCollider2D>(engine::Vec2{COLLIDE_SIZE, COLLIDE_SIZE});
    area->isTrigger = true;

    auto& t = go->transform();
    auto* highlight = Child(t, "highlight", BoardArt::kHighlight, 1, -0.1f, kOrderCell);
    // A scale of zero is how VisibleHighlight knows that the highlight is hidden, so it has to
    // start that way.
    highlight->transform().SetLocalScale({0, 0, 1});
    cell->highlight = highlight;
    auto* glow = Child(t, "mergeEffect", BoardArt::kMergeGlow, 1.3f, -0.2f, kOrderCell);
    glow->SetActive(false);
    cell->mergeEffect = glow;
    auto* badge = Child(t, "lockBadge", BoardArt::LockBadge(0), 1, -0.5f, kOrderBadge);
    badge->SetLayer(BoardLayers::kLockBadge);
    // The badge has its own collider and layer beside the cell's, and its click handler needs the
    // cell to find the board and the place for the message.
    badge->AddComponent<engine::BoxCollider2D>(engine::Vec2{1, 1});
    badge->AddComponent<BoardCellLockClickHandler>()->cell = cell;
    badge->SetActive(false);
    cell->lockBadge = badge;
    cell->lockBadgeSprite = badge->GetComponent<engine::SpriteRenderer>();
    auto* effect = Child(t, "unlockEffect", BoardArt::kBurst, 1.2f, -0.6f, kOrderBadge);
    effect->SetActive(false);
    cell->unlockEffect = effect;
    return cell;
}

void BoardCellBehaviour::SetPos(int32_t x, int32_t y) {
    // The position can be set once, while both coordinates are still -1. After SetPos(2, 3) a call
    // of SetPos(4, 5) changes nothing, so the cell keeps the coordinates it is saved under.
    if (x_ != -1 || y_ != -1) {
        return;
    }
    x_ = x;
    y_ = y;
}

bool BoardCellBehaviour::HasMergeableItem() const {
    return item_ && item_->IsMergeable();
}

bool BoardCellBehaviour::HasDraggableItem() const {
    return item_ && item_->IsDraggable();
}

// Links item and cell both ways; a null item just empties the cell. Placing, scaling and ordering
// the item is left to the callers.
void BoardCellBehaviour::SetItem(BoardItemBehaviour* item, bool isSave) {
    VisibleMergeEffect(false);
    item_ = item;
    if (item != nullptr) {
        item->WrappedCell = this;
        engine::Ref<BoardCellBehaviour> self(this);
        // Replaces the handler set by the item's former cell, so a drag hides the highlight of the
        // cell it now lies in. The Ref lets the handler notice that the cell is gone.
        item->onDragStart = [self](BoardItemBehaviour&) {
            if (self) {
                self->VisibleHighlight(false);
            }
        };
    }
    if (isSave && Board) {
        Board->SaveData(x_, y_, false);
    }
}

// The item must not be null, since it is used right after SetItem.
void BoardCellBehaviour::GenerateItem(BoardItemBehaviour* item, bool tween, bool isSave) {
    SetItem(item, isSave);
    item->SetOrder(BoardItemBehaviour::kOrderRest);
    auto& t = item->transform();
    t.SetParent(&transform(), false);
    t.SetLocalPosition({0, 0, -1});
    // Starts at nothing for the pop-in; without the tween the full size is set below at once. The
    // order check waits for the end of the tween, so the highlight does not appear before the item
    // has grown.
    t.SetLocalScale({0, 0, 1});
    if (tween) {
        engine::Ref<BoardCellBehaviour> self(this);
        Tweens::Scale(t, 1.f, 0.25f).SetDelay(0.05f).SetEase(Ease::OutBack).OnComplete([self] {
            if (self) {
                self->CheckOrderItem();
            }
        });
    } else {
        t.SetLocalScale({1, 1, 1});
        CheckOrderItem();
    }
    GameEvents::OnGenerateBoardItem().Raise(item->Prop());
}

void BoardCellBehaviour::ThrowItem(BoardItemBehaviour* item, Vec3 startWorldPos, float curveRange,
                                   int order) {
    // Linked and saved before the flight begins, so the cell already counts as taken while the
    // item is in the air.
    SetItem(item, true);
    item->SetPutting(true);
    item->SetOrder(BoardItemBehaviour::kOrderFly);
    auto& t = item->transform();
    t.SetParent(&transform(), false);
    // The flight runs in world coordinates. The start takes its z from the end, so the item keeps
    // one depth all the way.
    Vec3 end = transform().TransformPoint({0, 0, -1});
    Vec3 start{startWorldPos.x, startWorldPos.y, end.z};
    t.SetPosition(start);
    t.SetLocalScale({0.8f, 0.8f, 1});
    // Zero asks for a height that suits the distance: a throw over 5 units rises 1.5 above the
    // straight line.
    if (curveRange == 0) {
        curveRange = 0.3f * (end - start).Length();
    }
    GameEvents::OnGenerateBoardItem().Raise(item->Prop());

    // One parameter drives the whole flight: a straight line with a parabola added to its
    // height, and a swell of the item at mid-flight.
    engine::Ref<BoardItemBehaviour> ref(item);
    engine::Ref<BoardCellBehaviour> self(this);
    // The getter and the setter are separate lambdas, so they share the progress through this
    // pointer, which lives as long as they do.
    auto progress = std::make_shared<float>(0.f);
    Tweens::To<float>([progress] { return *progress; },
                      [ref, start, end, curveRange, progress](float v) {
                          *progress = v;
                          if (!ref) {
                              return;
                          }
                          // The parabola is 0 at both ends and 1 in the middle: v = 0.25 gives
                          // 0.75, v = 0.5 gives 1. At the middle the item is curveRange above the
                          // line and 1.8 times its size.
                          float bump = 4 * v * (1 - v);
                          Vec3 p{start.x + (end.x - start.x) * v,
                                 start.y + (end.y - start.y) * v + curveRange * bump, end.z};
                          ref->transform().SetPosition(p);
                          float s = v < 0.99f ? 1 + 0.8f * std::clamp(bump, 0.f, 1.f) : 1.f;
                          ref->transform().SetLocalScale({s, s, 1});
                      },
                      1.f, 0.4f)
        .SetEase(Ease::Linear)
        .SetTarget(t)
        .OnComplete([ref, self, order] {
            // The item may have been destroyed in flight; then there is nothing left to land.
            if (!ref) {
                return;
            }
            ref->SetOrder(order);
            ref->SetPutting(false);
            ref->transform().SetLocalPosition({0, 0, -2});
            ref->transform().SetLocalScale({1, 1, 1});
            if (self) {
                self->CheckOrderItem();
            }
        });
}

void BoardCellBehaviour::PinItem(BoardItemBehaviour* item, bool fastSpd,
                                 const std::function<void()>& onFinish) {
    if (item == nullptr) {
        return;
    }
    SetItem(item, false);
    auto& t = item->transform();
    // Keeps the world position, so the slide starts where the item was let go. GenerateItem and
    // ThrowItem pass false because they place the item themselves.
    t.SetParent(&transform(), true);
    t.SetLocalScale({1, 1, 1});
    item->SetOrder(BoardItemBehaviour::kOrderRest);
    // Ends whatever tween still drives this transform, or two would move the item at once.
    Tweens::Kill(&t);
    Vec3 to = transform().TransformPoint({0, 0, -1});
    // With SetSpeedBased the third argument is a speed, not a duration, so a longer way takes more
    // time. The call does not wait for the slide: the order check and onFinish follow at once.
    Tweens::Move(t, to, fastSpd ? kPinFast : kPinSlow).SetSpeedBased().SetEase(Ease::Linear);
    CheckOrderItem();
    if (onFinish) {
        onFinish();
    }
}

// Lets go of the item without destroying it. The reference is cleared before SaveData, so the cell
// is saved as empty.
void BoardCellBehaviour::ReleaseItem() {
    item_.reset();
    Booking = false;
    if (Board) {
        Board->SaveData(x_, y_, false);
    }
    VisibleHighlight(false);
}

void BoardCellBehaviour::RemoveItem() {
    if (!item_) {
        return;
    }
    engine::GameObject::Destroy(&item_->gameObject());
    item_->WrappedCell.reset();
    VisibleHighlight(false);
    // Has to come after the last use of item_, because it clears that reference. The event
    // follows, so its listeners find the cell already empty.
    ReleaseItem();
    GameEvents::OnRemovedBoardItem().Raise();
}

BoardCellBehaviour* BoardCellBehaviour::SearchNearestEmptyCell() const {
    // A coin toss decides whether right or top is tried first; bottom and left always follow in
    // that order. Only these four neighbours are looked at, and null means that none is both empty
    // and unlocked.
    bool rightFirst = std::uniform_int_distribution<int>(0, 1)(engine::Engine::Current().random());
    const engine::Ref<BoardCellBehaviour>* order[4] = {rightFirst ? &Nearby.right : &Nearby.top,
                                                       rightFirst ? &Nearby.top : &Nearby.right,
                                                       &Nearby.bottom, &Nearby.left};
    for (const auto* next : order) {
        if (auto* cell = next->get(); cell && cell->IsEmpty() && !cell->IsLock) {
            return cell;
        }
    }
    return nullptr;
}

void BoardCellBehaviour::SetLock(bool value, bool load, int32_t unlockLevel) {
    IsLock = value;
    UnlockLevel = unlockLevel;
    // Subscribes once, however often the lock is set. The handler reads UnlockLevel when a
    // level-up comes, so it compares with the latest value, and cells in row 0 do not react.
    if (!listening_) {
        listening_ = true;
        levelUp_ = GameEvents::OnUserLevelUp().Subscribe([this](int32_t level) {
            if (level >= UnlockLevel && y_ != 0) {
                SetLock(false, false, 0);
            }
        });
    }
    // A level already reached opens the cell even when value is true: unlockLevel 5 with a player
    // at level 7 ends unlocked. Sound and burst are left out on loading, when nothing has just
    // been won.
    if (unlockLevel != 0 && BoardController::PlayerLevel() >= unlockLevel) {
        if (!load) {
            GameSound::PlayEffect("unlockExplosion", 0.2f);
            ShowUnlockEffect();
        }
        Unlock();
        return;
    }
    // Reached when the level is still ahead or is 0. Loading with level 0 leaves the badge as it
    // is.
    if (unlockLevel != 0 || !load) {
        ShowBadge(IsLock);
    }
}

void BoardCellBehaviour::Unlock() {
    ShowBadge(false);
    // The record is made when it is missing, so a lock that opens before the cell was ever
    // saved still reaches the save.
    if (Board) {
        Board->CellRecord(x_, y_).isLock = false;
    }
    IsLock = false;
}

void BoardCellBehaviour::ShowBadge(bool shown) {
    if (!lockBadge) {
        return;
    }
    if (shown && lockBadgeSprite) {
        // The picture depends on UnlockLevel, which therefore must be set before the badge is
        // shown, as SetLock does.
        lockBadgeSprite->SetSprite(engine::Resources::Load(BoardArt::LockBadge(UnlockLevel)));
    }
    lockBadge->SetActive(shown);
}

void BoardCellBehaviour::SetAddedBoardLock(bool value) {
    if (sprCell) {
        sprCell->SetSprite(
            value ? engine::Resources::Load(BoardArt::kCellPlain)
                  : ((x_ % 2) == 0 ? engine::Resources::Load(BoardArt::kCell) : nullptr));
    }
    if (lockBadge) {
        lockBadge->SetActive(false);
    }
    IsLock = value;
}

void BoardCellBehaviour::ShowUnlockEffect() {
    if (!unlockEffect) {
        return;
    }
    auto& t = unlockEffect->transform();
    // A burst still running is stopped first, so the new one starts afresh from the small scale.
    Tweens::Kill(&t);
    unlockEffect->SetActive(true);
    t.SetLocalScale({0.3f, 0.3f, 1});
    engine::Ref<engine::GameObject> ref(unlockEffect.get());
    Tweens::Scale(t, 1.3f, 0.5f).OnComplete([ref] {
        if (ref) {
            ref->SetActive(false);
        }
    });
}

void BoardCellBehaviour::ClearBox() {
    if (item_) {
        item_->ClearBox();
    }
    CheckOrderItem();
}

void BoardCellBehaviour::CheckOrderItem() {
    // The highlight marks an item that an order on the order bar asks for and could be
    // handed over now (a boxed, frozen or bubbled item keeps its secret).
    auto* item = item_.get();
    // The null test comes first because the later terms use the item. Booking also hides the
    // highlight, as does a lock.
    VisibleHighlight(item != nullptr && !IsLock && !Booking && item->IsDraggable() &&
                     !item->IsBubble() && Board &&
                     Board->IsAskedByOrder(item->Group(), item->Value()));
}

void BoardCellBehaviour::VisibleHighlight(bool value) {
    if (!highlight) {
        return;
    }
    auto& t = highlight->transform();
    bool shown = t.localScale().x > 0;
    if (shown == value) {
        return;
    }
    Tweens::Kill(&t);
    if (value) {
        Tweens::Scale(t, 1.f, 0.25f).SetEase(Ease::OutBack);
    } else {
        Tweens::Scale(t, 0.f, 0.08f);
    }
}

void BoardCellBehaviour::VisibleMergeEffect(bool visible) {
    if (mergeEffect) {
        mergeEffect->SetActive(visible);
    }
}

void BoardCellBehaviour::SetCellType(int idx) {
    if (sprCell) {
        sprCell->SetSprite(idx == 0 ? engine::Resources::Load(BoardArt::kCell) : nullptr);
    }
}

void BoardCellBehaviour::OnDestroy() {
    // The level-up handler holds a bare this, so the subscription must end with the cell.
    levelUp_.Reset();
}

void BoardCellLockClickHandler::OnPointerClick() {
    if (!gameObject().activeInHierarchy() || !cell) {
        return;
    }
    if (cell->Board) {
        cell->Board->ShowMessage("board_block_msg", cell->transform().position());
    }
    GameSound::PlayEffect("full", 0.5f);
}

} // namespace game
