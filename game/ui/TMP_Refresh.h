#pragma once
// The labels to refresh after a language change. A label is held once, by a weak handle, so
// a label destroyed meanwhile is simply skipped. A label with a localised-text component is
// looked up again in the new language; a plain label is redrawn as it stands.

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class TMP_Refresh {
public:
    // The registered labels, one of the run's instances.
    struct Registry {
        std::vector<engine::Ref<engine::Text>> texts;
        // Where each label stands in texts, so that a screen of thousands of labels registers
        // and leaves in time proportional to its own size.
        std::unordered_map<const engine::Text*, size_t> slots;
        size_t emptied = 0;
    };

    // Registration, by the labels' localised-text components while they are enabled.
    static void RegisterText(engine::Text* label);
    static void UnregisterText(engine::Text* label);
    static bool IsRegistered(const engine::Text* label);

    // Refreshes every registered label that still exists.
    static void RefreshAllTexts();
};

} // namespace game
