/*
 * Carries out a magic tool dropped on a board item, from the first refusal to the sparkle. Casting
 * makes the checks shared by the tools, asks IsTarget about kind, level and state, then hands over
 * to one cast per tool kind. Each cast settles its own refusals before Leave takes the tool off
 * its cell, so a refused tool stays on the board. IsTarget can also be asked without a cast, and
 * it accepts an equal tool for merging where Casting turns it down.
 */
#include "game/board/BoardMagicTool.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/board/BoardMagicArt.h"
#include "game/board/BoardOriginItemBehaviour.h"
#include "game/data/BoardLinks.h"
#include "game/data/GameSound.h"

namespace game {

namespace {

// Generator chains that no battery tool charges.
constexpr int32_t kUnchargeableGroups[] = {9001, 9002};

// Consumable items count as currency here, which keeps them out of reach of the wand, joker,
// scissors and dart.
bool IsCurrency(const BoardItemBehaviour& t) {
    return t.IsConsumeItem();
}

// Adds one step for the action; without a current links object the cast goes through uncounted.
void CountDailyQuest(GameActionType action) {
    if (auto* links = IBoardLinks::Current()) {
        links->SetDailyQuestProgress(action, 1);
    }
}

} // namespace

// ctr_ is a plain pointer read once from the item and may be null. Casting and ShowEffect test it;
// the single casts rely on Casting having done so.
BoardMagicTool::BoardMagicTool(BoardItemBehaviour& item, MergeItemType mergeItemType, int32_t level)
    : item_(item), ctr_(item.Board.get()), mergeItemType_(mergeItemType), level_(level),
      levelScope_(LevelScope(mergeItemType)) {}

std::array<int32_t, 3> BoardMagicTool::LevelScope(MergeItemType mergeItemType) {
    switch (mergeItemType) {
    case MergeItemType::MagicTool_Joker:
    case MergeItemType::MagicTool_Dart:
        return {5, 8, 12};
    // The opener's levels share one reach and differ in the minutes they take off.
    case MergeItemType::MagicTool_Opener:
        return {3, 3, 3};
    default:
        return {4, 7, 10};
    }
}

// A level outside 1 to 3 lands on the nearest end: level 0 gives index 0, level 5 gives index 2.
size_t BoardMagicTool::LevelIndex() const {
    return static_cast<size_t>(std::clamp(level_, 1, 3) - 1);
}

int32_t BoardMagicTool::GetCastingLevelScope() const {
    return levelScope_[LevelIndex()];
}

int32_t BoardMagicTool::BatterChargeValue() const {
    return kBatteryChargeValues[LevelIndex()];
}

bool BoardMagicTool::IsTarget(const BoardItemBehaviour& t) const {
    const auto& tool = item_.Prop();
    const int32_t scope = GetCastingLevelScope();
    const bool plain = t.IsDraggable() && t.IsMergeable() && !IsCurrency(t) && !t.IsOrigin() &&
                       !t.IsMagicToolItem();
    const bool sameAsTool = t.Group() == tool.group && t.Value() == tool.value;
    // Tested before the equal-tool rule, so a pot is refused whatever the tool.
    if (t.IsMagicPot()) {
        return false;
    }
    // For a battery, items other than magic tools need at least level 3, which with a scope of 4
    // leaves a level 1 battery the levels 3 and 4. Magic tools skip that floor so that a low
    // battery can still reach the equal-tool test below.
    if (mergeItemType_ == MergeItemType::MagicTool_Battery &&
        ((!t.IsMagicToolItem() && t.Value() < 3) ||
         std::ranges::find(kUnchargeableGroups, t.Group()) != std::end(kUnchargeableGroups))) {
        return false;
    }
    // An equal tool is accepted for merging whatever the scope, as long as it can still be
    // upgraded.
    if (sameAsTool && t.IsUpgradePossible()) {
        return true;
    }
    switch (mergeItemType_) {
    case MergeItemType::MagicTool_Wand:
    case MergeItemType::MagicTool_Joker:
        return plain && t.Value() <= scope && t.IsUpgradePossible();
    case MergeItemType::MagicTool_Scissor:
        // Level 1 has no level below it to be cut into.
        return plain && t.Value() <= scope && t.Value() > 1;
    case MergeItemType::MagicTool_Battery:
        // Generators with a timed unlock are left to the opener.
        return t.IsDraggable() && t.IsMergeable() && t.IsOrigin() && t.Value() <= scope &&
               t.Prop().unlockDuration <= 0;
    case MergeItemType::MagicTool_Opener:
        return t.IsDraggable() && t.IsMergeable() && t.IsOrigin() && t.Prop().unlockDuration > 0 &&
               t.LockItem && t.Value() <= scope;
    case MergeItemType::MagicTool_Dart:
        // The dart does not use `plain`: a bubble qualifies without being tested for dragging or
        // merging.
        return t.IsBubble() && !IsCurrency(t) && !t.IsOrigin() && !t.IsMagicToolItem() &&
               t.Value() <= scope;
    default:
        return false;
    }
}

bool BoardMagicTool::Casting(BoardItemBehaviour& target) {
    // An equal tool stops here although IsTarget accepts it, since merging is not a cast. Both
    // items need a cell because CastWand and CastScissor use those cells without a further test.
    if (ctr_ == nullptr || &target == &item_ || !target.WrappedCell || !item_.WrappedCell ||
        (target.Group() == item_.Group() && target.Value() == item_.Value()) || !IsTarget(target)) {
        return false;
    }
    const bool dart = mergeItemType_ == MergeItemType::MagicTool_Dart;
    if (dart ? !target.IsBubble() : !target.IsMergeable()) {
        return false;
    }
    switch (mergeItemType_) {
    case MergeItemType::MagicTool_Wand:
        return CastWand(target);
    case MergeItemType::MagicTool_Scissor:
        return CastScissor(target);
    case MergeItemType::MagicTool_Battery:
        return CastBattery(target);
    case MergeItemType::MagicTool_Joker:
        return CastJoker(target);
    case MergeItemType::MagicTool_Opener:
        return CastOpener(target);
    case MergeItemType::MagicTool_Dart:
        return CastDart(target);
    default:
        return false;
    }
}

void BoardMagicTool::Leave() {
    if (item_.WrappedCell) {
        item_.WrappedCell->RemoveItem();
    }
}

bool BoardMagicTool::CastWand(BoardItemBehaviour& target) {
    // The cell is chosen while the tool still occupies its own, so a full board offers none and
    // the tool's cell serves instead. Leave empties it before the copy is thrown, so the wand
    // works even without a free cell.
    BoardCellBehaviour* cell = ctr_->GetPutValidCellInfos().randomEmptyCell;
    if (cell == nullptr) {
        cell = item_.WrappedCell.get();
    }
    const int32_t group = target.Group();
    const int32_t value = target.Value();
    const engine::Vec3 from = target.transform().position() + engine::Vec3{0, kThrowRise, 0};
    auto* board = ctr_;
    ShowEffect(target.transform().position());
    Leave();
    board->ThrowItem(group, value, 0, from, cell);
    return true;
}

bool BoardMagicTool::CastScissor(BoardItemBehaviour& target) {
    auto info = ctr_->GetPutValidCellInfos();
    // Two free cells are enough for three pieces, since the tool's own cell takes the third. The
    // target's cell does not count, as it stays occupied until the end.
    if (info.len < 2 || target.Value() < 2) {
        ctr_->ShowMessage("no_empty_cell", target.transform().position());
        GameSound::PlayEffect("full", 0.5f);
        return false;
    }
    std::shuffle(info.emptyCells.begin(), info.emptyCells.end(),
                 engine::Engine::Current().random());
    // The tool's cell is collected before Leave, while the tool still points to it. A level 6
    // target sends one level 5 piece there and one to each of two random empty cells.
    std::vector<BoardCellBehaviour*> cells = {item_.WrappedCell.get(), info.emptyCells[0],
                                              info.emptyCells[1]};
    const int32_t group = target.Group();
    const int32_t value = std::max(1, target.Value() - 1);
    const engine::Vec3 from = target.transform().position();
    auto* board = ctr_;
    ShowEffect(from);
    // The target's event-pass reward is claimed once, before the pieces exist and while the target
    // still has its cell.
    target.GetEventPassReward();
    Leave();
    for (auto* cell : cells) {
        // A throw that yields nothing, or nothing with an item, is passed over and the remaining
        // pieces still go out.
        if (auto* landed = board->ThrowItem(group, value, 0, from, cell);
            landed && landed->Item()) {
            landed->Item()->SetEventPass(false, true);
        }
    }
    target.WrappedCell->RemoveItem();
    return true;
}

bool BoardMagicTool::CastBattery(BoardItemBehaviour& target) {
    auto* generator = dynamic_cast<BoardOriginItemBehaviour*>(&target);
    // Being an origin item is not enough: one without a battery is refused here, before the tool
    // is spent.
    if (generator == nullptr || generator->Battery() == nullptr) {
        return false;
    }
    const int32_t charge = BatterChargeValue();
    ShowEffect(target.transform().position());
    Leave();
    generator->Battery()->OverCharge(charge);
    generator->UpdateBatteryUI();
    return true;
}

bool BoardMagicTool::CastJoker(BoardItemBehaviour& target) {
    if (!target.IsUpgradePossible()) {
        return false;
    }
    auto* board = ctr_;
    ShowEffect(target.transform().position());
    Leave();
    // Claimed at the old level, before LevelUp changes the item.
    target.GetEventPassReward();
    target.Select();
    target.LevelUp();
    // The cell is looked up again after LevelUp, and the save names just that cell.
    if (target.WrappedCell) {
        board->SaveData(target.WrappedCell->X(), target.WrappedCell->Y(), false);
    }
    return true;
}

bool BoardMagicTool::CastOpener(BoardItemBehaviour& target) {
    auto* generator = dynamic_cast<BoardOriginItemBehaviour*>(&target);
    if (generator == nullptr) {
        return false;
    }
    auto* running = BoardOriginItemBehaviour::UnlockProcessingItem();
    // Another generator's running unlock refuses the opener. If the target itself is the one
    // unlocking, the cast goes on and shortens that unlock.
    if (running != nullptr && running != generator) {
        ctr_->ShowMessage("already_unlock_processing", {0, -1, 0});
        GameSound::PlayEffect("full", 0.5f);
        return false;
    }
    ShowEffect(target.transform().position());
    Leave();
    // An unlock that has not begun is started first, so that there is a running time to shorten: a
    // level 2 opener starts it and takes 15 minutes off at once.
    if (generator->FinishUnLockTime <= 0) {
        generator->StartUnlock();
    }
    generator->SubtractUnlockTime(kOpenerMinutes[LevelIndex()]);
    return true;
}

// Casting has already made sure of the bubble, so nothing here refuses and the dart is spent at
// once, without a sparkle.
bool BoardMagicTool::CastDart(BoardItemBehaviour& target) {
    auto* board = ctr_;
    Leave();
    target.SetBubble(0, 0, false);
    CountDailyQuest(GameActionType::Blast_BUBBLE_ITEM);
    if (target.WrappedCell) {
        board->SaveData(target.WrappedCell->X(), target.WrappedCell->Y(), false);
    }
    return true;
}

void BoardMagicTool::ShowEffect(engine::Vec3 position) {
    if (ctr_ == nullptr || ctr_->CellRoot() == nullptr) {
        return;
    }
    // The sound plays once per tool object, while each call makes a sparkle of its own.
    if (!effectShown_) {
        effectShown_ = true;
        GameSound::PlayEffect("useMagicItem", 0.5f);
    }
    // The sparkle belongs to the board, so it plays on after the tool has gone.
    auto* effect = engine::GameObject::Create("effMagicTool", ctr_->CellRoot());
    effect->transform().SetPosition({position.x, position.y, position.z - 2});
    auto* sprite = effect->AddComponent<engine::SpriteRenderer>(
        engine::Resources::Load(BoardMagicArt::kSparkle));
    sprite->SetSize({1.2f, 1.2f});
    sprite->SetSortingOrder(BoardItemBehaviour::kOrderFly + 1);
    auto& t = effect->transform();
    t.SetLocalScale({0.3f, 0.3f, 1});
    engine::Ref<engine::GameObject> ref(effect);
    auto seq = engine::Tweens::Sequence();
    // The sparkle grows from 0.3 to 1.3 in 0.35 seconds and shrinks to nothing in 0.25, so it
    // lives for 0.6 seconds.
    seq.Append(engine::Tweens::Scale(t, 1.3f, 0.35f).SetEase(engine::Ease::OutBack));
    seq.Append(engine::Tweens::Scale(t, 0.f, 0.25f).SetEase(engine::Ease::InQuad));
    seq.OnComplete([ref] {
        // The board may go within that time and take the effect along, so the reference is tested
        // before the destroy.
        if (ref) {
            engine::GameObject::Destroy(ref.get());
        }
    });
}

} // namespace game
