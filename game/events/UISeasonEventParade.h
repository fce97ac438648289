#pragma once
// The season event's parade screen: the ladder's cells top first in a scrolled list, each with
// its items, a lock while it waits its turn and a dim once claimed; the ready cell's button
// claims a free cell or buys a purchase cell. On opening and after each claim the list glides
// to the ready cell. Its model is the event's SeasonEventParadeBody.

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/events/EventPackageBase.h"

namespace game {

class SeasonEventParadeBody;

class UISeasonEventParade : public EventPackageBase {
public:
    static constexpr const char* kName = "seasonEventParade";
    static constexpr float CELL_SPACING = 40;
    static constexpr float MAX_SCROLL_Y = 5570;
    static constexpr float SCROLL_DURATION = 0.4f;
    static constexpr float BOTTOM_PADDING = 35;
    static constexpr float kCellHeight = 170;

    static UISeasonEventParade* Build(UIViews& views);
    void SetBody(SeasonEventParadeBody* body) { body_ = body; }
    SeasonEventParadeBody* Body() const { return body_; }
    int popupType() const override;

    // The scroll position of a cell: one step of a cell and its spacing per cell, at most
    // MAX_SCROLL_Y.
    static float ScrollStep(int32_t cell);
    void OnClickCell(int32_t cell);

protected:
    void Init() override;
    void OnWillOpen() override;
    void Refresh() override;
    bool Available() const override { return body_ && IsContents(); }

private:
    void InitializeParade();
    void ScrollToReadyCell(int32_t cell);

    struct CellView {
        engine::Ref<engine::GameObject> root, lockIcon, claimedDim, purchaseBtn;
        engine::Ref<engine::Text> itemPriceText;
    };
    std::vector<CellView> cells_;
    engine::Ref<engine::ScrollRect> scrollRect_;
    engine::Ref<engine::GameObject> cellRoot_;
    SeasonEventParadeBody* body_ = nullptr;
};

} // namespace game
