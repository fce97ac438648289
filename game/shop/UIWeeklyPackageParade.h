#pragma once
// A weekday parade: on its offer days a ladder of rewards claimed strictly in order, free cells
// between bought ones. The ladder is the season parade's own body (its cells' states live in the
// save record's log store); each new period locks it again from the first cell, and the bought
// cells' products count from zero again, so each is sold once per period.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/data/tables/EventTypeData.h"
#include "game/shop/UIWeeklyPackage.h"

namespace game {

class SeasonEventParadeBody;

class UIWeeklyPackageParade : public UIWeeklyPackage {
public:
    static constexpr float kCellHeight = 120;
    static constexpr float kCellSpacing = 12;

    UIWeeklyPackageParade();
    ~UIWeeklyPackageParade() override;

    SeasonEventParadeBody& body() { return *body_; }
    const SeasonEventParadeBody& body() const { return *body_; }

    void UpdateDLC() override;
    // The ladder's list glides to its first open cell.
    void ScrollSort();
    void OnClickCell(int32_t cell);
    void Refresh();

    // The energy ladder (Monday and Tuesday) and the diamond ladder (Thursday and Friday).
    static UIWeeklyPackageParade* BuildEnergy(engine::Transform* parent);
    static UIWeeklyPackageParade* BuildDia(engine::Transform* parent);
    static UIWeeklyPackageParade* Build(engine::Transform* parent, const std::string& name,
                                        const std::string& titleId,
                                        std::vector<engine::DayOfWeek> days,
                                        SeasonEventParadeSO ladder);

protected:
    void Init() override;
    void OnWillOpen() override;

private:
    void BuildCells();

    struct CellView {
        engine::Ref<engine::GameObject> root, lockIcon, claimedDim, button;
    };
    std::unique_ptr<SeasonEventParadeBody> body_;
    std::vector<CellView> cells_;
    engine::Ref<engine::GameObject> list_;
    engine::SubscriptionSet subs_;
};

} // namespace game
