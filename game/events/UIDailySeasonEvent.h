#pragma once
// The seasonal daily gift's screen: the week's seven days with their gifts, the claimed days
// marked, today's claim button on today's day. Its model is the event's SeasonDailyGift.

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/events/EventPackageBase.h"

namespace game {

class SeasonDailyGift;

class UIDailySeasonEvent : public EventPackageBase {
public:
    static constexpr const char* kName = "seasonDailyGift";
    static UIDailySeasonEvent* Build(UIViews& views);

    void SetGift(SeasonDailyGift* gift) { gift_ = gift; }
    int popupType() const override;
    void OnClickReceive();

protected:
    void Init() override;
    void OnWillOpen() override;
    void Refresh() override;
    bool Available() const override;
    void OnTimeUp() override;

private:
    struct DayView {
        engine::Ref<engine::GameObject> root, doneMark, btnReceive;
        engine::Ref<engine::Image> icon;
        engine::Ref<engine::Text> qty;
    };
    std::vector<DayView> days_;
    SeasonDailyGift* gift_ = nullptr;
};

} // namespace game
