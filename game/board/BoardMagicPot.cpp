/*
 * Runs one pot's gauge and its two reactions to a feed. HandleCastingPot takes the item off the
 * board, then either plays the short consume reaction and adds the points at once, or starts
 * SpawnItem, whose callback adds them at the end. AddPoint is the step that writes the save and
 * tells the view. The flag isSpawning_ and the run count decide which of several overlapping
 * animations may reset the pot's look and release the input.
 */
#include "game/board/BoardMagicPot.h"

#include <algorithm>
#include <random>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/task/Tasks.h"
#include "engine/tween/Tweens.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/board/BoardMagicPotItemBehaviour.h"
#include "game/board/BoardManager.h"
#include "game/board/BoardSpawnRates.h"
#include "game/data/BoardLinks.h"
#include "game/data/GameItemProvider.h"
#include "game/data/GameSound.h"
#include "game/data/RandomPicker.h"
#include "game/data/UserAPI.h"
#include "game/data/tables/ItemData.h"
#include "game/ui/ViewController.h"

namespace game {

using engine::Ease;
using engine::Tweens;

namespace {

constexpr const char* kSource = "BoardMagicPot";

bool InRange(int32_t v, int32_t low, int32_t high) {
    return v >= low && v <= high;
}

// Holds the screens' input lock for one spawn; only the newest spawn of the pot lets it go,
// whether that spawn ends, fails, is cancelled or goes with the pot.
class SpawnLock {
public:
    // Copies the current count as its own run number, so the count must be raised before the lock
    // is built. Passing false for lockNow means a running spawn already locked the input, and this
    // one takes over the duty to release it.
    SpawnLock(std::shared_ptr<uint64_t> runs, bool lockNow) : runs_(std::move(runs)), run_(*runs_) {
        if (lockNow) {
            ViewController::InputLock();
        }
    }
    SpawnLock(const SpawnLock&) = delete;
    SpawnLock& operator=(const SpawnLock&) = delete;
    ~SpawnLock() { Release(); }
    bool Newest() const { return *runs_ == run_; }
    // If run 2 starts during run 1, run 1 ends without touching the input and run 2 releases it.
    // The released_ flag keeps the destructor from releasing a second time.
    void Release() {
        if (!released_ && Newest()) {
            ViewController::InputRelease();
        }
        released_ = true;
    }

private:
    std::shared_ptr<uint64_t> runs_;
    uint64_t run_;
    bool released_ = false;
};

} // namespace

BoardMagicPot::BoardMagicPot(BoardMagicPotItemBehaviour& item, MergeItemType mergeItemType,
                             int64_t originId)
    : item_(item), ctr_(item.Board.get()), mergeItemType_(mergeItemType), originId_(originId) {
    auto& saved = UserAPI::GetBoardData().hasMagicPotPoint;
    const std::string previousKey = PreviousPointKey(originId);
    // Points under the older key win over the save: 20 there and 5 in the save give 20. They are
    // copied into the save and the old key is zeroed, so later set-ups read the save. With
    // neither, the pot starts at 0.
    if (int previous = engine::PlayerPrefs::GetInt(previousKey, 0); previous != 0) {
        currentPoint_ = previous;
        saved.insert_or_assign(PointKey(originId), previous);
        engine::PlayerPrefs::SetInt(previousKey, 0);
    } else if (auto it = saved.find(PointKey(originId)); it != saved.end()) {
        currentPoint_ = it->second;
    }
}

// A running animation ends with the pot's item, which owns its tasks.
BoardMagicPot::~BoardMagicPot() = default;

std::string BoardMagicPot::PointKey(int64_t originId) {
    return "magic_pot/point/" + std::to_string(originId);
}

std::string BoardMagicPot::PreviousPointKey(int64_t originId) {
    return "magic_pot/previousPoint/" + std::to_string(originId);
}

int32_t BoardMagicPot::PointsOf(const BoardItemBehaviour& item) {
    return item.Value() * (item.IsOrigin() ? 2 : 1);
}

bool BoardMagicPot::IsPotMergeable(const BoardItemBehaviour& item) const {
    if (item.IsConsumeItem() || item.IsMagicToolItem() || item.IsMagicPot()) {
        return false;
    }
    const int32_t group = item.Group();
    if (InRange(group, 9000, 9999) || InRange(group, 20000, 29999)) {
        return false;
    }
    if (item.IsOrigin()) {
        if (item.Prop().destroy) {
            return false;
        }
        // Generators of value 1 or 2 are taken without a search; from 3 up, the player must keep
        // another one at least as good.
        if (item.Value() >= 3) {
            return IsMergeableOrigin(item);
        }
    }
    return true;
}

// A generator below the highest one found may go. At the top it needs a twin, and as the item in
// its cell is counted too, two entries mean one stays behind. With values 5 and 4 the 4 may go and
// the 5 may not; with 5 and 5 either may.
bool BoardMagicPot::IsMergeableOrigin(const BoardItemBehaviour& item) const {
    // Everywhere the player keeps generators of this chain: the board, the inventory and the
    // event box.
    std::vector<int32_t> values;
    if (ctr_ != nullptr) {
        ctr_->ForEachCell([&](BoardCellBehaviour& cell) {
            if (auto* other = cell.Item();
                other && other->IsOrigin() && other->Group() == item.Group()) {
                values.push_back(other->Value());
            }
        });
    }
    for (const auto& stored : UserAPI::GetInventoryData().InItems) {
        if (stored.Group == item.Group()) {
            values.push_back(stored.Value);
        }
    }
    for (const auto& boxed : UserAPI::GetContentsData().EventItems) {
        if (boxed.group == item.Group()) {
            values.push_back(boxed.value);
        }
    }
    const int32_t highest = values.empty() ? 0 : *std::ranges::max_element(values);
    if (item.Value() < highest) {
        return true;
    }
    return std::ranges::count(values, item.Value()) >= 2;
}

void BoardMagicPot::HandleCastingPot(BoardItemBehaviour& targetItem) {
    // Everything needed from the fed item is read before RemoveItem, and the item is not touched
    // afterwards.
    const int32_t points = PointsOf(targetItem);
    item_.ShowFloatingValue(points);
    targetItem.GetEventPassReward();
    if (targetItem.WrappedCell) {
        targetItem.WrappedCell->RemoveItem();
    }
    // Tests the total this feed leads to, before it is added: a level 2 pot at 30 fed 6 points
    // reaches 36 and makes the offer. There is no upper bound, so a feed that fills the gauge
    // makes it too.
    if (item_.Value() <= kPortalOfferLevel && currentPoint_ + points >= kPortalOfferPoint) {
        if (auto* links = IBoardLinks::Current()) {
            links->OfferPortalPack(item_.Value());
        }
    }
    // From 44 points, a feed of 3 gives 47 and is only consumed, while a feed of 4 gives 48 and
    // spawns.
    if (currentPoint_ + points < kMaxPoint) {
        ConsumeItem();
        AddPoint(points);
        return;
    }
    // The gauge keeps its old points until the spawn ends. They are added whether or not an item
    // came out, but the daily quest advances only if one did.
    StartTask(item_, SpawnItem([this, points](bool spawned) {
                  AddPoint(points);
                  if (!spawned) {
                      return;
                  }
                  if (auto* links = IBoardLinks::Current()) {
                      links->SetDailyQuestProgress(GameActionType::USE_PORTAL, 1);
                  }
              }));
}

// The excess carries over: 45 plus 6 gives 51, which leaves 3. The save entry is written before
// OnAdded, so a listener finds the same number in both places.
void BoardMagicPot::AddPoint(int32_t value) {
    currentPoint_ += value;
    if (currentPoint_ >= kMaxPoint) {
        currentPoint_ -= kMaxPoint;
    }
    UserAPI::GetBoardData().hasMagicPotPoint.insert_or_assign(PointKey(originId_), currentPoint_);
    OnAdded.Raise();
    if (ctr_ != nullptr && item_.WrappedCell) {
        ctr_->SaveData(item_.WrappedCell->X(), item_.WrappedCell->Y(), false);
    }
}

// Tweens are killed first, or a running one would overwrite the scale set here. This scale is on
// the item itself, while PlayAnimation works on the inner skeleton.
void BoardMagicPot::ResetLook() {
    Tweens::Kill(&item_.transform());
    item_.transform().SetLocalScale({1, 1, 1});
    item_.PlayAnimation("idle");
}

// Sound and vibration answer each feed, but during a spawn the reward animation keeps the pot.
// Otherwise a quick second feed cancels the first one's wait and starts over from full scale, with
// a fresh source because the old one stays cancelled.
void BoardMagicPot::ConsumeItem() {
    GameSound::PlayEffect("portalConsume", 0.5f);
    GameSound::Vibrate(GameSound::VibeOptions::WeekVibe);
    if (isSpawning_) {
        return;
    }
    consumeCts_.Cancel();
    consumeCts_ = engine::CancellationTokenSource();
    Tweens::Kill(&item_.transform());
    item_.transform().SetLocalScale({1, 1, 1});
    StartTask(item_, ConsumeAnimation(consumeCts_.Token()));
}

engine::Task<> BoardMagicPot::ConsumeAnimation(engine::CancellationToken token) {
    try {
        // The consume animation reports 0.6 seconds, so the two scale loops of 0.3 seconds fill it
        // and end at full size.
        const float d = item_.PlayAnimation("consume");
        Tweens::Scale(item_.transform(), 0.9f, d * 0.5f)
            .SetEase(Ease::InOutBack)
            .SetLoops(2, engine::LoopType::Yoyo);
        bool waited = co_await engine::Tasks::Delay(d, engine::TimeKind::Game, token);
        // After a cancel the newer feed owns the look, and during a spawn the spawn does, so
        // neither case may reset it.
        if (!waited || isSpawning_) {
            co_return;
        }
        ResetLook();
        item_.SetItemActivate(true);
    } catch (const std::exception& e) {
        engine::Log::Error(kSource, "Error in ConsumeItem: {}", e.what());
        if (!isSpawning_) {
            ResetLook();
        }
    }
}

// Returns group 0 when the row lists no groups, and SpawnItem then throws nothing.
std::pair<int32_t, int32_t> BoardMagicPot::PickSpawn() const {
    const auto& prop = item_.Prop();
    const auto& ids = prop.spawnGroupIds;
    if (ids.empty()) {
        return {0, 0};
    }
    auto& random = engine::Engine::Current().random();
    int32_t group = 0;
    // Weights count only if there is one per group. Otherwise, or if the weighted pick gives 0,
    // each listed id gets an equal chance.
    if (ids.size() == prop.spawnGroupRates.size()) {
        std::vector<float> weights(prop.spawnGroupRates.begin(), prop.spawnGroupRates.end());
        group = RandomPicker<int32_t>(ids, weights).PickRandomValue(random);
    }
    if (group == 0) {
        group = ids[std::uniform_int_distribution<size_t>(0, ids.size() - 1)(random)];
    }
    const int32_t level = item_.Value();
    BoardSpawnRates rates;
    rates.SetLevel(level);
    // Groups without a case below come out at level 3.
    int32_t value = 3;
    switch (group) {
    case 1001:
    case 1002:
    case 1003:
    case 1005:
        // The picked index is zero-based, so index 0 becomes level 1.
        value = RandomPicker<int32_t>(rates.GetMagicItemRates()).PickRandomIndex(random) + 1;
        break;
    case 1004:
        // One level below the pot: a level 4 pot gives 3. A level 1 pot gives 0, which the check
        // below raises to 1.
        value = level - 1;
        break;
    case 20201:
    case 20202:
        value = RandomPicker<int32_t>(rates.GetRewardBoxRates()).PickRandomIndex(random) + 1;
        break;
    default:
        break;
    }
    if (value <= 0) {
        engine::Log::Error(kSource, "Merge value is 0");
        value = 1;
    }
    return {group, value};
}

// Sets isSpawning_ before the wait, so a consume animation ending meanwhile leaves the pot alone;
// SpawnItem clears it. The four scale loops of 0.25 seconds fill the one second that "reward"
// reports. A cancelled wait is not reported, so the caller checks the token itself.
engine::Task<> BoardMagicPot::SpawnAnimation(engine::CancellationToken token) {
    Tweens::Kill(&item_.transform());
    item_.transform().SetLocalScale({1, 1, 1});
    isSpawning_ = true;
    const float d = item_.PlayAnimation("reward");
    Tweens::Scale(item_.transform(), 1.1f, 0.25f)
        .SetEase(Ease::OutBack)
        .SetLoops(4, engine::LoopType::Yoyo);
    co_await engine::Tasks::Delay(d, engine::TimeKind::Game, token);
}

engine::Task<> BoardMagicPot::SpawnItem(std::function<void(bool spawned)> onSuccess) {
    spawnCts_.Cancel();
    spawnCts_ = engine::CancellationTokenSource();
    const auto token = spawnCts_.Token();
    // A newer spawn of this pot takes the lock over from a running one.
    const bool lockHeld = isSpawning_;
    // Raising the count makes older runs stale; it has to happen before the lock below copies it.
    ++*spawnRun_;
    SpawnLock lock(spawnRun_, !lockHeld);
    bool spawned = false;
    try {
        // The item is picked before the animation, so a change of the pot's level during the wait
        // does not alter it.
        auto [group, value] = PickSpawn();
        co_await SpawnAnimation(token);
        if (!token.IsCancellationRequested() && group != 0) {
            const engine::Vec3 from = item_.transform().position() + engine::Vec3{0, kThrowRise, 0};
            BoardCellBehaviour* cell =
                ctr_ != nullptr ? ctr_->GetPutValidCellInfos().randomEmptyCell : nullptr;
            if (cell != nullptr) {
                spawned = ctr_->ThrowItem(group, value, 0, from, cell) != nullptr;
            } else {
                // Without a board or an empty cell, the item goes through the general item
                // provider instead of being lost.
                GameItemProvider::Params params;
                params.ThrowStartPos = from;
                params.ItemValue = ItemIdentity::Text(group, value);
                params.Spd = kSpawnSpeed;
                spawned = GameItemProvider::Provide(ItemType::BoardItem, 1, params);
            }
            GameSound::PlayEffect("spawn", 0.5f);
            GameSound::Vibrate(GameSound::VibeOptions::Pop);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(kSource, "Error in SpawnItem: {}", e.what());
    }
    // A stale run skips this, since the flag, the look and the input now belong to the newer
    // spawn.
    if (lock.Newest()) {
        isSpawning_ = false;
        ResetLook();
        lock.Release();
    }
    if (onSuccess) {
        onSuccess(spawned);
    }
}

} // namespace game
