#pragma once
// The post box: one cell per gift waiting in the inbox, each with its icon, "X <quantity>" and a
// receive button. A tap claims the gift once (the processor grants, saves and deletes it) and
// the cell leaves the list when the deletion went through. The list is built as the popup
// opens; reads while it is open do not change it.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "game/services/PostData.h"
#include "game/ui/ViewController.h"

namespace game {

class PostBoxProcessor;

class UIPostBox : public ViewController {
public:
    // The container of the cells.
    engine::Ref<engine::GameObject> rootCell;
    engine::Ref<engine::GameObject> txtEmpty;

    static UIPostBox* Build(engine::Transform* parent);

    // Lists the inbox again.
    void UpdateItem();
    // The cell's receive button.
    void OnReceive(int32_t idx);

protected:
    void OnWillOpen() override;

private:
    static PostBoxProcessor* Processor();
    void AddCell(const PostData& post, int index);

    std::vector<int32_t> claimed_;
    engine::SubscriptionSet clicks_;
};

} // namespace game
