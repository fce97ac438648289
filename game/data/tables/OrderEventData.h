#pragma once
// Scripted orders that start when the player's delivered orders reach a number.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/data/ItemType.h"
#include "game/data/tables/BaseDataSo.h"
#include "game/data/tables/IOrderEvent.h"

namespace game {

struct OrderEventProperty {
    int32_t triggerTotalOrderNum = 0;
    int32_t triggerOrderNum = 0;
    std::vector<int32_t> originGroups;
    int32_t mergeScopeMin = 0;
    int32_t mergeScopeMax = 0;
    int32_t orderCountMin = 0;
    int32_t orderCountMax = 0;
    int32_t requiredOriginGroup = 0;
    int32_t customerCharacterId = 0;
    int32_t cutsceneId = 0;
    std::vector<ItemType> rewardItems;
    std::vector<int32_t> rewardItemsQty;
    std::vector<std::string> rewardValues;
    QUILLORY_JSON_FIELDS(triggerTotalOrderNum, triggerOrderNum, originGroups, mergeScopeMin,
                         mergeScopeMax, orderCountMin, orderCountMax, requiredOriginGroup,
                         customerCharacterId, cutsceneId, rewardItems, rewardItemsQty, rewardValues)
};

class OrderEventData : public BaseDataSo {
public:
    using Factory = std::function<std::shared_ptr<IOrderEvent>(const OrderEventProperty&)>;

    // Filling
    void Clear() override;
    void AddItem(OrderEventProperty row);

    // How the order events are made from the rows; set by the owner of the order manager. The
    // events are run-time state beside the read-only rows, so a const table accepts it. A new
    // factory (or none, when its owner goes) drops the events the old one made.
    void SetOrderEventFactory(Factory factory) const {
        factory_ = std::move(factory);
        orderEvents_.reset();
    }
    // One event per row in row order, made on the first call once a factory is set.
    const std::vector<std::shared_ptr<IOrderEvent>>& OrderEvents() const;
    // The first event, in row order, whose trigger is at most totalOrderNum and that may fire;
    // none when there is no such event.
    std::shared_ptr<IOrderEvent> GetOrderEventAtTotalOrderNum(int totalOrderNum) const;

    std::vector<OrderEventProperty> Properties;

private:
    mutable Factory factory_;
    mutable std::optional<std::vector<std::shared_ptr<IOrderEvent>>> orderEvents_;
};

} // namespace game
