/*
 * OnWillOpen hides the children from index 1 on, and OnDidOpen starts Reveal, which walks the same
 * indexes to show them.
 */
#include "game/ui/UITutorial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/task/Tasks.h"

namespace game {

void UITutorial::OnWillOpen() {
    auto& t = transform();
    for (int i = 1; i < t.childCount(); ++i) {
        t.GetChild(i)->gameObject().SetActive(false);
    }
}

void UITutorial::OnDidOpen() {
    // The reveal belongs to this opening: closing the page ends it.
    engine::StartTask(*this, Reveal(), engine::TaskEnd::OnDisable);
}

engine::Task<> UITutorial::Reveal() {
    // The wait follows the showing, so with four children the parts appear at about 0, 0.1 and 0.2
    // s. childCount is read again on each pass.
    for (int i = 1; i < transform().childCount(); ++i) {
        transform().GetChild(i)->gameObject().SetActive(true);
        auto wait = engine::Tasks::Delay(kRevealStep);
        co_await std::move(wait);
    }
}

} // namespace game
