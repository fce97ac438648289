#pragma once
// Fills a list container with one cell per data item: the cells already there are reused in
// order, a template cell is cloned for the missing ones (see UICellTemplate) and the surplus is
// hidden. Children before `cellRootIdx` (fixed decoration) and the last `excludeFromEndCount`
// (a footer) are never touched. Cells are named "cell_{i}" by their index in the data.
//
// Generate works at once; AsyncGenerate fills one cell per frame, so long lists spread their
// building over frames (the surplus is hidden once every item has its cell). The typed forms
// take a collection and the cell component, and call `initializeCell(item, cell)` for each
// filled cell and `unInitializeCell(cell)` for each hidden surplus cell; the count-only forms
// leave the cells to the caller.
//
//   GenerateCellsFromData gen(0, 0);
//   auto cells = gen.Generate<Quest*, UIDailyQuestCell>(
//       quests, *rootCell, [](Quest* q, UIDailyQuestCell& cell) { cell.SetQuest(q); });

#include <cstddef>
#include <functional>
#include <ranges>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/task/Task.h"
#include "engine/task/Tasks.h"

namespace game {

class GenerateCellsFromData {
public:
    template <class T, class TV>
    using InitializeCell = std::function<void(const T& item, TV& cell)>;
    template <class TV>
    using UnInitializeCell = std::function<void(TV& cell)>;

    explicit GenerateCellsFromData(int cellRootIdx = 0, int excludeFromEndCount = 0)
        : cellRootIdx_(cellRootIdx), excludeFromEndCount_(excludeFromEndCount) {}

    int cellRootIdx() const { return cellRootIdx_; }
    int excludeFromEndCount() const { return excludeFromEndCount_; }

    // Count-only forms: `count` cell objects, cloned from the first cell where there are too
    // few (the container needs at least one cell child to serve as the template).
    std::vector<engine::GameObject*> Generate(engine::GameObject& rootCell, int count) const;
    engine::Task<std::vector<engine::Ref<engine::GameObject>>>
    AsyncGenerate(engine::Ref<engine::GameObject> rootCell, int count) const;

    // Typed forms: one TV per item, in order. An item whose reused child has no TV gets no cell
    // (logged); without any TV to clone from the fill stops (logged) with the cells so far.
    template <class T, class TV, std::ranges::input_range C>
    std::vector<TV*> Generate(const C& collection, engine::GameObject& rootCell,
                              InitializeCell<T, TV> initializeCell = {},
                              UnInitializeCell<TV> unInitializeCell = {}) const;
    template <class T, class TV, std::ranges::input_range C>
    engine::Task<std::vector<engine::Ref<TV>>>
    AsyncGenerate(const C& collection, engine::Ref<engine::GameObject> rootCell,
                  InitializeCell<T, TV> initializeCell = {},
                  UnInitializeCell<TV> unInitializeCell = {}) const;

    // The first child of the cell range (hidden ones too) that carries a TV, or nullptr.
    template <class TV>
    TV* FindFirstValidTemplate(const engine::GameObject& rootCell) const;

private:
    // The number of cell children the container has now.
    int Available(const engine::GameObject& rootCell) const;
    // A clone of `original` placed as cell `index`: scale 1, position 0, before the footer.
    engine::GameObject* CloneAt(const engine::GameObject& original, int index) const;
    // Names and shows a cell.
    static void Show(engine::GameObject& cell, int index);
    static void LogMissingComponent(int childIndex, const std::string& cellKind);
    static void LogNoTemplate(const std::string& cellKind);
    static std::string KindName(const std::type_info& type);

    // One step of a typed fill: the cell for item `i`, or nullptr (skipped, or `stop` set).
    template <class TV>
    TV* CellFor(engine::GameObject& rootCell, int i, int available, bool& stop) const;

    // The asynchronous forms run on copies, since a task starts when it is first awaited.
    static engine::Task<std::vector<engine::Ref<engine::GameObject>>>
    RunCountAsync(GenerateCellsFromData gen, engine::Ref<engine::GameObject> rootCell, int count);
    template <class T, class TV>
    static engine::Task<std::vector<engine::Ref<TV>>>
    RunAsync(GenerateCellsFromData gen, std::vector<T> data, engine::Ref<engine::GameObject> root,
             InitializeCell<T, TV> initializeCell, UnInitializeCell<TV> unInitializeCell);

    int cellRootIdx_;
    int excludeFromEndCount_;
};

// --- typed forms --------------------------------------------------------------------------

template <class TV>
TV* GenerateCellsFromData::FindFirstValidTemplate(const engine::GameObject& rootCell) const {
    const auto& t = rootCell.transform();
    const int end = t.childCount() - excludeFromEndCount_;
    for (int i = cellRootIdx_; i < end; ++i) {
        if (auto* cell = t.GetChild(i)->gameObject().GetComponent<TV>()) {
            return cell;
        }
    }
    return nullptr;
}

template <class TV>
TV* GenerateCellsFromData::CellFor(engine::GameObject& rootCell, int i, int available,
                                   bool& stop) const {
    TV* cell = nullptr;
    if (i < available) {
        auto& child = rootCell.transform().GetChild(cellRootIdx_ + i)->gameObject();
        cell = child.GetComponent<TV>();
        if (!cell) {
            LogMissingComponent(cellRootIdx_ + i, KindName(typeid(TV)));
            return nullptr;
        }
    } else {
        auto* templ = FindFirstValidTemplate<TV>(rootCell);
        engine::GameObject* copy = templ ? CloneAt(templ->gameObject(), i) : nullptr;
        cell = copy ? copy->GetComponent<TV>() : nullptr;
        if (!cell) {
            LogNoTemplate(KindName(typeid(TV)));
            stop = true;
            return nullptr;
        }
    }
    Show(cell->gameObject(), i);
    return cell;
}

template <class T, class TV, std::ranges::input_range C>
std::vector<TV*> GenerateCellsFromData::Generate(const C& collection, engine::GameObject& rootCell,
                                                 InitializeCell<T, TV> initializeCell,
                                                 UnInitializeCell<TV> unInitializeCell) const {
    std::vector<T> data(std::ranges::begin(collection), std::ranges::end(collection));
    const int count = static_cast<int>(data.size());
    const int available = Available(rootCell);
    std::vector<TV*> result;
    bool stop = false;
    for (int i = 0; i < std::max(available, count) && !stop; ++i) {
        if (i < count) {
            if (auto* cell = CellFor<TV>(rootCell, i, available, stop)) {
                result.push_back(cell);
                if (initializeCell) {
                    initializeCell(data[static_cast<size_t>(i)], *cell);
                }
            }
        } else {
            auto& child = rootCell.transform().GetChild(cellRootIdx_ + i)->gameObject();
            child.SetActive(false);
            if (auto* cell = child.GetComponent<TV>(); cell && unInitializeCell) {
                unInitializeCell(*cell);
            }
        }
    }
    return result;
}

template <class T, class TV, std::ranges::input_range C>
engine::Task<std::vector<engine::Ref<TV>>>
GenerateCellsFromData::AsyncGenerate(const C& collection, engine::Ref<engine::GameObject> rootCell,
                                     InitializeCell<T, TV> initializeCell,
                                     UnInitializeCell<TV> unInitializeCell) const {
    return RunAsync<T, TV>(
        *this, std::vector<T>(std::ranges::begin(collection), std::ranges::end(collection)),
        std::move(rootCell), std::move(initializeCell), std::move(unInitializeCell));
}

template <class T, class TV>
engine::Task<std::vector<engine::Ref<TV>>> GenerateCellsFromData::RunAsync(
    GenerateCellsFromData gen, std::vector<T> data, engine::Ref<engine::GameObject> root,
    InitializeCell<T, TV> initializeCell, UnInitializeCell<TV> unInitializeCell) {
    std::vector<engine::Ref<TV>> result;
    if (!root) {
        co_return result;
    }
    const int count = static_cast<int>(data.size());
    const int available = gen.Available(*root);
    bool stop = false;
    for (int i = 0; i < count && !stop; ++i) {
        if (!root) {
            co_return result;
        }
        auto* cell = gen.CellFor<TV>(*root, i, available, stop);
        if (!cell) {
            continue;
        }
        result.emplace_back(cell);
        if (initializeCell) {
            initializeCell(data[static_cast<size_t>(i)], *cell);
        }
        co_await engine::Tasks::NextFrame();
    }
    // The surplus goes together, once every item has its cell.
    for (int i = count; i < available && root && !stop; ++i) {
        auto& child = root->transform().GetChild(gen.cellRootIdx_ + i)->gameObject();
        child.SetActive(false);
        if (auto* cell = child.GetComponent<TV>(); cell && unInitializeCell) {
            unInitializeCell(*cell);
        }
    }
    co_return result;
}

} // namespace game
