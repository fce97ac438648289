/*
 * Holds the untyped half of the cell filling, plus the helpers the typed templates share. Generate
 * walks the cell range once: it reuses existing children, clones the first cell for missing ones
 * and hides the surplus. Both halves place clones through CloneAt and finish a filled cell with
 * Show. RunCountAsync wraps the same Generate in a task.
 */
#include "game/ui/GenerateCellsFromData.h"

#include <algorithm>
#include <cxxabi.h>
#include <memory>
#include <stdexcept>

#include "engine/core/Log.h"
#include "game/ui/UICellTemplate.h"

namespace game {

namespace {
constexpr const char* kLog = "GenerateCellsFromData";
}

int GenerateCellsFromData::Available(const engine::GameObject& rootCell) const {
    // With 7 children, a start index of 1 and 2 excluded at the end, 4 cells are available; a
    // container with too few children gives 0, not a negative count.
    return std::max(0, rootCell.transform().childCount() - cellRootIdx_ - excludeFromEndCount_);
}

engine::GameObject* GenerateCellsFromData::CloneAt(const engine::GameObject& original,
                                                   int index) const {
    auto* parent = original.transform().parent();
    auto* copy = UICellTemplate::Clone(original, parent);
    if (!copy) {
        return nullptr;
    }
    copy->transform().SetLocalScale({1, 1, 1});
    copy->transform().SetLocalPosition({0, 0, 0});
    // Inserting at the cell's own place pushes the footer back. This relies on callers filling
    // indexes in ascending order.
    copy->transform().SetSiblingIndex(cellRootIdx_ + index);
    return copy;
}

void GenerateCellsFromData::Show(engine::GameObject& cell, int index) {
    cell.SetName("cell_" + std::to_string(index));
    cell.SetActive(true);
}

void GenerateCellsFromData::LogMissingComponent(int childIndex, const std::string& cellKind) {
    engine::Log::Warn(kLog, "Child at index {} does not have component {}", childIndex, cellKind);
}

void GenerateCellsFromData::LogNoTemplate(const std::string& cellKind) {
    engine::Log::Error(kLog, "No valid template found with component {}", cellKind);
}

std::string GenerateCellsFromData::KindName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && name ? name.get() : type.name();
    // The class name alone, as the log reader knows it.
    auto colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

std::vector<engine::GameObject*> GenerateCellsFromData::Generate(engine::GameObject& rootCell,
                                                                 int count) const {
    // Read once before the loop, because each clone raises the child count.
    const int available = Available(rootCell);
    std::vector<engine::GameObject*> cells(static_cast<size_t>(std::max(count, 0)), nullptr);
    auto& root = rootCell.transform();
    // With 5 available and a count of 3, cells 0 to 2 are shown and 3 and 4 hidden; with 2
    // available and a count of 4, cells 2 and 3 are cloned.
    for (int i = 0; i < std::max(available, count); ++i) {
        if (i >= count) {
            root.GetChild(cellRootIdx_ + i)->gameObject().SetActive(false);
            continue;
        }
        engine::GameObject* cell = nullptr;
        if (i < available) {
            cell = &root.GetChild(cellRootIdx_ + i)->gameObject();
        } else if (root.childCount() > cellRootIdx_) {
            cell = CloneAt(root.GetChild(cellRootIdx_)->gameObject(), i);
        }
        if (!cell) {
            throw std::runtime_error("no cell to clone under " + rootCell.name());
        }
        Show(*cell, i);
        cells[static_cast<size_t>(i)] = cell;
    }
    return cells;
}

engine::Task<std::vector<engine::Ref<engine::GameObject>>>
GenerateCellsFromData::AsyncGenerate(engine::Ref<engine::GameObject> rootCell, int count) const {
    return RunCountAsync(*this, std::move(rootCell), count);
}

engine::Task<std::vector<engine::Ref<engine::GameObject>>>
GenerateCellsFromData::RunCountAsync(GenerateCellsFromData gen,
                                     engine::Ref<engine::GameObject> rootCell, int count) {
    std::vector<engine::Ref<engine::GameObject>> cells;
    if (rootCell) {
        for (auto* cell : gen.Generate(*rootCell, count)) {
            cells.emplace_back(cell);
        }
    }
    // Every cell is already built here; the wait only delays the result by a frame, even when the
    // root is empty.
    co_await engine::Tasks::NextFrame();
    co_return cells;
}

} // namespace game
