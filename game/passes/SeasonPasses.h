#pragma once
// The season passes of this run: one rules object, pass screen, start popup and purchase
// popup per authored theme, the street HUD's button, the order bar's cell and the completion
// banner on the board. It hands the feature unlocks what their season-pass rows need (the
// unlock at level 10 on the street, once per season with a fresh start; a season that closed
// with progress shown one last time on the board), grants the tiers a purchase pays, and
// reports the pass to the dump.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "game/data/GameMode.h"
#include "game/data/SeasonPassType.h"
#include "game/passes/SeasonPassIconSO.h"
#include "game/passes/SeasonPassTables.h"

namespace game {

class EventScheduleManager;
class QuestManager;
class SeasonPassBtn;
class SeasonPassCellSlider;
class SeasonPassManager;
class SeasonPassTrack;
class UIOrderList;
class UISeasonPass;
class UISeasonPassOrderListCell;
class UISeasonPassStart;
class UISeasonPassUpgrade;
class UIViews;

// A theme's start popup and pass screen, as the registry keeps them.
struct UISeasonPassViews {
    engine::Ref<UISeasonPassStart> startPopup;
    engine::Ref<UISeasonPass> pass;
    engine::Ref<UISeasonPassUpgrade> upgrade;
};

class SeasonPasses {
public:
    static constexpr int32_t kUnlockLevel = 10;

    // One of the run's instances; the tables load from the assets.
    SeasonPasses();
    ~SeasonPasses();
    static SeasonPasses* Current();

    // What the game scene hands in once its views, the order bar and the contents exist.
    struct Scene {
        SeasonPassManager* manager = nullptr;
        EventScheduleManager* schedule = nullptr;
        QuestManager* quests = nullptr;
        UIViews* views = nullptr;
        engine::GameObject* hudButton = nullptr;
        UIOrderList* orderBar = nullptr;
        engine::Transform* bannerParent = nullptr;
    };
    void Start(const Scene& scene);

    // The theme's rules (made on first use), its views, and the gate of the entry points.
    SeasonPassTrack& Track(SeasonPassType type, SeasonPassManager& manager);
    const std::map<SeasonPassType, UISeasonPassViews>& seasonPassUIs() const { return views_; }
    UISeasonPass* PassView(SeasonPassType type) const;
    bool GetIsUnlockPass(SeasonPassType type) const;
    static bool IsUnlocked(SeasonPassType type);

    // A paid product: a season pass's tier is set (plus and upgrade add their points). False
    // for any other product.
    bool GrantProduct(const std::string& sku, SeasonPassManager& manager);

    const SeasonPassTables& Tables() const { return tables_; }
    nlohmann::ordered_json Report() const;

    // The pass's help page, shown the first time a pass screen opens.
    static constexpr const char* kTutorialName = "seasonPassTutorial";

private:
    void BuildTheme(SeasonPassType type);
    void BuildTutorial();
    void BindOrderCell();
    void RefreshButton();
    void ResetSeason(SeasonPassType type);
    void OpenStartPopup(SeasonPassType type, std::function<void()> didOpen);
    bool OpenEnded(SeasonPassType type);

    SeasonPassTables tables_;
    SeasonPassIconSO icons_;
    Scene scene_;
    std::map<SeasonPassType, std::unique_ptr<SeasonPassTrack>> tracks_;
    std::map<SeasonPassType, UISeasonPassViews> views_;
    engine::Ref<SeasonPassBtn> button_;
    engine::Ref<UISeasonPassOrderListCell> orderCell_;
    engine::Ref<SeasonPassCellSlider> banner_;
    bool started_ = false;
    engine::SubscriptionSet subs_;
    engine::Subscription report_;
};

} // namespace game
