#pragma once
// A tutorial page that shows its parts one after another: the first child stands from the
// start, the others are hidden before the page opens and appear a tenth of a second apart once
// it is open. The screen that owns the page fills its children.

#include "engine/task/Task.h"
#include "game/ui/ViewController.h"

namespace game {

class UITutorial : public ViewController {
public:
    // The pause between two parts, in game seconds.
    static constexpr double kRevealStep = 0.1;

protected:
    void OnWillOpen() override;
    void OnDidOpen() override;

private:
    engine::Task<> Reveal();
};

} // namespace game
