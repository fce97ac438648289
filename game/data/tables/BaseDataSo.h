#pragma once
// The common base of the read-only balance tables shipped with the game, and the list table
// that most of them are: an ordered list of rows, filled once at start-up.

#include <utility>
#include <vector>

namespace game {

class BaseDataSo {
public:
    virtual ~BaseDataSo() = default;
    // Empties the table (and whatever it built from its rows).
    virtual void Clear() = 0;
};

template <class Row>
class ListData : public BaseDataSo {
public:
    using RowType = Row;

    // Filling
    void Clear() override { properties.clear(); }
    void AddItem(Row row) { properties.push_back(std::move(row)); }

    // The rows, in file order.
    std::vector<Row> properties;
};

} // namespace game
