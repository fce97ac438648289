/*
 * Brings the check-ins, the bonus track and the collection book to the player: a screen is built
 * over each model, then tied to a side button, an unlock, a popup queue and a dot. Start builds
 * before it wires, because the Wire steps read the screen members and leave out a track or book
 * that was not built. The closures they hand out ask the models and buttons at call time, so the
 * answers follow the current record and mode. RefreshButtons then shows or hides the side buttons,
 * at the end of Start, on a mode switch, after the game's init and when a check-in screen closes.
 */
#include "game/hud/EverydayScreens.h"

#include <fmt/format.h>

#include "engine/core/RectTransform.h"
#include "engine/json/StateReport.h"
#include "engine/ui/Image.h"
#include "game/board/UIGameBottom.h"
#include "game/data/GameEvents.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameRun.h"
#include "game/data/TimeProvider.h"
#include "game/hud/CollectionBook.h"
#include "game/hud/DailyBonusTrack.h"
#include "game/hud/DailyCheckIn.h"
#include "game/hud/GameNotificationUI.h"
#include "game/hud/HandleInGameTutorial.h"
#include "game/hud/InGameParticleProvider.h"
#include "game/hud/InGameUI.h"
#include "game/hud/NPayIconSwapper.h"
#include "game/hud/UIGameHud.h"
#include "game/hud/UIInfoPopups.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"
#include "game/unlocks/GameUnlockContents.h"
#include "game/unlocks/OpenSequencer.h"

namespace game {

namespace {

// The daily gift heads the start-up's popups, before the holiday sales; the star gift follows
// the season's mini popup and daily gift among the building view's arrival popups, and the
// dim-sum gift comes right after it.
constexpr int kDailyGiftRank = 1;
constexpr int kStarGiftRank = 3;
// Equal to the star gift's rank, so the rank alone does not put one before the other; WirePopups
// adds the star gift first and the dim-sum gift after it, and that order should be kept.
constexpr int kDimSumGiftRank = 3;
// The dim-sum gift's button shows the cup of tea that goes with dim sum.
constexpr int32_t kDimSumIconGroup = 2;
constexpr int32_t kDimSumIconValue = 3;

bool DimSumUnlocked() {
    return GameUnlockContents::IsUnlocked(UnLockContent::DimSum);
}

bool OutGameShowing() {
    return GameUnlockContents::Instance().GetMode() == GameMode::OutGame;
}

void OpenScreen(ViewController* view) {
    if (view && !view->isOpen()) {
        view->Open();
    }
}

// The bonus track's wait, on its button: the minutes and seconds until the next cell opens.
class BonusTrackCountdown : public engine::Component {
public:
    // WireButtons fills this in after AddComponent, so Refresh has to bear it empty. Its parent
    // must be the box that is shown and hidden with it.
    engine::Ref<engine::Text> txtTime;
    // Held from OnEnable to OnDisable; clearing it there keeps a button that is hidden and shown
    // again from listening twice.
    engine::SubscriptionSet subscriptions;

    void Refresh() {
        auto* track = DailyBonusTrack::TryGet();
        if (!track || !txtTime) {
            return;
        }
        auto left = track->GetRemainingTime();
        // Three things make a wait: a cell is still to come, an index has been received, and time
        // is left. With 5 rows, a next index of 2, a received index of 1 and 90 seconds left the
        // box shows; at a next index of 5, or a received index of -1, it stays hidden.
        bool waiting = track->NextIndex() < track->RowCount() && track->ReceivedIdx() >= 0 &&
                       left > engine::TimeSpan::Zero();
        // Only the label's box is switched, not the button: this component sits on the button and
        // has to go on updating to bring the box back.
        auto& box = txtTime->transform().parent()->gameObject();
        if (box.activeSelf() != waiting) {
            box.SetActive(waiting);
        }
        if (waiting) {
            // The fraction is cut off and one second added, so the clock does not read 00:00 while
            // a wait is on: 0.4 seconds give 00:01, 89.5 give 01:30. Minutes are not turned into
            // hours, so 3600 seconds read 60:01.
            auto seconds = static_cast<int64_t>(left.TotalSeconds()) + 1;
            txtTime->SetText(fmt::format("{:02}:{:02}", seconds / 60, seconds % 60));
        }
    }

protected:
    void OnEnable() override {
        engine::Ref<BonusTrackCountdown> self(this);
        auto refresh = [self](auto&&...) {
            if (self) {
                self->Refresh();
            }
        };
        subscriptions += GameEvents::OnRewardAvailable().Subscribe(refresh);
        subscriptions += GameEvents::OnRemainingTimeChanged().Subscribe(refresh);
        Refresh();
    }
    void OnDisable() override { subscriptions.Clear(); }
    void Update() override {
        // The timer starts at 0, so the first Update refreshes at once and later ones about once a
        // second. What a frame overshoots is dropped, which does not add up to an error, as the
        // text is worked out afresh from the track's remaining time.
        timer_ -= engine::Time::Get().deltaTime;
        if (timer_ <= 0) {
            timer_ = 1;
            Refresh();
        }
    }

private:
    float timer_ = 0;
};

} // namespace

EverydayScreens& EverydayScreens::Get() {
    return GameRun::Current().Get<EverydayScreens>();
}

// The three check-in screens are built without a condition, the track's and the book's only if
// their models exist. Hence the tests of bonusTrack_ and collection_ further down, while the
// check-ins are registered without one.
void EverydayScreens::Start(UIViews& views, const Settings& settings) {
    if (started_) {
        return;
    }
    started_ = true;
    auto& checkIns = DailyCheckIns::Get();
    dailyGift_ = UIDailyGift::Build(views, checkIns.DailyGift());
    starGift_ = UIDailyGift2::Build(views, checkIns.StarGift());
    dimSumGift_ = UIDailyDimSum::Build(views, checkIns.DimSum());
    if (auto* track = DailyBonusTrack::TryGet()) {
        bonusTrack_ = UIDailyBonusTrack::Build(views, *track);
        bonusTrack_->placementKey = settings.bonusTrackPlacement;
    }
    if (auto* book = CollectionBook::TryGet()) {
        collection_ = UICollectionSet::Build(views, *book);
    }
    UINewOriginItem::Build(views);
    UINewMagicItem::Build(views);
    auto* magicInfo = UIMagicItemInfo::Build(views);
    auto* profile = UIInfoPanel::Build(views);
    // The book's header leads to the profile and to the magic tools.
    if (collection_) {
        if (auto* page = collection_->transform().Find("Panel")) {
            auto* btnProfile =
                UIFactory::Button("btnProfile", page, {120, 56}, {-270, 494}, "profile_button",
                                  engine::Color::FromRgba8(122, 170, 220));
            auto* btnMagic =
                UIFactory::Button("btnMagicInfo", page, {120, 56}, {-140, 494}, "magic_info_button",
                                  engine::Color::FromRgba8(186, 140, 220));
            engine::Ref<ViewController> p(profile);
            engine::Ref<ViewController> m(magicInfo);
            // Over the open book, not queued behind it.
            auto over = [](ViewController* view) {
                if (view && !view->isOpen()) {
                    view->OpenImmediate();
                }
            };
            subscriptions_ += btnProfile->onClick.Subscribe([p, over] { over(p.get()); });
            subscriptions_ += btnMagic->onClick.Subscribe([m, over] { over(m.get()); });
        }
    }
    if (auto* ui = InGameUI::Instance();
        ui && !ui->gameObject().GetComponentInChildren<InGameParticleProvider>()) {
        // Over the board screen's UI, catching nothing.
        UIFactory::Fill("particleProvider", &ui->transform())
            ->AddComponent<InGameParticleProvider>();
    }
    WireButtons();
    WireUnlocks();
    WirePopups();
    WireBadges();
    WireReports();
    subscriptions_ += GameEvents::OnSwitchInOut().Subscribe([this](GameMode) { RefreshButtons(); });
    subscriptions_ += GameEvents::OnCompleteInitGame().Subscribe([this] { RefreshButtons(); });
    RefreshButtons();
}

void EverydayScreens::WireButtons() {
    auto* ui = InGameUI::Instance();
    if (ui == nullptr) {
        return;
    }
    // Both ends are needed: without the track's or the book's model there is no screen, and that
    // button is neither decorated nor given a click.
    auto wire = [this](engine::GameObject* button, ViewController* screen, engine::SpritePtr icon,
                       std::string_view label) {
        if (button == nullptr || screen == nullptr) {
            return;
        }
        InGameUI::DecorateSideButton(button, std::move(icon), label);
        engine::Ref<ViewController> view(screen);
        if (auto* b = button->GetComponent<engine::Button>()) {
            subscriptions_ += b->onClick.Subscribe([view] { OpenScreen(view.get()); });
        }
    };
    // The top bar's shop button is the offers' column's shop button.
    if (ui->hud && !ui->hud->shopIcon) {
        ui->hud->shopIcon = ui->btnShop;
    }
    wire(ui->btnDailyGift.get(), dailyGift_.get(), GameResLoader::Gold(), "daily_gift_button");
    wire(ui->btnStarGift.get(), starGift_.get(), GameResLoader::Star(), "star_gift_button");
    wire(ui->btnDimsumGift.get(), dimSumGift_.get(),
         GameResLoader::BoardItem(kDimSumIconGroup, kDimSumIconValue), "dimsum_gift_button");
    wire(ui->btnDailyBonusTrack.get(), bonusTrack_.get(), GameResLoader::DailyBonus(),
         "daily_bonus_button");
    NPayIconSwapper::Attach(ui->btnDailyBonusTrack.get(),
                            NPayIconSwapper::SwapCondition::DailyBonusTrack);
    wire(ui->btnCollection.get(), collection_.get(), GameResLoader::MagicItem(),
         "collection_button");
    if (auto* button = ui->btnDailyBonusTrack.get();
        button && !button->GetComponent<BonusTrackCountdown>()) {
        auto* box = UIFactory::Rect("goTime", &button->transform(), {84, 26}, {0, -54});
        UIFactory::Panel(box, engine::Color::FromRgba8(226, 120, 96));
        auto* countdown = button->AddComponent<BonusTrackCountdown>();
        countdown->txtTime = UIFactory::Label("dailyTrackChargeTime", &box->transform(), {84, 24},
                                              {}, "", 17, engine::Color::White());
        // Hidden until the countdown's Refresh finds a wait; by then txtTime is set, and its
        // parent is this box.
        box->SetActive(false);
    }
}

// Each button needs its screen and its unlocked feature; a check-in's also needs the OutGame mode
// and a seventh day not yet taken. Nothing is remembered between calls, so a repeated call just
// works the state out afresh.
void EverydayScreens::RefreshButtons() {
    auto* ui = InGameUI::Instance();
    auto* checkIns = DailyCheckIns::TryGet();
    if (ui == nullptr || checkIns == nullptr) {
        return;
    }
    bool outGame = OutGameShowing();
    auto show = [](engine::GameObject* button, bool visible) {
        if (button && button->activeSelf() != visible) {
            button->SetActive(visible);
        }
    };
    // The check-ins stand on the street while their week has something left.
    show(ui->btnDailyGift.get(), dailyGift_ && outGame && GameUnlockContents::unlockDailyGift() &&
                                     !checkIns->DailyGift().Day7Receive());
    show(ui->btnStarGift.get(), starGift_ && outGame && GameUnlockContents::unlockStarGift() &&
                                    !checkIns->StarGift().Day7Receive());
    show(ui->btnDimsumGift.get(),
         dimSumGift_ && outGame && DimSumUnlocked() && !checkIns->DimSum().Day7Receive());
    // No mode test for these two: once unlocked they stay up whatever the mode.
    show(ui->btnDailyBonusTrack.get(), bonusTrack_ && GameUnlockContents::unlockDailyBonusTrack());
    show(ui->btnCollection.get(), collection_ && GameUnlockContents::unlockCollection());
}

// Registers the bonus track, the book, the daily gift and the star gift with the unlocks. The
// dim-sum gift has no entry here; its button is shown by RefreshButtons.
void EverydayScreens::WireUnlocks() {
    auto& unlocks = GameUnlockContents::Instance();
    // Turns a button member of InGameUI into a function that looks it up at each call, so no
    // pointer to an earlier UI's button is kept; without a UI it gives nullptr.
    auto sideButton = [](engine::Ref<engine::GameObject> InGameUI::*field) {
        return [field]() -> engine::GameObject* {
            auto* ui = InGameUI::Instance();
            return ui ? (ui->*field).get() : nullptr;
        };
    };
    auto opener = [](engine::Ref<ViewController> view) {
        return [view] { OpenScreen(view.get()); };
    };
    if (bonusTrack_) {
        auto feature = GameUnlockContents::Preset(UnLockContent::DailyBonus);
        feature.button = sideButton(&InGameUI::btnDailyBonusTrack);
        feature.onTap = opener(engine::Ref<ViewController>(bonusTrack_.get()));
        subscriptions_ += unlocks.Register(std::move(feature));
    }
    if (collection_) {
        auto feature = GameUnlockContents::Preset(UnLockContent::Collection);
        // The street's spotlight waits while the first-play tutorial still guides the street.
        feature.due = [level = feature.due] {
            return HandleInGameTutorial::TutorialIdx() >= HandleInGameTutorial::kRestStep &&
                   (!level || level());
        };
        feature.button = sideButton(&InGameUI::btnCollection);
        feature.onTap = opener(engine::Ref<ViewController>(collection_.get()));
        subscriptions_ += unlocks.Register(std::move(feature));
    }
    // A check-in whose seventh day is taken keeps its button down: the unlock is not handed it.
    auto checkInButton = [sideButton](engine::Ref<engine::GameObject> InGameUI::*field, bool star) {
        return [get = sideButton(field), star]() -> engine::GameObject* {
            auto* checkIns = DailyCheckIns::TryGet();
            if (!checkIns || (star ? checkIns->StarGift() : checkIns->DailyGift()).Day7Receive()) {
                return nullptr;
            }
            return get();
        };
    };
    auto daily = GameUnlockContents::Preset(UnLockContent::DailyGift);
    daily.button = checkInButton(&InGameUI::btnDailyGift, false);
    daily.onTap = opener(engine::Ref<ViewController>(dailyGift_.get()));
    subscriptions_ += unlocks.Register(std::move(daily));
    auto star = GameUnlockContents::Preset(UnLockContent::StarGift);
    star.button = checkInButton(&InGameUI::btnStarGift, true);
    star.onTap = opener(engine::Ref<ViewController>(starGift_.get()));
    subscriptions_ += unlocks.Register(std::move(star));
}

void EverydayScreens::WirePopups() {
    auto& sequencer = OpenSequencer::Instance();
    auto due = [](engine::Ref<UIDailyAbstract> screen, UnLockContent flag) {
        return [screen, flag]() -> ViewController* {
            if (!screen || !GameUnlockContents::IsUnlocked(flag)) {
                return nullptr;
            }
            auto& model = screen->Model();
            // The day must be rolled over before it is read. With day 3 taken yesterday, Received
            // stays true until CheckDay moves on to day 4; without this call the new day's popup
            // could be held back.
            model.CheckDay();
            return !model.Day7Receive() && model.IsReceivedPossible() ? screen.get() : nullptr;
        };
    };
    subscriptions_ += sequencer.Add(
        OpenSequencer::Queue::Startup,
        {"dailyGift", kDailyGiftRank,
         due(engine::Ref<UIDailyAbstract>(dailyGift_.get()), UnLockContent::DailyGift)});
    subscriptions_ += sequencer.Add(
        OpenSequencer::Queue::Arrival,
        {"starGift", kStarGiftRank,
         due(engine::Ref<UIDailyAbstract>(starGift_.get()), UnLockContent::StarGift)});
    subscriptions_ += sequencer.Add(
        OpenSequencer::Queue::Arrival,
        {UIDailyDimSum::kName, kDimSumGiftRank,
         due(engine::Ref<UIDailyAbstract>(dimSumGift_.get()), UnLockContent::DimSum)});
}

void EverydayScreens::WireBadges() {
    auto* ui = InGameUI::Instance();
    if (ui == nullptr) {
        return;
    }
    auto* hub = ui->gameObject().GetComponent<GameNotificationUI>();
    if (hub == nullptr) {
        hub = ui->gameObject().AddComponent<GameNotificationUI>();
    }
    auto sideButton = [](engine::Ref<engine::GameObject> InGameUI::*field) {
        return [field]() -> engine::GameObject* {
            auto* root = InGameUI::Instance();
            return root ? (root->*field).get() : nullptr;
        };
    };
    // Only the name and the button are given: the hub's Start keeps this button and adds the
    // condition. The registration therefore has to come before Start, as Register swaps an entry
    // of the same name whole and would drop the condition.
    GameNotificationUI::Badge home;
    home.name = GameNotificationUI::kHome;
    home.button = []() -> engine::GameObject* {
        auto* root = InGameUI::Instance();
        auto* bottom = root ? root->Bottom() : nullptr;
        return bottom && bottom->btnHome ? &bottom->btnHome->gameObject() : nullptr;
    };
    subscriptions_ += hub->Register(std::move(home));
    // Takes the getter as a member pointer, so one builder serves the three check-ins. A locked
    // feature returns before CheckDay, so its day is not moved on from here.
    auto checkIn = [](DailyCheckIn& (DailyCheckIns::*which)(), UnLockContent flag) {
        return [which, flag] {
            auto* checkIns = DailyCheckIns::TryGet();
            if (!checkIns || !GameUnlockContents::IsUnlocked(flag)) {
                return false;
            }
            auto& model = (checkIns->*which)();
            // The hub asks about once a second, so the day also rolls over at midnight while the
            // game stays open, and the dot can light without a restart.
            model.CheckDay();
            return model.IsReceivedPossible();
        };
    };
    subscriptions_ +=
        hub->Register({GameNotificationUI::kDailyGift, sideButton(&InGameUI::btnDailyGift),
                       checkIn(&DailyCheckIns::DailyGift, UnLockContent::DailyGift), false});
    subscriptions_ +=
        hub->Register({GameNotificationUI::kStarGift, sideButton(&InGameUI::btnStarGift),
                       checkIn(&DailyCheckIns::StarGift, UnLockContent::StarGift), false});
    subscriptions_ +=
        hub->Register({GameNotificationUI::kDimSumGift, sideButton(&InGameUI::btnDimsumGift),
                       checkIn(&DailyCheckIns::DimSum, UnLockContent::DimSum), false});
    if (bonusTrack_) {
        subscriptions_ += hub->Register(
            {GameNotificationUI::kDailyBonusTrack, sideButton(&InGameUI::btnDailyBonusTrack),
             [] {
                 auto* track = DailyBonusTrack::TryGet();
                 return track && GameUnlockContents::unlockDailyBonusTrack() &&
                        track->IsReceivePossible();
             },
             false});
    }
    if (collection_) {
        auto tabClaimable = [](int tab) {
            auto* book = CollectionBook::TryGet();
            return book && GameUnlockContents::unlockCollection() && book->IsRewardPossible(tab);
        };
        subscriptions_ +=
            hub->Register({GameNotificationUI::kCollection, sideButton(&InGameUI::btnCollection),
                           [tabClaimable] {
                               for (int tab = 0; tab < CollectionBook::kTabCount; ++tab) {
                                   if (tabClaimable(tab)) {
                                       return true;
                                   }
                               }
                               return false;
                           },
                           true});
        // The hub passes a button's place in this list as the tab number, so menuBtns has to be in
        // tab order: the button at index 2 is lit by tab 2.
        hub->SetCollectionTabs(collection_->menuBtns, tabClaimable);
    }
    // A screen that closes has changed what it shows: its dot is asked again.
    engine::Ref<GameNotificationUI> hubRef(hub);
    // The name is kept as a bare pointer, so it must outlive the subscription; the hub's constants
    // do.
    auto recheck = [this, hubRef](ViewController* screen, const char* name) {
        if (screen == nullptr) {
            return;
        }
        subscriptions_ += screen->onCloseEvent.Subscribe([hubRef, name] {
            if (hubRef) {
                hubRef->Check(name);
            }
        });
    };
    recheck(dailyGift_.get(), GameNotificationUI::kDailyGift);
    recheck(starGift_.get(), GameNotificationUI::kStarGift);
    recheck(dimSumGift_.get(), GameNotificationUI::kDimSumGift);
    recheck(bonusTrack_.get(), GameNotificationUI::kDailyBonusTrack);
    recheck(collection_.get(), GameNotificationUI::kCollection);
    // A check-in's last claim takes its button down at once.
    auto buttons = [this](ViewController* screen) {
        if (screen) {
            subscriptions_ += screen->onCloseEvent.Subscribe([this] { RefreshButtons(); });
        }
    };
    buttons(dailyGift_.get());
    buttons(starGift_.get());
    buttons(dimSumGift_.get());
}

// Each entry reads the model when it is called, not when it is added. A missing model gives a null
// value, which can be told apart from a model with little to report.
void EverydayScreens::WireReports() {
    subscriptions_ += engine::StateReport::Add("checkIn", [] {
        auto* checkIns = DailyCheckIns::TryGet();
        if (!checkIns) {
            return nlohmann::ordered_json();
        }
        auto daily = checkIns->DailyGift().Report();
        daily["unlocked"] = GameUnlockContents::unlockDailyGift();
        auto star = checkIns->StarGift().Report();
        star["unlocked"] = GameUnlockContents::unlockStarGift();
        auto dimSum = checkIns->DimSum().Report();
        dimSum["unlocked"] = DimSumUnlocked();
        // A list of pairs that each begin with a string becomes a JSON object in nlohmann::json,
        // here with three keys kept in this order, and not an array of arrays.
        return nlohmann::ordered_json{
            {"dailyGift", daily}, {"starGift", star}, {"dimSumGift", dimSum}};
    });
    subscriptions_ += engine::StateReport::Add("bonusTrack", [] {
        auto* track = DailyBonusTrack::TryGet();
        if (!track) {
            return nlohmann::ordered_json();
        }
        auto report = track->Report();
        report["unlocked"] = GameUnlockContents::unlockDailyBonusTrack();
        return report;
    });
    subscriptions_ += engine::StateReport::Add("collection", [] {
        auto* book = CollectionBook::TryGet();
        if (!book) {
            return nlohmann::ordered_json();
        }
        auto report = book->Report();
        report["unlocked"] = GameUnlockContents::unlockCollection();
        return report;
    });
    subscriptions_ += engine::StateReport::Add("badges", [] {
        auto* hub = GameNotificationUI::Instance();
        // No hub gives an empty array rather than null, so a reader finds a list in both cases.
        return hub ? nlohmann::ordered_json(hub->LitBadges()) : nlohmann::ordered_json::array();
    });
}

} // namespace game
