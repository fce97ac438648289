/*
 * Puts a small dot on buttons and lights it while the badge's condition holds. Badges come in
 * through Register; they are first judged when Update has counted delay_ down, subscribed to the
 * game's events and run CheckAll, and from then on by those events and once a second. Evaluate
 * stores the answer in the entry's lit flag and sets the dot to match. The home badge is judged
 * after the others, because its condition sums up their stored flags. Handlers and subscription
 * handles may outlive the hub, so they test the shared alive_ flag before touching it.
 */
#include "game/hud/GameNotificationUI.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/RecordView.h"
#include "game/data/art/GameArt.h"
#include "game/outgame/OutGameBuilds.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {

constexpr float kDotSize = 24;
const engine::Color kDotColor = engine::Color::FromRgba8(226, 64, 56);

// Something on the street can be bought with the gold held now.
bool StreetHasSomethingToBuy() {
    auto* builds = GameRun::FindCurrent<OutGameBuilds>();
    if (builds == nullptr || !builds->IsLoaded()) {
        return false;
    }
    int64_t gold = RecordView::GetAssetData().Gold;
    for (const auto& build : builds->Builds()) {
        for (const auto* deco : build->GetActiveDecoItems()) {
            // A price equal to the gold held counts: with 500 gold an unequipped item at 500
            // lights the dot, one at 501 does not.
            if (!deco->Equipped && deco->Cost <= gold) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

GameNotificationUI* GameNotificationUI::Instance() {
    return GameRun::Registered<GameNotificationUI>();
}

void GameNotificationUI::Awake() {
    GameRun::Replace(this);
}

// The flag goes down first, so an event handler or a Register handle still held elsewhere, as in
// EverydayScreens, finds the hub gone and does nothing.
void GameNotificationUI::OnDestroy() {
    *alive_ = false;
    subscriptions_.Clear();
    GameRun::Unregister(this);
}

// Finds the dot by its child name or makes it, so a button has one dot however often it is asked.
// A new dot starts hidden, and it lets taps through to the button.
engine::GameObject* GameNotificationUI::DotOf(engine::GameObject* button) {
    if (button == nullptr) {
        return nullptr;
    }
    if (auto* found = button->transform().Find(kDotName)) {
        return &found->gameObject();
    }
    auto* dot =
        UIFactory::Rect(kDotName, &button->transform(), {kDotSize, kDotSize}, {-6, -6}, {1, 1});
    UIFactory::Panel(dot, kDotColor, GameArt::kHudPanelPath)->SetRaycastTarget(false);
    dot->SetActive(false);
    return dot;
}

// A name stands for one entry, and a second registration replaces the first under a new id. If id
// 7 took over from id 3, the old handle looks for 3, finds nothing and leaves the new entry alone.
engine::Subscription GameNotificationUI::Register(Badge badge) {
    std::erase_if(entries_, [&](const Entry& e) { return e.badge.name == badge.name; });
    uint64_t id = nextId_++;
    entries_.push_back({id, std::move(badge), false});
    if (started_) {
        Evaluate(entries_.back());
        CheckHome();
    }
    std::weak_ptr<bool> alive = alive_;
    return engine::Subscription([this, alive, id] {
        auto a = alive.lock();
        if (!a || !*a) {
            return;
        }
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [id](const Entry& e) { return e.id == id; });
        if (it == entries_.end()) {
            return;
        }
        // The dot is hidden before the entry goes, since the entry holds the function that finds
        // its button.
        if (auto* dot = DotOf(it->badge.button ? it->badge.button() : nullptr)) {
            dot->SetActive(false);
        }
        entries_.erase(it);
    });
}

GameNotificationUI::Entry* GameNotificationUI::Find(const std::string& name) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.badge.name == name; });
    return it == entries_.end() ? nullptr : &*it;
}

// An empty condition means not lit. The flag is stored even when there is no button to draw on, so
// the home sum and LitBadges still see it.
void GameNotificationUI::Evaluate(Entry& entry) {
    entry.lit = entry.badge.claimable && entry.badge.claimable();
    if (auto* dot = DotOf(entry.badge.button ? entry.badge.button() : nullptr)) {
        if (dot->activeSelf() != entry.lit) {
            dot->SetActive(entry.lit);
        }
    }
}

void GameNotificationUI::CheckHome() {
    if (auto* home = Find(kHome)) {
        Evaluate(*home);
    }
}

void GameNotificationUI::Check(const std::string& name) {
    if (!started_) {
        return;
    }
    if (name == kCollection) {
        CheckCollectionTabs();
    }
    // Home is left out here because CheckHome judges it next, when the named entry's flag is
    // fresh.
    if (auto* entry = Find(name); entry && name != kHome) {
        Evaluate(*entry);
    }
    CheckHome();
}

void GameNotificationUI::CheckAll() {
    if (!started_) {
        return;
    }
    CheckCollectionTabs();
    // A badge's condition must not register or drop badges, as entries_ is being walked while it
    // runs.
    for (auto& entry : entries_) {
        if (entry.badge.name != kHome) {
            Evaluate(entry);
        }
    }
    CheckHome();
}

void GameNotificationUI::SetCollectionTabs(std::vector<engine::Ref<engine::GameObject>> tabs,
                                           std::function<bool(int)> tabClaimable) {
    collectionTabs_ = std::move(tabs);
    tabClaimable_ = std::move(tabClaimable);
    if (started_) {
        CheckCollectionTabs();
    }
}

void GameNotificationUI::CheckCollectionTabs() {
    for (size_t i = 0; i < collectionTabs_.size(); ++i) {
        bool lit = tabClaimable_ && tabClaimable_(static_cast<int>(i));
        if (auto* dot = DotOf(collectionTabs_[i].get()); dot && dot->activeSelf() != lit) {
            dot->SetActive(lit);
        }
    }
}

bool GameNotificationUI::IsLit(const std::string& name) const {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.badge.name == name; });
    return it != entries_.end() && it->lit;
}

std::vector<std::string> GameNotificationUI::LitBadges() const {
    std::vector<std::string> lit;
    for (const auto& entry : entries_) {
        if (entry.lit) {
            lit.push_back(entry.badge.name);
        }
    }
    return lit;
}

void GameNotificationUI::Start() {
    // The home button sums up the dots that stand for it, and the street's purchases.
    Badge home;
    home.name = kHome;
    std::weak_ptr<bool> alive = alive_;
    home.claimable = [this, alive] {
        auto a = alive.lock();
        if (!a || !*a) {
            return false;
        }
        bool any = std::any_of(entries_.begin(), entries_.end(),
                               [](const Entry& e) { return e.badge.countsForHome && e.lit; });
        return any || StreetHasSomethingToBuy();
    };
    // The entry keeps its button and its id, so the handle from its registration still removes it.
    // With no entry there is no button, and home's state is kept without a dot.
    if (auto* existing = Find(kHome)) {
        home.button = existing->badge.button;
        existing->badge = std::move(home);
    } else {
        entries_.push_back({nextId_++, std::move(home), false});
    }
}

void GameNotificationUI::Update() {
    float dt = engine::Time::Get().deltaTime;
    if (!started_) {
        delay_ -= dt;
        if (delay_ > 0) {
            return;
        }
        started_ = true;
        auto check = [this](const char* name) {
            std::weak_ptr<bool> alive = alive_;
            // Accepts any arguments, so one builder fits events of different shapes. The name is
            // kept as a pointer and must be a lasting string.
            return [this, alive, name](auto&&...) {
                if (auto a = alive.lock(); a && *a) {
                    Check(name);
                }
            };
        };
        subscriptions_ += GameEvents::OnChangedGold().Subscribe(check(kHome));
        subscriptions_ += GameEvents::OnUserLevelUp().Subscribe(check(GameNotificationUI::kPass));
        subscriptions_ += GameEvents::OnMerged().Subscribe(
            [pass = check(GameNotificationUI::kPass), book = check(kCollection)](int32_t) {
                pass();
                book();
            });
        subscriptions_ += GameEvents::OnChangedCollectionSet().Subscribe(check(kCollection));
        subscriptions_ += GameEvents::OnGenerateBoardItem().Subscribe(
            [book = check(kCollection)](const BoardItemProperty&) { book(); });
        subscriptions_ += GameEvents::OnChangedPass().Subscribe(check(GameNotificationUI::kPass));
        subscriptions_ += GameEvents::OnNextDay().Subscribe(
            [daily = check(kDailyGift), star = check(kStarGift), dimSum = check(kDimSumGift)] {
                daily();
                star();
                dimSum();
            });
        CheckAll();
        return;
    }
    secondTimer_ += dt;
    if (secondTimer_ < 1) {
        return;
    }
    secondTimer_ = 0;
    // Once a second: everything but the collection book, whose dots follow its own events.
    for (auto& entry : entries_) {
        if (entry.badge.name != kHome && entry.badge.name != kCollection) {
            Evaluate(entry);
        }
    }
    CheckHome();
}

} // namespace game
