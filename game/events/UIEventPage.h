#pragma once
// The season event's page: the hub with one entry per event screen (the board, the daily gift,
// the packages, the parade). An entry closes the page and opens its screen; the board's entry
// goes to the main board first when the street shows.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/events/EventPackageBase.h"

namespace game {

enum class EValentineCellType : int32_t { Board = 0, Daily = 1, Package = 2, Parade = 3 };

class UIEventPage : public EventPackageBase {
public:
    static constexpr const char* kName = "eventPage";
    static UIEventPage* Build(UIViews& views);

    // Whether the daily gift can be claimed today (the badge's question).
    bool CheckDay() const;
    // An entry's tap.
    void OnClickCell(EValentineCellType type);

    std::function<bool()> dailyGiftClaimable;
    std::function<void(EValentineCellType)> openScreen;

protected:
    void Refresh() override;

private:
    std::vector<std::pair<EValentineCellType, engine::Ref<engine::GameObject>>> badges_;
};

} // namespace game
