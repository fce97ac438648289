/*
 * Ties the season passes of a run together: it loads the tables, keeps one track per theme and
 * connects the tracks to the screens, the button, the order bar and the unlock checks. The
 * constructor only loads data. Start does the wiring once, when the scene's manager and views
 * exist, and first throws away tracks that were made earlier without quests. Later work arrives
 * through the callbacks and events set up there, which ask the schedule for the current pass.
 */
#include "game/passes/SeasonPasses.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/json/StateReport.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/GameString.h"
#include "game/data/UserAPI.h"
#include "game/data/tables/GameTables.h"
#include "game/events/EventScheduleManager.h"
#include "game/orders/UIOrderList.h"
#include "game/passes/SeasonPassBtn.h"
#include "game/passes/SeasonPassCellSlider.h"
#include "game/passes/SeasonPassManager.h"
#include "game/passes/SeasonPassTrack.h"
#include "game/passes/UISeasonPass.h"
#include "game/passes/UISeasonPassOrderListCell.h"
#include "game/passes/UISeasonPassStart.h"
#include "game/passes/UISeasonPassUpgrade.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIFocus.h"
#include "game/ui/UITutorial.h"
#include "game/ui/UIViews.h"
#include "game/ui/ViewSwitch.h"
#include "game/unlocks/GameUnlockContents.h"

namespace game {

namespace {

constexpr const char* kLog = "SeasonPasses";

} // namespace

// Without a running engine no tables are read, so there are no themes and Start builds no theme
// screens.
SeasonPasses::SeasonPasses() {
    if (auto* engine = engine::Engine::TryCurrent()) {
        auto* gameTables = GameRun::FindCurrent<GameTables>();
        tables_.Load(engine->assetsDir() / "tables", gameTables);
        for (const auto& name : tables_.damaged()) {
            if (gameTables) {
                gameTables->AddDamaged(name);
            }
        }
    }
    for (const auto& theme : tables_.Themes()) {
        icons_.Add(theme.type);
    }
}

SeasonPasses::~SeasonPasses() = default;

SeasonPasses* SeasonPasses::Current() {
    return GameRun::FindCurrent<SeasonPasses>();
}

// Makes the track on first use and returns the same one later, so the manager passed in counts
// only on the first call. A theme without a level table gets an empty one, which still lets a
// purchase set its tier. The reference holds until Start clears tracks_.
SeasonPassTrack& SeasonPasses::Track(SeasonPassType type, SeasonPassManager& manager) {
    auto& track = tracks_[type];
    if (!track) {
        const auto* levels = tables_.Levels(type);
        SeasonPassSO table = levels ? *levels : SeasonPassSO{.type = type};
        track = std::make_unique<SeasonPassTrack>(type, std::move(table), tables_.Quests(), manager,
                                                  scene_.quests);
    }
    return *track;
}

UISeasonPass* SeasonPasses::PassView(SeasonPassType type) const {
    auto it = views_.find(type);
    return it == views_.end() ? nullptr : it->second.pass.get();
}

bool SeasonPasses::IsUnlocked(SeasonPassType type) {
    return GameUnlockContents::PassUnlock(type);
}

bool SeasonPasses::GetIsUnlockPass(SeasonPassType type) const {
    return IsUnlocked(type) && scene_.schedule && scene_.schedule->PassChance(type);
}

void SeasonPasses::Start(const Scene& scene) {
    // A call without a manager or views changes nothing, so Start can be tried again with a full
    // scene. The code below relies on these two pointers, while the schedule, button, order bar
    // and banner may be missing.
    if (started_ || !scene.manager || !scene.views) {
        return;
    }
    started_ = true;
    // This must come before BuildTheme, because Track reads the quest manager from scene_.
    scene_ = scene;
    for (auto& [type, track] : tracks_) {
        // Made by a grant before the quests were known: made again with them.
        track.reset();
    }
    tracks_.clear();
    for (const auto& theme : tables_.Themes()) {
        BuildTheme(theme.type);
    }
    BuildTutorial();

    if (scene_.hudButton) {
        button_ = engine::Ref<SeasonPassBtn>(SeasonPassBtn::Attach(*scene_.hudButton));
        // The callbacks look at the schedule and the screens when they are called, so they follow
        // a change of the current pass without being set again.
        button_->currentActive = [this] {
            return scene_.schedule ? scene_.schedule->GetCurrentState() : nullptr;
        };
        button_->isOutGame = [] { return ViewSwitch::Current() && !ViewSwitch::IsInGame(); };
        button_->isUnlocked = [this](SeasonPassType type) { return GetIsUnlockPass(type); };
        button_->viewOf = [this](SeasonPassType type) { return PassView(type); };
        button_->iconOf = [this](SeasonPassType type) { return icons_.GetIcon(type); };
    }
    if (scene_.orderBar) {
        auto* cell = UISeasonPassOrderListCell::Build(&scene_.orderBar->transform());
        cell->passIconSo = &icons_;
        orderCell_ = engine::Ref<UISeasonPassOrderListCell>(cell);
        scene_.orderBar->SetSeasonPassCell(&cell->gameObject(), [this] { BindOrderCell(); });
    }
    if (scene_.bannerParent) {
        banner_ =
            engine::Ref<SeasonPassCellSlider>(SeasonPassCellSlider::Build(scene_.bannerParent));
    }

    subs_ += GameEvents::OnSwitchInOut().Subscribe([this](GameMode) { RefreshButton(); });
    subs_ += GameEvents::OnSeasonPassStart().Subscribe([this] { RefreshButton(); });
    subs_ += GameEvents::OnSeasonPassReset().Subscribe([this] {
        RefreshButton();
        if (scene_.orderBar) {
            scene_.orderBar->UpdateSeasonPassCell();
        }
    });
    report_ = engine::StateReport::Add("seasonPass", [this] { return Report(); });
    RefreshButton();

    // The unlocks' season-pass rows.
    GameUnlockContents::SeasonPass rows;
    rows.currentState = [this] {
        return scene_.schedule ? scene_.schedule->GetCurrentState() : nullptr;
    };
    rows.chance = [this](SeasonPassType type) {
        return scene_.schedule && scene_.schedule->PassChance(type);
    };
    rows.visitedPrefix = [this](SeasonPassType type) {
        return scene_.schedule ? scene_.schedule->GetVisitedPrefix(type) : std::string();
    };
    rows.hasScreens = [this](SeasonPassType type) { return PassView(type) != nullptr; };
    rows.reset = [this](SeasonPassType type) { ResetSeason(type); };
    rows.openStart = [this](SeasonPassType type, std::function<void()> didOpen) {
        OpenStartPopup(type, std::move(didOpen));
    };
    rows.started = [](SeasonPassType) { GameEvents::OnSeasonPassStart().Raise(); };
    rows.lastWithProgress = [this]() -> std::optional<SeasonPassType> {
        auto last = scene_.manager->GetLastSeasonPass();
        return last ? std::optional<SeasonPassType>(last->first) : std::nullopt;
    };
    rows.openEnded = [this](SeasonPassType type) { return OpenEnded(type); };
    auto& unlocks = GameUnlockContents::Instance();
    subs_ += unlocks.SetSeasonPass(std::move(rows));
    // With a view switch already present, the unlocks are checked at once for its mode. This comes
    // after SetSeasonPass so that the check has the season-pass rows.
    if (ViewSwitch::Current()) {
        unlocks.CheckUnlockContents(ViewSwitch::IsInGame() ? GameMode::InGame : GameMode::OutGame);
    }
}

void SeasonPasses::BuildTutorial() {
    auto& views = *scene_.views;
    if (views.Find(kTutorialName)) {
        return;
    }
    // Layout: the card with its title stands from the start; the two headings, the
    // explanation and the button come in one after another over it.
    constexpr engine::Vec2 kCard{600, 560};
    const auto kInk = engine::Color::FromRgba8(60, 52, 46);
    auto* root = UIFactory::Fill(kTutorialName, &views.transform());
    auto* page = root->AddComponent<UITutorial>();
    page->tweenType = ViewController::TweenType::Popup;
    page->showDim = true;
    auto* card = UIFactory::Rect("Panel", &root->transform(), kCard);
    UIFactory::Panel(card, engine::Color::FromRgba8(255, 248, 236));
    UIFactory::Label("txtTitle", &card->transform(), {480, 64}, {0, 222},
                     "season_pass_upgrade_title", 38, kInk)
        ->SetBold(true);
    const engine::Color kTag = engine::Color::FromRgba8(250, 226, 170);
    auto* quests = UIFactory::Rect("quests", &root->transform(), {230, 56}, {-130, 130});
    UIFactory::Panel(quests, kTag);
    UIFactory::Label("txtQuests", &quests->transform(), {210, 48}, {}, "season_pass_quests", 28,
                     kInk);
    auto* rewards = UIFactory::Rect("rewards", &root->transform(), {230, 56}, {130, 130});
    UIFactory::Panel(rewards, kTag);
    UIFactory::Label("txtRewards", &rewards->transform(), {210, 48}, {}, "season_pass_rewards", 28,
                     kInk);
    UIFactory::Label("txtDesc", &root->transform(), {520, 200}, {0, -20}, "season_pass_help", 26,
                     kInk);
    auto* ok = UIFactory::Button("btnOk", &root->transform(), {220, 72}, {0, -200}, "btn_confirm",
                                 engine::Color::FromRgba8(104, 176, 110));
    subs_ += UIFactory::OnClick(ok, page, &UITutorial::Close);
    // The page stays hidden until openTutorial finds it by its name and opens it.
    root->SetActive(false);
    views.Add(kTutorialName, page);
}

// Builds the theme's three screens and links them. The pass screen is made first because the
// upgrade popup is set up with it and the start popup looks it up. The pass screen works on the
// track in tracks_, so that track must stay in place from here on.
void SeasonPasses::BuildTheme(SeasonPassType type) {
    auto& views = *scene_.views;
    auto& track = Track(type, *scene_.manager);
    auto* pass = UISeasonPass::Build(views, type);
    pass->Setup(track, *scene_.manager, scene_.schedule);
    auto* start = UISeasonPassStart::Build(views, type);
    auto* upgrade = UISeasonPassUpgrade::Build(views, type);
    upgrade->Setup(*scene_.manager, *pass);
    // The lambda holds a Ref and tests it, so a press after the popup is gone does nothing.
    engine::Ref<UISeasonPassUpgrade> upgradeRef(upgrade);
    pass->openPurchase = [upgradeRef] {
        if (upgradeRef) {
            upgradeRef->OpenImmediate();
        }
    };
    pass->openTutorial = [] {
        auto* registry = UIViews::Instance();
        if (auto* page = registry ? registry->Find(kTutorialName) : nullptr) {
            page->OpenImmediate();
        }
    };
    engine::Ref<UISeasonPass> passRef(pass);
    start->passView = [passRef]() -> ViewController* { return passRef.get(); };
    // orderCell_ is still empty while Start builds the themes, because the cell is made
    // afterwards, so it is read when asked for. A hidden cell counts as none.
    start->orderCell = [this]() -> engine::GameObject* {
        return orderCell_ && orderCell_->gameObject().activeInHierarchy()
                   ? &orderCell_->gameObject()
                   : nullptr;
    };
    // Without an order bar there is nothing to scroll, so done is called at once; otherwise the
    // step waiting for it would never run.
    start->scrollFirst = [this](std::function<void()> done) {
        if (scene_.orderBar) {
            scene_.orderBar->ScrollFirst(std::move(done));
        } else if (done) {
            done();
        }
    };
    views_[type] = {engine::Ref<UISeasonPassStart>(start), passRef, upgradeRef};
}

void SeasonPasses::BindOrderCell() {
    if (!orderCell_) {
        return;
    }
    const auto* state = scene_.schedule ? scene_.schedule->GetCurrentState() : nullptr;
    // The cell is bound only to a pass that can open, is unlocked and has a screen. Otherwise it
    // gets two nulls, so it is not left bound to an earlier pass.
    if (state && state->canOpen && GetIsUnlockPass(state->type) && PassView(state->type)) {
        orderCell_->SetType(state, PassView(state->type));
    } else {
        orderCell_->SetType(nullptr, nullptr);
    }
}

void SeasonPasses::RefreshButton() {
    if (button_) {
        button_->Refresh();
    }
}

// Clears the theme for a new season: the record and tiers through the manager, then the unlock
// mark, the claim flags and the quest counters. The flags must go too, since their keys hold no
// season and old claims would block the new rewards.
void SeasonPasses::ResetSeason(SeasonPassType type) {
    scene_.manager->ResetSeasonPass(type);
    UserAPI::GetSeasonPass().isUnlocked.insert_or_assign(SeasonPassManager::LowerName(type), false);
    if (auto* pass = PassView(type)) {
        pass->ResetAll();
    } else {
        Track(type, *scene_.manager).ResetAll();
    }
    // The counters belong to actions, not to a theme, so this empties them for the quests of every
    // theme; a missing counter reads as 0.
    UserAPI::GetSeasonPassQuest().questProgress.clear();
}

void SeasonPasses::OpenStartPopup(SeasonPassType type, std::function<void()> didOpen) {
    auto it = views_.find(type);
    if (it == views_.end() || !it->second.startPopup) {
        return;
    }
    auto* popup = it->second.startPopup.get();
    // The callback is handed over before Open, so it is in place however soon the opening ends.
    // When there is no popup it is dropped uncalled.
    popup->onDidOpen = std::move(didOpen);
    popup->Open();
}

// Opens the pass once more after its end. The record stays until the screen closes, so reached
// rewards can still be claimed, and closing then resets the pass. False means the theme has no
// screen and nothing was opened or reset.
bool SeasonPasses::OpenEnded(SeasonPassType type) {
    auto* pass = PassView(type);
    if (!pass) {
        return false;
    }
    auto* manager = scene_.manager;
    pass->Initialize();
    pass->onClose = [manager, type] { manager->ResetSeasonPass(type); };
    pass->Open();
    return true;
}

// Finds the theme by comparing the product with the three names of each theme. It works before
// Start too, with the caller's manager: Track then makes a track without quests that Start later
// replaces, while the tier and points are already stored.
bool SeasonPasses::GrantProduct(const std::string& sku, SeasonPassManager& manager) {
    for (const auto& entry : engine::EnumEntries<SeasonPassType>()) {
        const auto type = entry.value;
        if (type == SeasonPassType::None) {
            continue;
        }
        if (sku != SeasonPassManager::BasicSku(type) && sku != SeasonPassManager::PlusSku(type) &&
            sku != SeasonPassManager::UpgradeSku(type)) {
            continue;
        }
        if (!Track(type, manager).GrantTier(sku)) {
            return false;
        }
        engine::Log::Info(kLog, "{} granted", sku);
        // A tier makes the premium rewards of levels already reached claimable at once, so the
        // cell's indicator is checked again.
        if (orderCell_) {
            orderCell_->CheckIndicator(false, nullptr);
        }
        return true;
    }
    return false;
}

nlohmann::ordered_json SeasonPasses::Report() const {
    nlohmann::ordered_json out;
    const auto* state = scene_.schedule ? scene_.schedule->GetCurrentState() : nullptr;
    const SeasonPassType type = state ? state->type : SeasonPassType::None;
    out["theme"] = SeasonPassManager::Name(type);
    out["unlocked"] = type != SeasonPassType::None && IsUnlocked(type);
    // Looking up with find rather than Track keeps a report from creating a track. Without one the
    // report ends after theme and unlocked.
    auto it = tracks_.find(type);
    if (it == tracks_.end() || !it->second) {
        return out;
    }
    const auto& track = *it->second;
    auto pass = track.CurrentPass();
    // A theme with no stored record shows level 0 here, from the new record the manager returns.
    out["level"] = pass->currentLevel;
    out["points"] = pass->currentPoints;
    // Plus is tested first because both tier flags can be set after an upgrade.
    out["tier"] = track.IsPlusPurchased() ? "plus" : track.IsBasicPurchased() ? "basic" : "none";
    auto claimed = nlohmann::ordered_json::array();
    for (const auto& row : track.Levels().properties) {
        if (track.IsFreeReceived(row.level)) {
            claimed.push_back("free/" + std::to_string(row.level));
        }
        if (track.IsPremiumReceived(row.level)) {
            claimed.push_back("premium/" + std::to_string(row.level));
        }
    }
    out["claimed"] = claimed;
    auto quests = nlohmann::ordered_json::array();
    for (const auto& quest : track.Quests()) {
        quests.push_back({{"id", quest->Prop().Id},
                          {"value", quest->Value()},
                          {"goal", quest->Goal()},
                          {"complete", quest->IsComplete()}});
    }
    out["quests"] = quests;
    out["finished"] = track.FinishedCount();
    if (auto* view = PassView(type)) {
        out["open"] = view->isOpen();
        out["displayLevel"] = view->displayLevel();
    }
    return out;
}

} // namespace game
