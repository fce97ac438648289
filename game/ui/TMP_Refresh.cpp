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

} // namespace

void TMP_Refresh::RegisterText(engine::Text* label) {
    auto* registry = Current();
    if (!label || !registry || IsRegistered(label)) {
        return;
    }
    registry->texts.emplace_back(label);
}

void TMP_Refresh::UnregisterText(engine::Text* label) {
    if (auto* registry = Current()) {
        std::erase_if(registry->texts, [label](const engine::Ref<engine::Text>& t) {
            return !t || t.get() == label;
        });
    }
}

bool TMP_Refresh::IsRegistered(const engine::Text* label) {
    auto* registry = Current();
    return registry && std::any_of(registry->texts.begin(), registry->texts.end(),
                                   [label](const auto& t) { return t.get() == label; });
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
    std::erase_if(registry->texts, [](const auto& t) { return !t; });
}

} // namespace game
