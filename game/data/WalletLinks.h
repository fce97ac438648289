#pragma once
// The places the wallet and the reward routine reach in subsystems built on top of them: the
// quest counters, the shop's offers, the HUD's landing points, the event box and the recharge
// reminders. Each owner sets its part for as long as it exists (SetX returns a handle that
// clears it); a part nobody set is skipped. They belong to the running engine.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/event/Event.h"
#include "game/data/GameActionType.h"
#include "game/data/ItemType.h"

namespace engine {
class Transform;
}

namespace game {

class UITextValueUpdater;

// The daily quests and the season pass count what the player does.
class IQuestProgress {
public:
    virtual ~IQuestProgress() = default;
    virtual void SetDailyQuestProgress(GameActionType type, int32_t amount) = 0;
    virtual void AddSeasonPassQuestProgress(GameActionType type, int32_t amount) = 0;
};

// What the shop offers when the player is short of diamonds.
class IWalletOffers {
public:
    virtual ~IWalletOffers() = default;
    // The one-time free diamond gift.
    virtual void OpenFreeDiaGift() = 0;
    // Starts the only-one-chance sale's period and opens it when it can; whether it opened.
    virtual bool OfferOnlyOneChance() = 0;
    // The not-enough-resource screen for the kind.
    virtual void OpenLowResource(ItemType type) = 0;
};

// Where reward icons land (screen points) and what bumps and counts when they do.
class IRewardTargets {
public:
    virtual ~IRewardTargets() = default;
    // The landing icon of a kind (energy, gold, diamonds, stars, experience), or null.
    virtual engine::Transform* TargetIcon(ItemType type) = 0;
    // The live number of a kind, stopped while its icons fly, or null.
    virtual UITextValueUpdater* Monitor(ItemType type) = 0;
    // While held, the order bar's event-item cell shows itself empty: board items fly to it.
    // A release shows the box's top item again.
    virtual void HoldEventItemCell(bool hold) {}
};

// The main board's box of pending event items.
class IEventBox {
public:
    virtual ~IEventBox() = default;
    virtual void AddEventItem(int32_t group, int32_t value) = 0;
    // Takes the top item off the box; false when it was empty.
    virtual bool PopEventItem() = 0;
};

// Local reminders of a full recharge.
class IChargeReminders {
public:
    virtual ~IChargeReminders() = default;
    virtual bool PermissionGranted() = 0;
    virtual void OnPush(const std::string& id, const std::string& itemName, int64_t seconds) = 0;
    virtual void ClearAll() = 0;
};

// The sound of a reward and the touch of each icon's landing.
class IRewardFeedback {
public:
    virtual ~IRewardFeedback() = default;
    virtual void PlayEffect(std::string_view clip, float volume) = 0;
    virtual void VibrateWeak() = 0;
};

class WalletLinks {
public:
    static WalletLinks& Get();
    static WalletLinks* TryGet();

    IQuestProgress* quests() const { return slots_->quests; }
    IWalletOffers* offers() const { return slots_->offers; }
    IRewardTargets* targets() const { return slots_->targets; }
    IEventBox* eventBox() const { return slots_->eventBox; }
    IChargeReminders* reminders() const { return slots_->reminders; }
    IRewardFeedback* feedback() const { return slots_->feedback; }

    [[nodiscard]] engine::Subscription SetQuests(IQuestProgress* quests) {
        return Set(&Slots::quests, quests);
    }
    [[nodiscard]] engine::Subscription SetOffers(IWalletOffers* offers) {
        return Set(&Slots::offers, offers);
    }
    [[nodiscard]] engine::Subscription SetTargets(IRewardTargets* targets) {
        return Set(&Slots::targets, targets);
    }
    [[nodiscard]] engine::Subscription SetEventBox(IEventBox* box) {
        return Set(&Slots::eventBox, box);
    }
    [[nodiscard]] engine::Subscription SetReminders(IChargeReminders* reminders) {
        return Set(&Slots::reminders, reminders);
    }
    [[nodiscard]] engine::Subscription SetFeedback(IRewardFeedback* feedback) {
        return Set(&Slots::feedback, feedback);
    }

private:
    struct Slots {
        IQuestProgress* quests = nullptr;
        IWalletOffers* offers = nullptr;
        IRewardTargets* targets = nullptr;
        IEventBox* eventBox = nullptr;
        IChargeReminders* reminders = nullptr;
        IRewardFeedback* feedback = nullptr;
    };
    // The handle clears the part only while it still holds what this call set, and does
    // nothing once the links are gone.
    template <class T>
    engine::Subscription Set(T* Slots::*slot, T* value) {
        (*slots_).*slot = value;
        std::weak_ptr<Slots> weak = slots_;
        return engine::Subscription([weak, slot, value] {
            if (auto slots = weak.lock(); slots && (*slots).*slot == value) {
                (*slots).*slot = nullptr;
            }
        });
    }

    std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};

} // namespace game
