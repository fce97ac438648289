/*
 * Turns one reward into a change of the player's wallet, energy modes or event box, and shows it
 * as icons flying to a counter. Provide settles the icon count, start point and speed, then sends
 * currencies through ProvideCurrency and board items through ProvideBoardItem, and extends the two
 * timed modes itself. Lists go through the same Provide, one reward at a time. The state changes
 * during the call, while the icons land later, through callbacks that look up the targets afresh.
 */
#include "game/data/GameItemProvider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "game/data/GameEffect.h"
#include "game/data/GameEvents.h"
#include "game/data/GameResLoader.h"
#include "game/data/TimeProvider.h"
#include "game/data/UITextValueUpdater.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/data/WalletLinks.h"

namespace game {

namespace {

constexpr const char* kSource = "GameItemProvider";
// Applied after IconCount, so 50 gold throws 7 icons where 50 energy throws 10.
constexpr int kGoldIconCap = 7;
constexpr float kBoardItemScale = 0.4f;

// A row in kLooks does more than set a scale: Grants and Provide both take a listed kind for a
// currency. A new currency needs a row there and a case in Grant, or its reward is refused.
struct KindLook {
    ItemType type;
    float scale;
};

// The icon scale of each currency's flight.
constexpr KindLook kLooks[] = {
    {ItemType::Gold, 0.4f}, {ItemType::Energy, 0.2f}, {ItemType::Dia, 0.4f},
    {ItemType::Star, 0.1f}, {ItemType::Exp, 0.22f},
};

// The clip every grant plays, and its volume.
constexpr const char* kGrantClip = "purchaseBuildDeco";
constexpr float kGrantVolume = 0.5f;

IRewardFeedback* Feedback() {
    auto* links = WalletLinks::TryGet();
    return links ? links->feedback() : nullptr;
}

// Each landing icon is felt.
void Landed() {
    if (auto* feedback = Feedback()) {
        feedback->VibrateWeak();
    }
}

IRewardTargets* Targets() {
    auto* links = WalletLinks::TryGet();
    return links ? links->targets() : nullptr;
}

// The zero vector stands for no position given, so a reward placed exactly at the world origin
// also starts from the pointer.
engine::Vec3 StartPoint(const GameItemProvider::Params& param) {
    if (param.ThrowStartPos == engine::Vec3{}) {
        auto pointer = engine::Input::Get().mousePosition();
        return {pointer.x, pointer.y, 0};
    }
    return GameEffect::WorldToScreen(param.ThrowStartPos);
}

engine::Vec3 CentreOf(engine::Transform& icon) {
    if (auto* rt = icon.rectTransform()) {
        auto rect = rt->worldRect();
        return {rect.x + rect.width / 2, rect.y + rect.height / 2, 0};
    }
    return icon.position();
}

// Passes on whether the wallet accepted the change. AddExp gives no result to pass on, so Exp
// counts as granted whenever there is a wallet.
bool Grant(ItemType type, int64_t qty) {
    auto* wallet = UserController::Instance();
    if (!wallet) {
        engine::Log::Error(kSource, "no wallet to grant {} of kind {}", qty,
                           static_cast<int>(type));
        return false;
    }
    switch (type) {
    case ItemType::Gold:
        return wallet->AddGold(qty, false);
    case ItemType::Energy:
        return wallet->AddEnergy(qty);
    case ItemType::Dia:
        return wallet->AddDia(qty);
    case ItemType::Star:
        return wallet->AddStarPoint(qty);
    case ItemType::Exp:
        wallet->AddExp(qty);
        return true;
    default:
        return false;
    }
}

bool ProvideCurrency(ItemType type, int64_t qty, int icons, float scale, engine::Vec3 start,
                     float speed) {
    auto* targets = Targets();
    UITextValueUpdater* monitor = targets ? targets->Monitor(type) : nullptr;
    engine::Transform* target = targets ? targets->TargetIcon(type) : nullptr;
    engine::Ref<engine::GameObject> icon = target ? &target->gameObject() : nullptr;
    // The gold counter is halted before the wallet changes, so that it does not run ahead of the
    // icons. Each way out from here has to resume it: a refused grant, a grant without a flight,
    // or a landing icon.
    if (type == ItemType::Gold && monitor) {
        monitor->Stop();
    }
    bool granted = Grant(type, qty);
    if (!granted) {
        if (type == ItemType::Gold && monitor) {
            monitor->Resume(0);
        }
        return false;
    }
    // A quantity of 0 or less gives no icons, so a spend changes the wallet and ends here.
    if (!icon || icons <= 0) {
        if (type == ItemType::Gold && monitor) {
            monitor->Resume(0);
        }
        return true;
    }
    if (type == ItemType::Gold) {
        icons = std::min(icons, kGoldIconCap);
    }
    auto sprite = GameResLoader::Item(type, {});
    // The callback runs after this function has returned, so it holds the icon's Ref by value and
    // tests it before use: the counter may be gone by then.
    GameEffect::Throw(sprite, start, CentreOf(icon->transform()), icons, scale, speed,
                      [icon, type] {
                          Landed();
                          if (icon) {
                              GameEffect::IconHitEffect(icon->transform());
                          }
                          if (type == ItemType::Gold) {
                              if (auto* targets = Targets()) {
                                  if (auto* monitor = targets->Monitor(ItemType::Gold)) {
                                      monitor->Resume(0);
                                  }
                              }
                          }
                      });
    return true;
}

// Checks the identity before anything moves: an empty or unreadable one returns false with no icon
// thrown and no item added.
bool ProvideBoardItem(int64_t qty, const GameItemProvider::Params& param, int icons,
                      engine::Vec3 start, float speed) {
    if (param.ItemValue.empty()) {
        return false;
    }
    auto id = GameResLoader::ParseIdentity(param.ItemValue);
    if (!id) {
        return false;
    }
    auto [group, value] = *id;
    auto* targets = Targets();
    // There is a cell to fly to only when the caller set ThrowingBoardItem and the targets offer
    // one; otherwise the fade-in event below announces the item.
    engine::Transform* target =
        param.ThrowingBoardItem && targets ? targets->TargetIcon(ItemType::BoardItem) : nullptr;
    engine::Ref<engine::GameObject> cell = target ? &target->gameObject() : nullptr;
    if (cell && icons > 0) {
        // The cell waits for the first icon to land before it shows the new item.
        targets->HoldEventItemCell(true);
        GameEffect::Throw(GameResLoader::BoardItem(group, value), start,
                          CentreOf(cell->transform()), icons, kBoardItemScale, speed, [cell] {
                              Landed();
                              if (auto* landing = Targets()) {
                                  landing->HoldEventItemCell(false);
                              }
                              if (cell) {
                                  GameEffect::IconHitEffect(cell->transform());
                              }
                          });
    } else {
        GameEvents::OnFadeIn().Raise(start, group, value, icons, kBoardItemScale, speed);
    }
    auto* links = WalletLinks::TryGet();
    auto* box = links ? links->eventBox() : nullptr;
    if (!box) {
        engine::Log::Error(kSource, "no event box for {} of {}", qty, param.ItemValue);
        return false;
    }
    // One call per unit: a quantity of 3 adds the same group and value three times.
    for (int64_t i = 0; i < qty; ++i) {
        box->AddEventItem(group, value);
    }
    return true;
}

} // namespace

// Small rewards throw one icon per unit, larger ones three tenths of the quantity, held between 4
// and 10: 5 gives 5, 6 gives 1.8, floored to 1 and raised to 4, 25 gives 7, and 50 gives 15, cut
// to 10. Negative quantities give 0.
int GameItemProvider::IconCount(int64_t qty) {
    if (qty < 6) {
        return static_cast<int>(std::max<int64_t>(qty, 0));
    }
    auto n = static_cast<int64_t>(std::floor(static_cast<double>(qty) * 0.3));
    return static_cast<int>(std::clamp<int64_t>(n, 4, 10));
}

// Clamping the stored ticks first keeps an out-of-range value from reaching DateTime. A mode that
// ended yesterday and gets 30 minutes ends 30 minutes from now; one with 2 hours left ends in 2
// hours 30.
int64_t GameItemProvider::ExtendedEnd(int64_t endTicks, engine::TimeSpan add) {
    auto now = TimeProvider::Now();
    auto end = engine::DateTime(std::clamp<int64_t>(endTicks, 0, engine::DateTime::MaxTicks));
    if (end < now) {
        end = now;
    }
    return TimeProvider::AddClamped(end, add).Ticks();
}

// Has to agree with Provide: the currencies come from the shared kLooks, but a case added to the
// switch there must be added here by hand.
bool GameItemProvider::Grants(ItemType itemType) {
    for (const auto& look : kLooks) {
        if (look.type == itemType) {
            return true;
        }
    }
    return itemType == ItemType::BoardItem || itemType == ItemType::BoostEnergy ||
           itemType == ItemType::UnlimitedEnergy;
}

bool GameItemProvider::Provide(ItemType itemType, int64_t qty) {
    return Provide(itemType, qty, Params{});
}

size_t GameItemProvider::ProvideList(const std::vector<Reward>& rewards) {
    return ProvideList(rewards, Params{});
}

// A refused reward does not stop the list: the rest are still tried and earlier grants stay.
size_t GameItemProvider::ProvideList(const std::vector<Reward>& rewards, const Params& param,
                                     const Refused& refused) {
    size_t granted = 0;
    for (size_t i = 0; i < rewards.size(); ++i) {
        const auto& reward = rewards[i];
        Params each = param;
        // Replaces any ItemValue the caller put in param, so each reward carries its own identity.
        each.ItemValue = reward.value;
        if (Provide(reward.type, reward.qty, each)) {
            ++granted;
        } else if (refused) {
            refused(i, reward);
        }
    }
    return granted;
}

// The kinds decide the length: surplus quantities or values are ignored, and with three kinds and
// two quantities the third reward has quantity 0.
std::vector<GameItemProvider::Reward>
GameItemProvider::Columns(const std::vector<ItemType>& types, const std::vector<int32_t>& qtys,
                          const std::vector<std::string>& values) {
    std::vector<Reward> rewards;
    rewards.reserve(types.size());
    for (size_t i = 0; i < types.size(); ++i) {
        rewards.push_back({types[i], i < qtys.size() ? qtys[i] : 0,
                           i < values.size() ? values[i] : std::string()});
    }
    return rewards;
}

bool GameItemProvider::Provide(ItemType itemType, int64_t qty, const Params& param) {
    int icons = IconCount(qty);
    auto start = StartPoint(param);
    float speed = param.Spd > 0 ? param.Spd : kDefaultSpeed;
    if (auto* feedback = Feedback()) {
        feedback->PlayEffect(kGrantClip, kGrantVolume);
    }
    for (const auto& look : kLooks) {
        if (look.type == itemType) {
            return ProvideCurrency(itemType, qty, icons, look.scale, start, speed);
        }
    }
    auto& mode = UserAPI::GetModeData();
    switch (itemType) {
    case ItemType::BoardItem:
        return ProvideBoardItem(qty, param, icons, start, speed);
    case ItemType::BoostEnergy:
        // The quantity counts days here but minutes for UnlimitedEnergy, so 2 means two days of
        // the one and two minutes of the other.
        mode.BoostEnergyEndTime =
            ExtendedEnd(mode.BoostEnergyEndTime, engine::TimeSpan::FromDays(double(qty)));
        return true;
    case ItemType::UnlimitedEnergy:
        mode.UnLimitedEnergyEndTime =
            ExtendedEnd(mode.UnLimitedEnergyEndTime, engine::TimeSpan::FromMinutes(double(qty)));
        return true;
    default:
        // Packages and ad removal are the purchase flow's to unpack.
        return false;
    }
}

} // namespace game
