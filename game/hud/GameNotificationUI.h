#pragma once
// The red dots that tell the player something can be claimed: on the side buttons of the daily
// gift, the star gift, the daily bonus track and the collection book, on the collection book's
// tabs, and on the board's home button, which also lights for the pass and the shop and when
// something on the street can be bought. The hub keeps no rules of its own: every dot is the
// answer of its feature's claim check, asked again on the game events that can change it and
// once a second. Features of the layers above (the pass, the post box, the season event)
// register their dots here with their own claim checks.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/event/Event.h"

namespace game {

class GameNotificationUI : public engine::Component {
public:
    // The names of the hub's own dots.
    static constexpr const char* kHome = "home";
    static constexpr const char* kDailyGift = "dailyGift";
    static constexpr const char* kStarGift = "starGift";
    static constexpr const char* kDimSumGift = "dimSumGift";
    static constexpr const char* kDailyBonusTrack = "dailyBonusTrack";
    static constexpr const char* kCollection = "collection";
    // The names the layers above register under: the pass is asked again on a level up, a
    // merge and a pass change, the others once a second; each may call Check(name) when its
    // screen closes. The pass and the shop count for the home button.
    static constexpr const char* kPass = "pass";
    static constexpr const char* kShop = "shop";
    static constexpr const char* kPostBox = "postBox";
    static constexpr const char* kEvents = "events";
    static constexpr const char* kDotName = "goBadge";
    static constexpr float kStartDelay = 0.5f;

    // The hub on the game screen's UI root, or nullptr.
    static GameNotificationUI* Instance();

    // One dot: where it sits, what lights it, and whether the home button sums it up.
    struct Badge {
        std::string name;
        std::function<engine::GameObject*()> button;
        std::function<bool()> claimable;
        bool countsForHome = false;
    };
    // Adds a dot, checked at once, on every refresh and once a second, until the subscription
    // ends (its dot goes out then). A later badge of the same name replaces the earlier one.
    [[nodiscard]] engine::Subscription Register(Badge badge);

    // Asks the named dot's check again (and the home button's).
    void Check(const std::string& name);
    // Asks every dot again.
    void CheckAll();
    // The collection book's tab buttons, whose dots light by the tab's own check.
    void SetCollectionTabs(std::vector<engine::Ref<engine::GameObject>> tabButtons,
                           std::function<bool(int)> tabClaimable);

    bool IsLit(const std::string& name) const;
    // The dots showing, by name, in registration order.
    std::vector<std::string> LitBadges() const;

    // The dot on a button: its child "goBadge", made the first time (hidden).
    static engine::GameObject* DotOf(engine::GameObject* button);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

private:
    struct Entry {
        uint64_t id;
        Badge badge;
        bool lit = false;
    };
    Entry* Find(const std::string& name);
    void Evaluate(Entry& entry);
    void CheckHome();
    void CheckCollectionTabs();

    std::vector<Entry> entries_;
    std::vector<engine::Ref<engine::GameObject>> collectionTabs_;
    std::function<bool(int)> tabClaimable_;
    engine::SubscriptionSet subscriptions_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    uint64_t nextId_ = 1;
    float delay_ = kStartDelay;
    float secondTimer_ = 0;
    bool started_ = false;
};

} // namespace game
