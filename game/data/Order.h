#pragma once
// One customer order: the items it asks for (each marked when it is on the board) and the row
// it was made from.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <algorithm>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"
#include "game/data/OrderProperty.h"

namespace game {

struct Order {
    // One requested item; Success is set while the item is available for delivery.
    struct OrderItem {
        int32_t Group = 0;
        int32_t Value = 0;
        bool Success = false;
        QUILLORY_JSON_FIELDS(Group, Value, Success)
        friend bool operator==(const OrderItem&, const OrderItem&) = default;
    };

    std::vector<OrderItem> Items;
    OrderProperty Prop;

    Order() = default;
    // One item per requested merge item, none of them available yet.
    explicit Order(OrderProperty prop) : Prop(std::move(prop)) { Items = ItemsOf(Prop); }

    int32_t OriginGroup() const { return Prop.originGroup; }
    bool IsClearPossible() const {
        return std::all_of(Items.begin(), Items.end(),
                           [](const OrderItem& i) { return i.Success; });
    }

    // A saved order is rebuilt from its row first and then given its saved items, so an order
    // saved without items still asks for what its row says.
    template <class V>
    void Describe(V& v) {
        if constexpr (V::reading) {
            v.Field("Prop", Prop);
            Items = ItemsOf(Prop);
            v.Field("Items", Items);
        } else {
            v.Field("Items", Items);
            v.Field("Prop", Prop);
        }
        v.Computed("IsClearPossible", [this] { return IsClearPossible(); });
        v.Computed("OriginGroup", [this] { return OriginGroup(); });
    }

    friend bool operator==(const Order&, const Order&) = default;

private:
    static std::vector<OrderItem> ItemsOf(const OrderProperty& prop) {
        std::vector<OrderItem> items;
        for (const auto& m : prop.MergeItems) {
            items.push_back({m.group, m.value, false});
        }
        return items;
    }
};

} // namespace game
