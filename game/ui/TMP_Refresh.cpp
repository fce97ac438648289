/*
 * Keeps the run's list of live labels and refreshes them together. The registry pairs a vector of
 * weak handles with a map from label to vector index, and the two have to change together.
 * Unregistering empties an entry in place, and Compact later closes the gaps. When the run has no
 * registry, the calls do nothing.
 */
#include "game/ui/TMP_Refresh.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/data/GameRun.h"
#include "game/ui/Localize_TMP.h"

namespace game {

namespace {

TMP_Refresh::Registry* Current() {
    return GameRun::FindCurrent<TMP_Refresh::Registry>();
}

// Drops the emptied and destroyed entries and files the rest again.
void Compact(TMP_Refresh::Registry& registry) {
    std::erase_if(registry.texts, [](const auto& t) { return !t; });
    // Erasing shifts the later entries, so the map is rebuilt: from [a, empty, b] to [a, b], b
    // moves from index 2 to 1.
    registry.slots.clear();
    for (size_t i = 0; i < registry.texts.size(); ++i) {
        registry.slots[registry.texts[i].get()] = i;
    }
    registry.emptied = 0;
}

// The label's entry, or texts.size() when it has none.
size_t SlotOf(const TMP_Refresh::Registry& registry, const engine::Text* label) {
    auto it = registry.slots.find(label);
    // The map is keyed by raw address, so the entry must still hold this very label. A new label
    // at a destroyed one's address is therefore not taken for registered.
    if (it == registry.slots.end() || it->second >= registry.texts.size() ||
        registry.texts[it->second].get() != label) {
        return registry.texts.size();
    }
    return it->second;
}

} // namespace

void TMP_Refresh::RegisterText(engine::Text* label) {
    auto* registry = Current();
    if (!label || !registry || IsRegistered(label)) {
        return;
    }
    // The size before the append is the index the new entry gets.
    registry->slots[label] = registry->texts.size();
    registry->texts.emplace_back(label);
}

void TMP_Refresh::UnregisterText(engine::Text* label) {
    auto* registry = Current();
    if (!registry) {
        return;
    }
    size_t slot = SlotOf(*registry, label);
    if (slot == registry->texts.size()) {
        return;
    }
    // Emptied rather than erased, so the indices of the other labels stay valid.
    registry->texts[slot] = nullptr;
    registry->slots.erase(label);
    // Compacting waits until over half the entries are emptied: with 10 entries, the sixth removal
    // triggers it. This spreads the cost of the rebuild over many removals.
    if (++registry->emptied > registry->texts.size() / 2) {
        Compact(*registry);
    }
}

bool TMP_Refresh::IsRegistered(const engine::Text* label) {
    auto* registry = Current();
    return registry && SlotOf(*registry, label) < registry->texts.size();
}

void TMP_Refresh::RefreshAllTexts() {
    auto* registry = Current();
    if (!registry) {
        return;
    }
    // A refresh may enable or disable labels; walk a copy.
    auto texts = registry->texts;
    for (const auto& label : texts) {
        if (!label) {
            continue;
        }
        if (auto* localized = label->GetComponent<Localize_TMP>()) {
            localized->Relocalize();
        } else {
            label->SetLayoutDirty();
        }
    }
    Compact(*registry);
}

} // namespace game
